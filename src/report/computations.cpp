/*
 * Turns SP, DE and OF records, and the comment lines of GNSS offset computations, into report
 * tables, notes and point lists. ComputationKindOf classifies an SP record by the lines around it.
 * OnStoredPoint then either stores a plain point in the known-point table or writes a computed
 * point and appends it to the measured points. OnComment sends each offset comment line to the
 * method title, an auxiliary-point row or the adjustment notes. The methods share ctx_.layout's
 * open table, ctx_.points and record_.rec, which WriteAssistPoint fills by parsing.
 */
#include "report/computations.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/numbers.h"
#include "core/text.h"
#include "geodesy/geodesy.h"
#include "lang/lang.h"
#include "report/base_stations.h"
#include "report/equipment.h"
#include "report/job_sections.h"
#include "report/record_fields.h"
#include "report/run_context.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

// ReadsComment first checks the third character of a line, which is 'O' for the first two prefixes
// and 'A' for the third, before comparing whole prefixes.
constexpr std::string_view kMethodPrefix = "--Offset GPS by ";
constexpr std::string_view kAssistPrefix = "--Offset GPS,PN";
constexpr std::string_view kAdjustmentsPrefix = "--Adjustments: ";

// The table number, message key and fallback title that a computation kind passes to
// layout.BeginTable.
struct KindTable {
  int table;
  std::string_view titleKey;
  std::string_view title;
};

// Two kinds share each table, so resections and two-distance intersections, for example, are
// listed together; kNone gets kNoTable and an empty title.
KindTable TableOf(ComputationKind kind) {
  switch (kind) {
    case ComputationKind::kResection:
    case ComputationKind::kTwoDistanceIntersection:
      return {kResectionTable, "msgTrilateration", "Punkty wcięte"};
    case ComputationKind::kPointOnLine:
    case ComputationKind::kRightAngleOffset:
      return {kRightAngleTable, "msgOffsetFrom2PointsAndDistanceOffset", "Domiary prostokątne"};
    case ComputationKind::kLineIntersection:
      return {kIntersectionTable, "msgOffsetFromIntersectionOfLines", "Przecięcie odcinków"};
    case ComputationKind::kNone:
      break;
  }
  return {kNoTable, {}, {}};
}

}  // namespace

// The checks run in this order and the first match wins: a "--Trilateration: " line before the
// point makes it a resection even when "--OLINE, " follows. Both the English and Polish
// trilateration prefixes are accepted.
ComputationKind ComputationKindOf(std::string_view prevLine, std::string_view nextLine) {
  if (StartsWith(prevLine, "--Trilateration: ") || StartsWith(prevLine, "--Trilateracja: "))
    return ComputationKind::kResection;
  if (StartsWith(nextLine, "--OTWODIST, ")) return ComputationKind::kTwoDistanceIntersection;
  if (StartsWith(nextLine, "--OLINE, ")) return ComputationKind::kPointOnLine;
  if (StartsWith(prevLine, "--OrthogonalMetodOffset: ")) return ComputationKind::kRightAngleOffset;
  if (StartsWith(prevLine, "--LineIntersectionOffset: ")) return ComputationKind::kLineIntersection;
  return ComputationKind::kNone;
}

