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
#include "report/report_run.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

constexpr std::string_view kMethodPrefix = "--Offset GPS by ";
constexpr std::string_view kAssistPrefix = "--Offset GPS,PN";
constexpr std::string_view kAdjustmentsPrefix = "--Adjustments: ";

// A coordinate or height field of a record; an empty field is no value.
double FieldValue(const ReportRun& run, std::string_view code) {
  const std::string text = run.GetRecordField(run.Line, code);
  return text.empty() ? kNoValue : ParseNumber(text);
}

// The method line of a GNSS offset computation.
void WriteOffsetMethod(ReportRun& run) {
  WritePendingBlocks(run);
  WritePendingAntennaLine(run);
  run.EndSection();
  std::string method = run.Line.substr(kMethodPrefix.size());
  ReplaceAll(method, "Intersection", Msg("msgIntersection", "wcięcie liniowe"));
  ReplaceAll(method, "2 Point - Straight", Msg("msg2PointStraight", "punkt na prostej"));
  ReplaceAll(method, "2 Point - Left", Msg("msg2PointLeft", "domiar w lewo"));
  ReplaceAll(method, "2 Point - Right", Msg("msg2PointRight", "domiar w prawo"));
  ReplaceAll(method, "Distance/Angle", Msg("msgDistanceAngle", "kąt/odległość"));
  run.AddLine(ReportRun::Bold(Msg("msgPtCalcMet", "Obliczenie punktu, metoda:") + " " + method));
}

// One auxiliary GNSS point of an offset computation, in a table without title.
void WriteAssistPoint(ReportRun& run) {
  const ReportOptions& opt = run.opt;
  const std::string text = ReplacedAll(run.Line, kAssistPrefix, "EP,PN");
  run.ParseRecordFields(text);
  const CurrentRecord& rec = run.rec;

  const bool cartesian = opt.RadioButtonCoCar || opt.RadioButtonCoCarD;
  const bool geographic = opt.RadioButtonCoGeo || (!run.IsWgs84Datum && cartesian);
  const bool earthCentred = cartesian && run.IsWgs84Datum && (opt.RadioButtonCoCar || !run.base.BaseSeen);
  const bool differences = cartesian && run.IsWgs84Datum && !earthCentred;

  if (run.report.OpenTable != kOffsetPointTable) {
    run.report.OpenTable = kOffsetPointTable;
    std::string header;
    if (geographic) header += run.HeaderBLH();
    if (earthCentred) header += run.HeaderXYZ();
    if (differences) header += run.HeaderDXYZ();
    header += ReportRun::Cell("", 0);
    run.AddLine(ReportRun::TableStart() + ReportRun::Row(std::move(header)));
  }

  std::string row;
  if (geographic) row += run.CellsBLH(rec.RecLat, rec.RecLon, rec.RecHeight);
  if (earthCentred || differences) {
    // No position, or differences without a base position: empty columns.
    const bool known = !rec.RecLat.empty() && !rec.RecLon.empty() &&
                       (earthCentred || run.base.hasCartesian);
    if (!known) {
      const int width = run.DecimalsXY() + (earthCentred ? 10 : 8);
      row += ReportRun::Cell("", width) + ReportRun::Cell("", width) + ReportRun::Cell("", width);
    } else {
      const Cartesian c = run.geo.GeodeticToCartesian(ParsePackedDegrees(rec.RecLat),
                                                      ParsePackedDegrees(rec.RecLon),
                                                      ParseNumber(rec.RecHeight));
      if (earthCentred)
        row += run.CellsXYZ(c.x, c.y, c.z);
      else
        row += run.CellsDXYZ(c.x - run.base.X, c.y - run.base.Y, c.z - run.base.Z);
    }
  }
  std::string note = Msg("msgAssistPt", "pomierzony punkt pomocniczy dla punktu %s");
  if (const auto at = note.find("%s"); at != std::string::npos)
    note.replace(at, 2, run.GetRecordField(text, "PN"));
  row += ReportRun::Cell("- " + note, 0);
  run.AddLine(ReportRun::Row(std::move(row)));
}

