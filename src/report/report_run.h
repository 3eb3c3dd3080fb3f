// One report run: the template loop, the report body and the record loop,
// with the working values that the section handlers share and the layout
// operations through which they write.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geodesy/geodesy.h"
#include "report/base_stations.h"
#include "report/computations.h"
#include "report/control_points.h"
#include "report/gnss_points.h"
#include "report/gps_raw_report.h"
#include "report/normalization.h"
#include "report/run_state.h"
#include "report/side_files.h"
#include "report/total_station.h"

namespace pelmorant {

// Kinds of table for OpenTable.
enum TableKind : int {
  kNoTable = 0,
  kGnssTable = 1,
  kObservationTable = 2,   // control-point measurements, total-station side shots
  kAdjustedTable = 3,
  kResectionTable = 4,
  kCorrectionLines = 5,
  kOffsetPointTable = 6,
  kRightAngleTable = 7,
  kIntersectionTable = 8,
};

class ReportRun {
 public:
  explicit ReportRun(TGpsRawReport& report);

  // The whole run: template rules, template loop, post-pass.
  void Execute();

  // --- Output (layout operations) ---
  void AddLine(std::string text);
  // Ends the current section: one empty line unless the report is empty;
  // no table is open afterwards.
  void EndSection();
  // Closes an open table with an empty line.
  void CloseTable();
  // Opens the table of `kind` unless it is the open one: EndSection, the
  // bold title, the header row. Returns true when it wrote a header.
  bool OpenTableOf(int kind, std::string_view title, std::string_view headerCells);

  static std::string TableStart() { return {}; }
  static std::string TableEnd() { return {}; }
  static std::string Row(std::string cells) { return cells; }
  static std::string Bold(std::string text) { return text; }
  // A fixed-width cell: |width| characters, the text padded on the right for
  // a positive width and on the left for a negative one, then one blank;
  // width 0 gives the text unchanged. A longer text is never cut.
  static std::string Cell(std::string_view text, int width);
  // " caption: value", the item line of a header section.
  void AddItem(std::string_view key, std::string_view caption, std::string_view value);
  // "caption: value" without the leading blank.
  void AddTitle(std::string_view key, std::string_view caption, std::string_view value);

  // Column groups.
  int DecimalsXY() const;
  int DecimalsH() const;
  int DecimalsBL() const;
  std::string HeaderBLH() const;
  std::string CellsBLH(std::string_view lat, std::string_view lon, std::string_view height) const;
  std::string HeaderXYZ() const;
  std::string CellsXYZ(double x, double y, double z) const;
  std::string HeaderDXYZ() const;
  std::string CellsDXYZ(double dx, double dy, double dz) const;
  std::string HeaderXYH() const;
  std::string CellsXYH(std::string_view x, std::string_view y, std::string_view h) const;
  std::string HeaderAccuracy() const;
  std::string HeaderQuality() const;

  // --- Record fields ---
  // Field of a RAW line, with the two adjustments of the report: an EL below
  // -999 reads "0.00", and FieldGenius decimal degrees become packed degrees.
  std::string GetRecordField(std::string_view line, std::string_view code) const;
  void ParseRecordFields(std::string_view line);
  void ParseQualityRecord(std::string_view line);

  // --- Shared state ---
  TGpsRawReport& report;
  const ReportOptions& opt;

  int LineIndex = -1;
  std::string Line, PrevLine, NextLine;
  std::string RecCode, PrevRecCode;
  bool ReprocessLine = false;
  bool IsWgs84Datum = true;
  double GeoidSeparation = kNoValue;
  CurrentRecord rec;
  std::string DefaultRmsH, DefaultRmsV;
  std::vector<dppt> DeletedPoints;
  SourceFlags flags;
  std::string ElevationMask;
  std::string ReportDate;  // today, short date form
  std::string FileDate;    // last write of the RAW file, short date form

  Geodesy geo;  // source and target grid systems of this run

  JobState job;
  EquipmentState equipment;
  NormalizationState norm;
  BaseState base;
  GnssState gnss;
  StationState station;
  ComputationState comp;
  ControlState ctrl;
  SideFileState side;

 private:
  StringList templateLines_;  // the template of this run, completed by the template rules

  void RunTemplate();
  void ReportBody();
  void RecordLoop();
  void Dispatch();
};

}  // namespace pelmorant