std::string MeasurementDataText(ComputationKind kind, std::string_view prevLine,
                                std::string_view nextLine) {
  const std::string nr = Msg("msgNr", "Nr");
  const std::string distance = Msg("msgDistance1", "Odl.");
  const std::string offset = Msg("msgOffset", "Domiar");
  std::string text;
  switch (kind) {
    case ComputationKind::kResection:
      // The Polish prefix is turned into the English one so that a single removal strips either
      // form.
      text = ReplacedAll(std::string(prevLine), "--Trilateracja: ", "--Trilateration: ");
      ReplaceAll(text, "--Trilateration: ", "");
      ReplaceAll(text, "PN", nr + "=");
      ReplaceAll(text, "HD", distance + "=");
      // Repeated until none is left: every run of zeros before a blank goes.
      ReplaceAll(text, "0 ", " ");
      ReplaceAll(text, "Right", Msg("msgRight", "Prawo"));
      ReplaceAll(text, "Left", Msg("msgLeft", "Lewo"));
      break;
    case ComputationKind::kTwoDistanceIntersection:
      text = ReplacedAll(std::string(nextLine), "--OTWODIST, ", "");
      ReplaceAll(text, "PT1:", nr + "1=");
      ReplaceAll(text, "PT2:", nr + "2=");
      ReplaceAll(text, "RIGHT", Msg("msgRight", "Prawo"));
      ReplaceAll(text, "LEFT", Msg("msgLeft", "Lewo"));
      ReplaceAll(text, "DIST1:", distance + "1=");
      ReplaceAll(text, "DIST2:", distance + "2=");
      break;
    case ComputationKind::kPointOnLine:
      text = ReplacedAll(std::string(nextLine), "--OLINE, ", "");
      ReplaceAll(text, "PT1:", nr + "1=");
      ReplaceAll(text, "PT2:", nr + "2=");
      ReplaceAll(text, "ALONG:", Msg("msgExtension", "Przedłużenie") + "=");
      // The zero offset, with its leading comma, is dropped before "ACROSS:" is renamed, so a
      // point lying on the line shows no offset at all; reversing the two steps would leave
      // "Domiar=0.000". The VERT pair works the same way.
      ReplaceAll(text, ", ACROSS:0.000", "");
      ReplaceAll(text, "ACROSS:", offset + "=");
      ReplaceAll(text, ", VERT:0.000", "");
      ReplaceAll(text, "VERT:", Msg("msgVerticalDistance", "Przewyższenie") + "=");
      break;
    case ComputationKind::kRightAngleOffset:
      text = ReplacedAll(std::string(prevLine), "--OrthogonalMetodOffset: ", "");
      ReplaceAll(text, "P1", nr + "1=");
      ReplaceAll(text, "P2", nr + "2=");
      ReplaceAll(text, "D1", distance + "=");
      ReplaceAll(text, "D2", offset + "=");
      break;
    case ComputationKind::kLineIntersection:
      text = ReplacedAll(std::string(prevLine), "--LineIntersectionOffset: ", "");
      ReplaceAll(text, "P1", nr + "1=");
      ReplaceAll(text, "P2", nr + "2=");
      ReplaceAll(text, "P3", nr + "3=");
      ReplaceAll(text, "P4", nr + "4=");
      ReplaceAll(text, "D1", offset + " 1-2=");
      ReplaceAll(text, "D2", offset + " 3-4=");
      break;
    case ComputationKind::kNone:
      break;
  }
  return text;
}

// The method line of a GNSS offset computation.
void Computations::WriteOffsetMethod(std::string_view line) {
  // The waiting base-station block and antenna line are written before the section ends, so that
  // they come ahead of the method title. OnComment has already matched kMethodPrefix, so the
  // substr never runs past the end.
  base_.WritePendingBlock();
  equipment_.WritePendingAntennaLine();
  ctx_.layout.EndSection();
  std::string method(line.substr(kMethodPrefix.size()));
  ReplaceAll(method, "Intersection", Msg("msgIntersection", "wcięcie liniowe"));
  ReplaceAll(method, "2 Point - Straight", Msg("msg2PointStraight", "punkt na prostej"));
  ReplaceAll(method, "2 Point - Left", Msg("msg2PointLeft", "domiar w lewo"));
  ReplaceAll(method, "2 Point - Right", Msg("msg2PointRight", "domiar w prawo"));
  ReplaceAll(method, "Distance/Angle", Msg("msgDistanceAngle", "kąt/odległość"));
  ctx_.Out().Title(Msg("msgPtCalcMet", "Obliczenie punktu, metoda:") + " " + method);
}

