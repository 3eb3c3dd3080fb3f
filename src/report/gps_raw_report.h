// The report generator: turns the lines of one measurement file into a
// survey report, following a template. The object keeps what lives between
// runs; each run (GenerateReport) owns its working values.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/text.h"
#include "core/text_lines.h"
#include "points/geo_table.h"
#include "points/point_file.h"
#include "report/options.h"
#include "report/survey_outline.h"

namespace pelmorant {

class ReportEnvironment;
class ReportWriter;

// A fault in the input that ends a run, with the 1-based number of the line
// being handled.
class RecordError : public std::runtime_error {
 public:
  RecordError(long long lineNumber, const std::string& what)
      : std::runtime_error(what), lineNumber_(lineNumber) {}
  long long LineNumber() const { return lineNumber_; }

 private:
  long long lineNumber_;
};

// What a run leaves behind besides the report.
struct RunSummary {
  std::size_t pointCount = 0;     // rows of the coordinate list
  std::size_t recordCount = 0;    // lines that are RAW records (comments are not)
  std::size_t valuesLeftOut = 0;  // numbers beyond any survey's range, shown as missing
  // How the attached coordinate file was read, when it was.
  std::optional<PointReadReport> attachedFile;
  // What was measured, when RecordOutline asked for it.
  SurveyOutline outline;
};

class TGpsRawReport {
 public:
  TGpsRawReport();

  // One run over RawLines following `templateLines`, written through
  // `writer` (which the run finishes). Throws RecordError for a fault on a
  // line, std::runtime_error for a side file that ends the run.
  RunSummary GenerateReport(const ReportOptions& options, const StringList& templateLines,
                            const ReportEnvironment& environment, ReportWriter& writer);

  // The measurement file's lines, never changed by a run.
  std::shared_ptr<const TextLines> RawLines;
  std::string RawFileName;  // full path of the measurement file; empty for lines only
  bool InputIsCsv = false;  // RawLines came from the CSV converter
  // Catalogue coordinates for the control list; empty when none is attached.
  std::string AttachedCoordFile;
  // The localization file, kept between runs of the same measurement file.
  std::string LocFileName;
  // The run keeps what was measured for a sketch of the points (RunSummary).
  bool RecordOutline = false;
  // Points of known coordinates: the DE and SP records of the file and the
  // attached coordinate file.
  TGeoTable PointTable;
};

}  // namespace pelmorant
