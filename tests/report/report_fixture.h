// Runs the report engine on lines held in memory, with a fixed clock, and
// gives the report back as text lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/files.h"
#include "core/text.h"
#include "core/text_lines.h"
#include "report/environment.h"
#include "report/gps_raw_report.h"
#include "report/options.h"
#include "report/report_writer.h"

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

// The catalogue of coordinate systems shipped with the program.
class EnvironmentWithCatalogue : public FixedEnvironment {
 public:
  std::vector<std::filesystem::path> CatalogueFolders() const override {
    return {PELMORANT_SOURCE_DIR "/data"};
  }
};

inline void SetRawLines(TGpsRawReport& report, const StringList& raw) {
  report.RawLines = std::make_shared<const TextLines>(TextLines::FromLines(raw));
}

// One run of `report` over its RawLines, as text with "\n" line breaks.
// Throws what GenerateReport throws.
inline std::string GenerateText(TGpsRawReport& report, const ReportOptions& options,
                                const StringList& templ, const ReportEnvironment& env) {
  std::string text;
  StringSink sink(text);
  TextReportWriter writer(sink, TextEncoding::kUtf8, "\n", true);
  report.GenerateReport(options, templ, env, writer);
  return text;
}

// The lines of the report of `raw`.
inline StringList RunReport(const StringList& raw, const ReportOptions& options = {},
                            const StringList& templ = {"$RAPORT"},
                            const ReportEnvironment& env = FixedEnvironment()) {
  TGpsRawReport report;
  SetRawLines(report, raw);
  return SplitLines(GenerateText(report, options, templ, env));
}

inline std::string Joined(const StringList& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

// The rows of the coordinate list (the report of the template "$WYKAZ_WSP"
// alone) without the empty line and the header before them.
inline StringList CoordinateRows(const StringList& raw, const ReportOptions& options = {},
                                 const ReportEnvironment& env = FixedEnvironment()) {
  StringList lines = RunReport(raw, options, {"$WYKAZ_WSP"}, env);
  EXPECT_GE(lines.size(), 2u) << Joined(lines);
  if (lines.size() < 2) return {};
  EXPECT_EQ(lines[0], "");
  EXPECT_TRUE(StartsWith(lines[1], "Nr ")) << lines[1];
  return StringList(lines.begin() + 2, lines.end());
}

// The row of the point `name` among `rows` (the name is the first word);
// "(no row)" when there is none.
inline std::string RowOf(const StringList& rows, std::string_view name) {
  for (const auto& row : rows)
    if (row.substr(0, row.find(' ')) == name) return row;
  return "(no row)";
}

// Blank-separated words of a row.
inline StringList Words(const std::string& row) {
  StringList words;
  std::size_t i = 0;
  while ((i = row.find_first_not_of(' ', i)) != std::string::npos) {
    const std::size_t end = row.find(' ', i);
    words.push_back(row.substr(i, end - i));
    i = end;
  }
  return words;
}

// Runs whole reports through one report object, which keeps the
// localization file between runs; the control list is off so that only the
// section under test is written.
class ReportFixture : public ::testing::Test {
 protected:
  FixedEnvironment env;
  ReportOptions options;
  TGpsRawReport report;

  void SetUp() override { options.CheckBoxCtrlPtsCoord = false; }

  // The report of `raw` as text.
  std::string Run(const StringList& raw, const StringList& templ = {"$RAPORT"}) {
    SetRawLines(report, raw);
    return GenerateText(report, options, templ, env);
  }
  // The rows of the coordinate list of `raw`.
  StringList CoordinateList(const StringList& raw) {
    const StringList lines = SplitLines(Run(raw, {"$WYKAZ_WSP"}));
    EXPECT_GE(lines.size(), 2u) << Joined(lines);
    if (lines.size() < 2) return {};
    return StringList(lines.begin() + 2, lines.end());
  }
};

}  // namespace pelmorant::testing