// One auxiliary GNSS point of an offset computation, in a table without title.
void Computations::WriteAssistPoint(std::string_view line) {
  const ReportOptions& opt = ctx_.options;
  // The line is rewritten as an EP record, so "--Offset GPS,PN7,..." becomes "EP,PN7,..." and
  // parses with the point name in PN.
  const std::string text = ReplacedAll(std::string(line), kAssistPrefix, "EP,PN");
  record_.ParseRecordFields(text);
  const CurrentRecord& rec = record_.rec;
  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();

  // Cartesian output on a non-WGS84 datum falls back to B/L/H. With WGS84, the "differences"
  // option writes dX, dY, dZ only once a BP record has been met; before that it writes X, Y, Z.
  // For example, CoCarD with a base seen gives differences.
  const bool wgs84 = job_.IsWgs84Datum();
  const bool cartesian = opt.RadioButtonCoCar || opt.RadioButtonCoCarD;
  const bool geographic = opt.RadioButtonCoGeo || (!wgs84 && cartesian);
  const bool earthCentred = cartesian && wgs84 && (opt.RadioButtonCoCar || !base_.BaseSeen());
  const bool differences = cartesian && wgs84 && !earthCentred;

  // The header is written only when another table is open, so consecutive auxiliary points share
  // one table. The last, empty header cell stands over the note column.
  if (ctx_.layout.OpenTable() != kOffsetPointTable) {
    ctx_.layout.SetOpenTable(kOffsetPointTable);
    out.TableStart();
    out.RowStart();
    if (geographic) cols.HeaderBLH(out);
    if (earthCentred) cols.HeaderXYZ(out);
    if (differences) cols.HeaderDXYZ(out);
    out.Cell({}, 0);
    out.RowEnd();
  }

  out.RowStart();
  if (geographic) cols.CellsBLH(out, rec.RecLat, rec.RecLon, rec.RecHeight);
  // The base station supplies the X, Y, Z or dX, dY, dZ cells for this position.
  if (earthCentred || differences)
    base_.CartesianCells(rec.RecLat, rec.RecLon, rec.RecHeight, earthCentred);
  std::string note = Msg("msgAssistPt", "pomierzony punkt pomocniczy dla punktu %s");
  // If the translated note has no %s, it is written without the point name.
  if (const auto at = note.find("%s"); at != std::string::npos)
    note.replace(at, 2, ctx_.fields(text, "PN"));
  out.Cell("- " + note, 0);
  out.RowEnd();
}

// Azimuth reference and vertical offset of an offset computation.
void Computations::WriteAdjustments(std::string_view line) {
  ReportWriter& out = ctx_.Out();
  if (Contains(line, " Azi Ref North "))
    out.Line(Msg("msgMeasAziRefNorth", "Pomierzono kąt względem północy (azymut)"));
  if (Contains(line, " Azi Ref Pt ")) {
    // The reference point is reshaped into ";AziRefPt=" followed by its name, and blanks into
    // semicolons, so that GetParamValue can pick out the name.
    std::string list = ReplacedAll(std::string(line), " Azi Ref Pt ", ";AziRefPt=");
    ReplaceAll(list, " ", ";");
    std::string text = Msg("msgMeasAziRefPt", "Pomierzono kąt względem punktu %s");
    if (const auto at = text.find("%s"); at != std::string::npos)
      text.replace(at, 2, GetParamValue(list, "AziRefPt"));
    // Any open table is closed first, so the text line is not written into it.
    ctx_.layout.CloseTable();
    out.Line(text);
  }
  if (Contains(line, "Vertical Offset: ")) {
    const std::string list = ReplacedAll(std::string(line), "Vertical Offset: ", ";VertOffs=");
    // An empty vertical offset writes nothing, and the table stays open.
    if (const std::string value = GetParamValue(list, "VertOffs"); !value.empty()) {
      ctx_.layout.CloseTable();
      out.Line(Msg("msgVertOffs", "Różnica wysokości") + ": " + value);
    }
  }
}

