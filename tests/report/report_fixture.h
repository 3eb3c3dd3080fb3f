// Runs the report engine on lines held in memory, with a fixed clock.
#pragma once

#include <gtest/gtest.h>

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
  std::vector<std::filesystem::path> CatalogueFolders() const override { return {}; }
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

// Runs whole reports and keeps the report object for its point lists; the
// control list is off so that only the section under test is written.
class ReportFixture : public ::testing::Test {
 protected:
  FixedEnvironment env;
  ReportOptions options;
  TGpsRawReport report{options, env};

  void SetUp() override { options.CheckBoxCtrlPtsCoord = false; }

  std::string Run(const StringList& raw) {
    report.RawLines = raw;
    report.TemplateLines = {"$RAPORT"};
    report.GenerateReport();
    return Joined(report.ReportLines);
  }
};

}  // namespace pelmorant::testing