// Azimuth reference and vertical offset of an offset computation.
void WriteAdjustments(ReportRun& run) {
  const std::string& line = run.Line;
  if (Contains(line, " Azi Ref North "))
    run.AddLine(Msg("msgMeasAziRefNorth", "Pomierzono kąt względem północy (azymut)"));
  if (Contains(line, " Azi Ref Pt ")) {
    std::string list = ReplacedAll(line, " Azi Ref Pt ", ";AziRefPt=");
    ReplaceAll(list, " ", ";");
    std::string text = Msg("msgMeasAziRefPt", "Pomierzono kąt względem punktu %s");
    if (const auto at = text.find("%s"); at != std::string::npos)
      text.replace(at, 2, GetParamValue(list, "AziRefPt"));
    run.CloseTable();
    run.AddLine(std::move(text));
  }
  if (Contains(line, "Vertical Offset: ")) {
    const std::string list = ReplacedAll(line, "Vertical Offset: ", ";VertOffs=");
    if (const std::string value = GetParamValue(list, "VertOffs"); !value.empty()) {
      run.CloseTable();
      run.AddLine(Msg("msgVertOffs", "Różnica wysokości") + ": " + value);
    }
  }
}

struct KindTable {
  int table;
  std::string_view titleKey;
  std::string_view title;
};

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

void WriteComputedPoint(ReportRun& run, ComputationKind kind) {
  const KindTable t = TableOf(kind);
  const auto field = [&](std::string_view code) { return run.GetRecordField(run.Line, code); };
  if (run.report.OpenTable != t.table) {
    const std::string header = ReportRun::Cell(Msg("msgNr", "Nr"), 13) + run.HeaderXYH() +
                               ReportRun::Cell(Msg("msgMeasData", "Dane pomiarowe"), 42) +
                               ReportRun::Cell(Msg("msgCode", "Kod"), 0);
    run.OpenTableOf(t.table, Msg(t.titleKey, t.title), header);
  }
  const std::string name = field("PN"), code = field("--");
  const std::string north = field("N "), east = field("E "), elevation = field("EL");
  run.AddLine(ReportRun::Row(ReportRun::Cell(name, 13) + run.CellsXYH(north, east, elevation) +
                             ReportRun::Cell(MeasurementDataText(run, kind), 42) +
                             ReportRun::Cell(code, 0)));

  tsppoint point;
  point.name = name;
  point.code = code;
  point.x = ParseNumber(north);
  point.y = ParseNumber(east);
  // A point stored without a height has none, as under the 99 marker.
  point.h = run.equipment.noHeight || elevation.empty() ? kNoValue : ParseNumber(elevation);
  run.report.MeasuredPoints.push_back(std::move(point));
}

}  // namespace

ComputationKind ComputationKindOf(const ReportRun& run) {
  if (StartsWith(run.PrevLine, "--Trilateration: ") || StartsWith(run.PrevLine, "--Trilateracja: "))
    return ComputationKind::kResection;
  if (StartsWith(run.NextLine, "--OTWODIST, ")) return ComputationKind::kTwoDistanceIntersection;
  if (StartsWith(run.NextLine, "--OLINE, ")) return ComputationKind::kPointOnLine;
  if (StartsWith(run.PrevLine, "--OrthogonalMetodOffset: ")) return ComputationKind::kRightAngleOffset;
  if (StartsWith(run.PrevLine, "--LineIntersectionOffset: ")) return ComputationKind::kLineIntersection;
  return ComputationKind::kNone;
}