// The table header is written only when BeginTable reports that it opened a new table. The
// coordinates come from the SP line, and the measurement text comes from its neighbour lines.
void Computations::WriteComputedPoint(ComputationKind kind) {
  const KindTable t = TableOf(kind);
  const RecordCursor& cursor = ctx_.cursor;
  const std::string_view line = cursor.Line();
  const auto field = [&](std::string_view code) { return ctx_.fields(line, code); };
  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();
  if (ctx_.layout.BeginTable(t.table, t.titleKey, t.title)) {
    out.RowStart();
    out.Cell(Msg("msgNr", "Nr"), 13);
    cols.HeaderXYH(out);
    out.Cell(Msg("msgMeasData", "Dane pomiarowe"), 42);
    out.Cell(Msg("msgCode", "Kod"), 0);
    out.RowEnd();
  }
  const std::string_view name = field("PN"), code = field("--");
  const std::string_view north = field("N "), east = field("E "), elevation = field("EL");
  out.RowStart();
  out.Cell(name, 13);
  cols.CellsXYH(out, north, east, elevation);
  out.Cell(MeasurementDataText(kind, cursor.Prev(), cursor.Next()), 42);
  out.Cell(code, 0);
  out.RowEnd();

  // The name and code are views into the current line; they pass through texts.Keep before being
  // stored in the point.
  MeasuredPoint& point = ctx_.points.measured.emplace_back();
  point.name = ctx_.points.texts.Keep(name);
  point.code = ctx_.points.texts.Keep(code);
  point.x = ParseNumber(north);
  point.y = ParseNumber(east);
  // A point stored without a height has none, as under the 99 marker.
  point.h = equipment_.NoHeight() || elevation.empty() ? kNoValue : ParseNumber(elevation);
}

// A line of fewer than three characters is rejected before line[2] is read.
bool Computations::ReadsComment(std::string_view line) const {
  return ctx_.options.CheckBoxCalcPts && line.size() >= 3 && (line[2] == 'O' || line[2] == 'A') &&
         (StartsWith(line, kMethodPrefix) || StartsWith(line, kAssistPrefix) ||
          StartsWith(line, kAdjustmentsPrefix));
}

// The method and assist prefixes differ at their thirteenth character (a blank against a comma),
// so at most one branch matches.
void Computations::OnComment() {
  if (!ctx_.options.CheckBoxCalcPts) return;
  const std::string_view line = ctx_.cursor.Line();
  if (StartsWith(line, kMethodPrefix))
    WriteOffsetMethod(line);
  else if (StartsWith(line, kAssistPrefix))
    WriteAssistPoint(line);
  else if (StartsWith(line, kAdjustmentsPrefix))
    WriteAdjustments(line);
}

// A plain stored point goes into the known-point table whatever CheckBoxCalcPts says; a coordinate
// that is missing is stored as kNoValue. Computed points are written only when that option is set.
void Computations::OnStoredPoint() {
  const RecordCursor& cursor = ctx_.cursor;
  const ComputationKind kind = ComputationKindOf(cursor.Prev(), cursor.Next());
  if (kind == ComputationKind::kNone) {
    const std::string_view line = cursor.Line();
    const auto value = [&](std::string_view code) {
      const std::string_view text = ctx_.fields(line, code);
      return text.empty() ? kNoValue : ParseNumber(text);
    };
    ctx_.points.known.AddPoint(ctx_.fields(line, "PN"), "", value("N "), value("E "), value("EL"));
    return;
  }
  if (ctx_.options.CheckBoxCalcPts) WriteComputedPoint(kind);
}

// An empty name is skipped, and so is a name already in the table, so the first record for a name
// keeps its coordinates.
void Computations::OnKnownPoint() {
  const std::string_view line = ctx_.cursor.Line();
  const std::string_view name = ctx_.fields(line, "PN");
  TGeoTable& table = ctx_.points.known;
  if (name.empty() || table.Locate(name)) return;
  const auto value = [&](std::string_view code) {
    const std::string_view text = ctx_.fields(line, code);
    return text.empty() ? kNoValue : ParseNumber(text);
  };
  table.AddPoint(name, "", value("N "), value("E "), value("EL"));
}

// Each of HD, AZ and CE that the OF record holds becomes a note, in this order, with any open
// table closed first; absent codes are skipped.
void Computations::OnOffset() {
  if (!ctx_.options.CheckBoxCalcPts) return;
  constexpr struct {
    std::string_view code, key, caption;
  } kValues[] = {
      {"HD", "msgDistance", "Odległość"},
      {"AZ", "msgAngleDeg", "Kąt (stopnie)"},
      {"CE", "msgChangeElevation", "Zmiana wysokości"},
  };
  const std::string_view line = ctx_.cursor.Line();
  for (const auto& v : kValues) {
    const std::string_view value = ctx_.fields(line, v.code);
    if (value.empty()) continue;
    ctx_.layout.CloseTable();
    ctx_.Out().Note(Msg(v.key, v.caption), value);
  }
}

}  // namespace pelmorant
