// The report generator: turns the lines of one RAW file into the lines of a
// survey report, following a template.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/text.h"
#include "points/geo_table.h"
#include "report/options.h"

namespace pelmorant {

class ReportEnvironment;

// One measured or computed point, in file order.
struct tsppoint {
  std::string name;
  std::string code;      // description: the text of the record's "--" field
  double x = 0;          // northing, metres
  double y = 0;          // easting, metres
  double h = kNoValue;   // height, metres; kNoValue when the point has none
  double mp = 0.001;     // horizontal error, metres (0.001 when unknown or zero)
  double mh = 0.001;     // vertical error, metres (0.001 when unknown or zero)
};

// A deleted point: the text of a DP record after "DP,PN" and the index of
// that line in RawLines.
struct dppt {
  std::string text;
  int lineIndex = 0;
};

// A fault in the input that ends a run, with the 1-based number of the RAW
// line being handled.
class RecordError : public std::runtime_error {
 public:
  RecordError(long long lineNumber, const std::string& what)
      : std::runtime_error(what), lineNumber_(lineNumber) {}
  long long LineNumber() const { return lineNumber_; }

 private:
  long long lineNumber_;
};

class TGpsRawReport {
 public:
  // The options are read, never copied: a change takes effect at the next
  // run. Both references must outlive the report.
  TGpsRawReport(const ReportOptions& options, const ReportEnvironment& environment);

  // One run over RawLines following TemplateLines; fills ReportLines. An
  // exception from a handler ends the run; what was written stays.
  void GenerateReport();

  const ReportOptions& Options() const { return options_; }
  const ReportEnvironment& Environment() const { return environment_; }

  // Kind of the table open in the output, 0 = none.
  int OpenTable = 0;
  StringList RawLines;          // input, never changed by a run
  std::string AttachedCoordFile;
  StringList ReportLines;       // output
  StringList CtrlPointLines;    // buffered control-point summary table
  StringList OffsetLines;       // pending base-station block
  StringList AverageLines;      // buffer of the averaged-points and control lists
  StringList TemplateLines;
  std::vector<tsppoint> MeasuredPoints;
  // Points of known coordinates: DE and SP records of the file and the
  // attached coordinate file; an active table of the memory kind.
  TGeoTable PointTable;
  std::string GridSystemName;   // "" not decided yet, "*" none recognised
  std::string LocFileName;      // kept between runs

  // Set by the caller before a run.
  std::string RawFileName;      // full path of the RAW file
  bool InputIsCsv = false;      // RawLines came from the CSV converter

 private:
  const ReportOptions& options_;
  const ReportEnvironment& environment_;
};

}  // namespace pelmorant
