// Runs the report engine on lines held in memory, with a fixed clock.
#pragma once

#include <string>
#include <vector>

#include "core/datetime.h"
#include "report/environment.h"
#include "report/gps_raw_report.h"
#include "report/options.h"

namespace pelmorant::testing {

class FixedEnvironment : public ReportEnvironment {
 public:
  DateTime now = EncodeDate(2026, 3, 20) + EncodeTime(10, 30, 0);
  int utcOffset = -60;  // Central European Time: UTC is one hour behind
  DateTime Now() const override { return now; }
  int UtcOffsetMinutes() const override { return utcOffset; }
  std::filesystem::path DataFolder() const override { return {}; }
  void Notify(const std::string& message) const override { notices.push_back(message); }
  mutable std::vector<std::string> notices;
};

inline StringList RunReport(const StringList& raw, const ReportOptions& options = {},
                            const StringList& templ = {"$RAPORT"}) {
  FixedEnvironment env;
  TGpsRawReport report(options, env);
  report.RawLines = raw;
  report.TemplateLines = templ;
  report.GenerateReport();
  return report.ReportLines;
}

inline std::string Joined(const StringList& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

}  // namespace pelmorant::testing
