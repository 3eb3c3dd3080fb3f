// A fixed clock and no notices, for benchmarks of the report engine.
#pragma once

#include <string>

#include "report/environment.h"

namespace pelmorant::bench {

class QuietEnvironment : public ReportEnvironment {
 public:
  DateTime Now() const override { return EncodeDate(2026, 3, 20); }
  int UtcOffsetMinutes() const override { return -60; }
  std::vector<std::filesystem::path> CatalogueFolders() const override { return {}; }
  void Notify(const std::string&) const override {}
};

}  // namespace pelmorant::bench
