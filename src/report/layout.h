// The layout of the report body: sections separated by one empty line, the
// table that is open, and the column groups shared by the tables (B L H,
// X Y Z, dX dY dZ, x y h, the quality and error columns) with the decimals
// of the options.
#pragma once

#include <cstddef>
#include <string_view>

#include "report/options.h"
#include "report/report_writer.h"

namespace pelmorant {

// Kinds of table for the open-table state.
enum TableKind : int {
  kNoTable = 0,
  kGnssTable = 1,
  kObservationTable = 2,  // control-point measurements, total-station side shots
  kAdjustedTable = 3,
  kResectionTable = 4,
  kCorrectionLines = 5,
  kOffsetPointTable = 6,
  kRightAngleTable = 7,
  kIntersectionTable = 8,
  kSetObservationTable = 9,  // total-station readings of angle sets, with their face
};

// Widths and decimals of the column groups; every method writes cells into
// the writer it is given (the report, or a block held back).
class Columns {
 public:
  explicit Columns(const ReportOptions& options);

  int DecimalsXY() const { return decimalsXY_; }  // 1..3
  int DecimalsH() const { return decimalsH_; }    // 1..3
  int DecimalsBL() const { return decimalsBL_; }  // 1..9

  // A number text rounded to `decimals`; an empty text stays empty, and so
  // does a number beyond any survey's range (counted, see LeftOut).
  void NumberCell(ReportWriter& out, std::string_view text, int decimals, int width) const;
  // A value rounded to `decimals`, or an empty cell (counted) for one
  // beyond any survey's range.
  void ValueCell(ReportWriter& out, double value, int decimals, int width) const;
  // Values that were left out of the report as beyond any survey's range.
  std::size_t LeftOut() const { return leftOut_; }
  void CountLeftOut() const { ++leftOut_; }

  void HeaderBLH(ReportWriter& out) const;
  // Packed degrees (LA, LN) and a height text.
  void CellsBLH(ReportWriter& out, std::string_view lat, std::string_view lon,
                std::string_view height) const;
  void HeaderXYZ(ReportWriter& out) const;
  void CellsXYZ(ReportWriter& out, double x, double y, double z) const;
  void EmptyXYZ(ReportWriter& out) const;
  void HeaderDXYZ(ReportWriter& out) const;
  void CellsDXYZ(ReportWriter& out, double dx, double dy, double dz) const;
  void EmptyDXYZ(ReportWriter& out) const;
  void HeaderXYH(ReportWriter& out) const;
  // Number texts of a record.
  void CellsXYH(ReportWriter& out, std::string_view x, std::string_view y,
                std::string_view h) const;
  // Values; a missing height gives `noHeight` as its cell.
  void ValuesXYH(ReportWriter& out, double x, double y, double h,
                 std::string_view noHeight = {}) const;
  void HeaderAccuracy(ReportWriter& out) const;
  void HeaderQuality(ReportWriter& out) const;

 private:
  int decimalsXY_, decimalsH_, decimalsBL_;
  bool rmsColumns_;  // "Rms2D Rms1D" rather than "mp mh"
  // A tally kept while the columns are written, hence mutable.
  mutable std::size_t leftOut_ = 0;
};

class Layout {
 public:
  Layout(ReportWriter& out, const ReportOptions& options) : out_(out), columns_(options) {}

  ReportWriter& Out() { return out_; }
  const Columns& Cols() const { return columns_; }

  int OpenTable() const { return openTable_; }
  void SetOpenTable(int kind) { openTable_ = kind; }

  // Ends the current section: one empty line unless nothing has been
  // written yet; no table is open afterwards.
  void EndSection();
  // Closes an open table with an empty line.
  void CloseTable();
  // Opens a table of `kind` unless it is the open one: the end of the
  // section, the title, the table. True when the caller is to write the
  // header row now.
  bool BeginTable(int kind, std::string_view title);
  // The same with the title looked up (Msg) only when the table opens, as
  // a row of an open table does not need it.
  bool BeginTable(int kind, std::string_view titleKey, std::string_view defaultTitle);

 private:
  ReportWriter& out_;
  Columns columns_;
  int openTable_ = kNoTable;
};

}  // namespace pelmorant