std::string MeasurementDataText(const ReportRun& run, ComputationKind kind) {
  const std::string nr = Msg("msgNr", "Nr");
  const std::string distance = Msg("msgDistance1", "Odl.");
  const std::string offset = Msg("msgOffset", "Domiar");
  std::string text;
  switch (kind) {
    case ComputationKind::kResection:
      text = ReplacedAll(run.PrevLine, "--Trilateracja: ", "--Trilateration: ");
      ReplaceAll(text, "--Trilateration: ", "");
      ReplaceAll(text, "PN", nr + "=");
      ReplaceAll(text, "HD", distance + "=");
      // Repeated until none is left: every run of zeros before a blank goes.
      ReplaceAll(text, "0 ", " ");
      ReplaceAll(text, "Right", Msg("msgRight", "Prawo"));
      ReplaceAll(text, "Left", Msg("msgLeft", "Lewo"));
      break;
    case ComputationKind::kTwoDistanceIntersection:
      text = ReplacedAll(run.NextLine, "--OTWODIST, ", "");
      ReplaceAll(text, "PT1:", nr + "1=");
      ReplaceAll(text, "PT2:", nr + "2=");
      ReplaceAll(text, "RIGHT", Msg("msgRight", "Prawo"));
      ReplaceAll(text, "LEFT", Msg("msgLeft", "Lewo"));
      ReplaceAll(text, "DIST1:", distance + "1=");
      ReplaceAll(text, "DIST2:", distance + "2=");
      break;
    case ComputationKind::kPointOnLine:
      text = ReplacedAll(run.NextLine, "--OLINE, ", "");
      ReplaceAll(text, "PT1:", nr + "1=");
      ReplaceAll(text, "PT2:", nr + "2=");
      ReplaceAll(text, "ALONG:", Msg("msgExtension", "Przedłużenie") + "=");
      ReplaceAll(text, ", ACROSS:0.000", "");
      ReplaceAll(text, "ACROSS:", offset + "=");
      ReplaceAll(text, ", VERT:0.000", "");
      ReplaceAll(text, "VERT:", Msg("msgVerticalDistance", "Przewyższenie") + "=");
      break;
    case ComputationKind::kRightAngleOffset:
      text = ReplacedAll(run.PrevLine, "--OrthogonalMetodOffset: ", "");
      ReplaceAll(text, "P1", nr + "1=");
      ReplaceAll(text, "P2", nr + "2=");
      ReplaceAll(text, "D1", distance + "=");
      ReplaceAll(text, "D2", offset + "=");
      break;
    case ComputationKind::kLineIntersection:
      text = ReplacedAll(run.PrevLine, "--LineIntersectionOffset: ", "");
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

void HandleComputationComment(ReportRun& run) {
  if (!run.opt.CheckBoxCalcPts) return;
  if (StartsWith(run.Line, kMethodPrefix))
    WriteOffsetMethod(run);
  else if (StartsWith(run.Line, kAssistPrefix))
    WriteAssistPoint(run);
  else if (StartsWith(run.Line, kAdjustmentsPrefix))
    WriteAdjustments(run);
}

void HandleStoredPoint(ReportRun& run) {
  const ComputationKind kind = ComputationKindOf(run);
  if (kind == ComputationKind::kNone) {
    run.report.PointTable.AddPoint(run.GetRecordField(run.Line, "PN"), "", FieldValue(run, "N "),
                                   FieldValue(run, "E "), FieldValue(run, "EL"));
    return;
  }
  if (run.opt.CheckBoxCalcPts) WriteComputedPoint(run, kind);
}

void HandleKnownPoint(ReportRun& run) {
  const std::string name = run.GetRecordField(run.Line, "PN");
  TGeoTable& table = run.report.PointTable;
  if (name.empty() || table.Locate(name)) return;
  table.AddPoint(name, "", FieldValue(run, "N "), FieldValue(run, "E "), FieldValue(run, "EL"));
}

void HandleOffset(ReportRun& run) {
  if (!run.opt.CheckBoxCalcPts) return;
  constexpr struct {
    std::string_view code, key, caption;
  } kValues[] = {
      {"HD", "msgDistance", "Odległość"},
      {"AZ", "msgAngleDeg", "Kąt (stopnie)"},
      {"CE", "msgChangeElevation", "Zmiana wysokości"},
  };
  for (const auto& v : kValues) {
    const std::string value = run.GetRecordField(run.Line, v.code);
    if (value.empty()) continue;
    run.CloseTable();
    run.AddLine(Msg(v.key, v.caption) + ": " + value);
  }
}

}  // namespace pelmorant
