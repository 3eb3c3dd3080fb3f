/*
 * Writes the report body's column groups and tracks which table is open. Columns clamps the option
 * decimals and derives every column width from them, so one setting widens a whole group. Its cell
 * methods write a value rounded, or an empty cell when it is beyond any survey's range, and that
 * case bumps the mutable tally. Layout wraps a ReportWriter: BeginTable ends the section, titles
 * and starts a table only when another kind is open, so repeated calls for one kind keep adding
 * rows to the open table.
 */
#include "report/layout.h"

#include <algorithm>

#include "core/numbers.h"
#include "lang/lang.h"
#include "report/value_format.h"

namespace pelmorant {

// Out-of-range settings are clamped, not rejected: SpinEditPrecXY 5 gives 3 decimals, 0 gives 1.
Columns::Columns(const ReportOptions& options)
    : decimalsXY_(std::clamp(options.SpinEditPrecXY, 1, 3)),
      decimalsH_(std::clamp(options.SpinEditPrecH, 1, 3)),
      decimalsBL_(std::clamp(options.SpinEditPrecBL, 1, 9)),
      rmsColumns_(options.RadioButtonRMS) {}

void Columns::NumberCell(ReportWriter& out, std::string_view text, int decimals, int width) const {
  if (text.empty()) {
    out.Cell({}, width);
    return;
  }
  // The text is formatted before any range check, so the costlier parse runs only for outputs
  // longer than 12 characters.
  char number[kFixedCapacity];
  const std::size_t size = FormatNumberFixed(text, decimals, number);
  // Only a long text can be beyond the range.
  if (size > 12 && !InSurveyRange(ParseNumber(text))) {
    CountLeftOut();
    out.Cell({}, width);
    return;
  }
  out.AsciiCell(std::string_view(number, size), width);
}

void Columns::ValueCell(ReportWriter& out, double value, int decimals, int width) const {
  // The range is checked before formatting, so an out-of-range value is never formatted.
  if (!InSurveyRange(value)) {
    CountLeftOut();
    out.Cell({}, width);
    return;
  }
  out.AsciiCell(Fixed(value, decimals), width);
}

void Columns::HeaderBLH(ReportWriter& out) const {
  // B and L widen with their decimals: 9 decimals give 14-character cells, 1 gives 6.
  out.Cell("B", decimalsBL_ + 5);
  out.Cell("L", decimalsBL_ + 5);
  out.Cell("H", decimalsH_ + 6);
}

void Columns::CellsBLH(ReportWriter& out, std::string_view lat, std::string_view lon,
                       std::string_view height) const {
  for (const std::string_view angle : {lat, lon}) {
    // An empty angle gives an empty cell without touching the left-out tally; others are unpacked
    // and range-checked by ValueCell.
    if (angle.empty())
      out.Cell({}, decimalsBL_ + 5);
    else
      ValueCell(out, ParsePackedDegrees(angle), decimalsBL_, decimalsBL_ + 5);
  }
  NumberCell(out, height, decimalsH_, decimalsH_ + 6);
}

void Columns::HeaderXYZ(ReportWriter& out) const {
  // X Y Z cells are two wider than dX dY dZ: 3 decimals give 13 against 11.
  for (const char* name : {"X", "Y", "Z"}) out.Cell(name, decimalsXY_ + 10);
}

void Columns::CellsXYZ(ReportWriter& out, double x, double y, double z) const {
  for (const double v : {x, y, z}) ValueCell(out, v, decimalsXY_, decimalsXY_ + 10);
}

void Columns::EmptyXYZ(ReportWriter& out) const {
  for (int i = 0; i < 3; ++i) out.Cell({}, decimalsXY_ + 10);
}

void Columns::HeaderDXYZ(ReportWriter& out) const {
  for (const char* name : {"dX", "dY", "dZ"}) out.Cell(name, decimalsXY_ + 8);
}

void Columns::CellsDXYZ(ReportWriter& out, double dx, double dy, double dz) const {
  for (const double v : {dx, dy, dz}) ValueCell(out, v, decimalsXY_, decimalsXY_ + 8);
}

void Columns::EmptyDXYZ(ReportWriter& out) const {
  for (int i = 0; i < 3; ++i) out.Cell({}, decimalsXY_ + 8);
}

void Columns::HeaderXYH(ReportWriter& out) const {
  out.Cell("x", decimalsXY_ + 10);
  out.Cell("y", decimalsXY_ + 10);
  out.Cell("h", decimalsH_ + 6);
}

void Columns::CellsXYH(ReportWriter& out, std::string_view x, std::string_view y,
                       std::string_view h) const {
  NumberCell(out, x, decimalsXY_, decimalsXY_ + 10);
  NumberCell(out, y, decimalsXY_, decimalsXY_ + 10);
  NumberCell(out, h, decimalsH_, decimalsH_ + 6);
}

void Columns::ValuesXYH(ReportWriter& out, double x, double y, double h,
                        std::string_view noHeight) const {
  ValueCell(out, x, decimalsXY_, decimalsXY_ + 10);
  ValueCell(out, y, decimalsXY_, decimalsXY_ + 10);
  // A missing height writes the noHeight text and is not counted as left out.
  if (HasValue(h))
    ValueCell(out, h, decimalsH_, decimalsH_ + 6);
  else
    out.Cell(noHeight, decimalsH_ + 6);
}

void Columns::HeaderAccuracy(ReportWriter& out) const {
  out.Cell(rmsColumns_ ? "Rms2D" : "mp", 7);
  out.Cell(rmsColumns_ ? "Rms1D" : "mh", 7);
}

void Columns::HeaderQuality(ReportWriter& out) const {
  out.Cell("E", 4);
  out.Cell("Sat", 4);
  out.Cell("PDOP", 5);
  HeaderAccuracy(out);
}

void Layout::EndSection() {
  // The first section gets no leading empty line. Only the open kind is cleared; the table is not
  // ended here, unlike CloseTable.
  if (!out_.Empty()) out_.EmptyLine();
  openTable_ = kNoTable;
}

void Layout::CloseTable() {
  // With no table open, nothing is written, so a second call adds no extra empty line.
  if (openTable_ == kNoTable) return;
  openTable_ = kNoTable;
  out_.TableEnd();
  out_.EmptyLine();
}

bool Layout::BeginTable(int kind, std::string_view titleKey, std::string_view defaultTitle) {
  // The short-circuit skips the Msg lookup for a row of the open table.
  return openTable_ != kind && BeginTable(kind, Msg(titleKey, defaultTitle));
}

bool Layout::BeginTable(int kind, std::string_view title) {
  // False means this kind is already open, so its header row must not be written again.
  if (openTable_ == kind) return false;
  EndSection();
  openTable_ = kind;
  out_.Title(title);
  out_.TableStart();
  return true;
}

}  // namespace pelmorant
