#include "report/report_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/datetime.h"
#include "core/files.h"
#include "core/numbers.h"
#include "lang/lang.h"
#include "raw/record.h"
#include "report/environment.h"
#include "report/equipment.h"
#include "report/job_sections.h"
#include "report/lists.h"
#include "report/template_tags.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

bool IsBodyTag(std::string_view line) { return line == "$RAPORT" || line == "$REPORT"; }

bool TemplateContains(const StringList& lines, std::string_view tag) {
  for (const auto& l : lines)
    if (Contains(l, tag)) return true;
  return false;
}

// The dispatch order of record codes: the first row whose code matches and
// whose condition holds takes the line. A row gated by an option falls
// through when the option is off; no later row takes those codes, so the
// line is then ignored.
struct DispatchRow {
  std::string_view code;
  bool (*when)(const ReportRun&);
  void (*handle)(ReportRun&);
};

bool Always(const ReportRun&) { return true; }
void Ignore(ReportRun&) {}

const std::array kDispatch = std::to_array<DispatchRow>({
    {"JB", Always, HandleJob},
    {"ES", [](const ReportRun& r) { return r.opt.CheckBoxES; }, HandleEllipsoid},
    {"PJ", [](const ReportRun& r) { return r.Line != r.job.lastPjLine && r.opt.CheckBoxPJ; },
     HandleProjection},
    {"DT", [](const ReportRun& r) { return r.Line != r.job.lastDtLine && r.opt.CheckBoxDT; },
     HandleDatumTransformation},
    {"HA", [](const ReportRun& r) { return r.Line != r.job.lastHaLine && r.opt.CheckBoxHA; },
     HandleHorizontalAdjustment},
    {"VA", [](const ReportRun& r) { return r.Line != r.job.lastVaLine && r.opt.CheckBoxVA; },
     HandleVerticalAdjustment},
    {"CS", [](const ReportRun& r) { return r.Line != r.job.lastCsLine && r.opt.CheckBoxCS; },
     HandleCoordinateSystem},
    {"EE", Always, Ignore},
    {"EP", Always, [](ReportRun& r) { r.ParseRecordFields(r.Line); }},
    {"RX", Always, HandleRawAntennaHeight},
    {"EQ", [](const ReportRun& r) { return r.opt.CheckBoxEQ; }, HandleEquipment},
    {"AH", Always, HandleAntennaHeight},
    {"LS", Always,
     [](ReportRun& r) {
       if (!RecordField(r.Line, "HI").empty())
         HandleInstrumentHeights(r);
       else
         HandleRodHeight(r);
     }},
    {"OC", Always, HandleStationSetup},
    {"BK", Always, HandleBacksight},
    {"SS", Always, HandleSideShot},
    {"BL", Always,
     [](ReportRun& r) {
       r.DefaultRmsH = r.GetRecordField(r.Line, "HP");
       r.DefaultRmsV = r.GetRecordField(r.Line, "VP");
     }},
    {"OF", Always, HandleOffset},
    {"GP", Always, Ignore},
    {"SP", Always, HandleStoredPoint},
    {"DE", Always, HandleKnownPoint},
    {"GS", Always, HandleGnssPoint},
    {"GK", [](const ReportRun& r) { return !r.flags.conversion; }, HandleGnssPoint},
    {"CT", Always, HandleControlPoint},
    {"RP", Always, HandleControlMeasurement},
    {"GR", Always, HandleAdjustedCoordinates},
    {"AP", Always, HandleAdjustedCoordinates},
    {"GQ", Always, [](ReportRun& r) { r.ParseQualityRecord(r.Line); }},
    {"CV", Always, [](ReportRun& r) { r.rec.RecSatCount = r.GetRecordField(r.Line, "SV"); }},
    {"BP", Always, HandleBasePoint},
    {"RG", Always, HandleReceiverSettings},
    {"--", Always,
     [](ReportRun& r) {
       HandleComment(r);
       HandleComputationComment(r);
     }},
});

}  // namespace

ReportRun::ReportRun(TGpsRawReport& r) : report(r), opt(r.Options()) {}

void ReportRun::Execute() {
  report.ReportLines.clear();
  const auto& env = report.Environment();
  ReportDate = FormatShortDate(env.Now());
  FileDate.clear();
  if (FileDates dates; !report.RawFileName.empty() && GetFileDates(report.RawFileName, dates))
    FileDate = FormatShortDate(dates.written);

  StringList templateLines = report.TemplateLines;
  if (!TemplateContains(templateLines, "$RAPORT") && !TemplateContains(templateLines, "$REPORT") &&
      !TemplateContains(templateLines, "$WYKAZ_WSP") &&
      !TemplateContains(templateLines, "$COORD_LIST"))
    templateLines.push_back("$REPORT");

  if (!TemplateContains(templateLines, "$REPORT") && !TemplateContains(templateLines, "$RAPORT")) {
    // Only a coordinate-list tag: the body runs once on its own, filling the
    // point lists, and its text is dropped.
    StringList withBody = templateLines;
    withBody.push_back("$REPORT");
    ReportRun inner(report);
    inner.templateLines_ = std::move(withBody);
    inner.RunTemplate();
    report.ReportLines.clear();
    equipment.correctionStream = inner.equipment.correctionStream;
  }
  templateLines_ = std::move(templateLines);
  RunTemplate();
}

void ReportRun::RunTemplate() {
  for (const auto& line : templateLines_) {
    if (IsBodyTag(line))
      ReportBody();
    else
      AddLine(SubstituteTemplateLine(*this, line));
  }
  PostPass(*this);
}

void ReportRun::ReportBody() {
  geo.SetSourceSystem("1992");
  geo.SetTargetSystem("1992");
  IsWgs84Datum = true;
  ResetSideFiles(*this);
  ReadSideFiles(*this);
  DeletedPoints.clear();
  if (!report.InputIsCsv) {
    const auto& raw = report.RawLines;
    for (std::size_t i = 0; i < raw.size(); ++i)
      if (StartsWith(raw[i], "DP,PN"))
        DeletedPoints.push_back({raw[i].substr(5), static_cast<int>(i)});
  }

  report.OffsetLines.clear();
  report.MeasuredPoints.clear();
  report.PointTable.Clear();
  report.CtrlPointLines.clear();
  GeoidSeparation = kNoValue;
  report.GridSystemName.clear();
  report.OpenTable = kNoTable;
  ctrl = ControlState{};
  flags = SourceFlags{};
  ElevationMask = opt.EditDefElevationMaskAngle;
  equipment.antennaHeight = "0";
  equipment.noHeight = false;
  norm = NormalizationState{};
  base = BaseState{};
  gnss = GnssState{};
  station = StationState{};
  comp = ComputationState{};

  RecordLoop();

  ReleaseSideFiles(*this);
  DeletedPoints.clear();
  if (opt.CheckBoxAvCoord) WriteAveragedPoints(*this);
  if (opt.CheckBoxCtrlPtsCoord) WriteControlList(*this);
}

void ReportRun::RecordLoop() {
  const auto& raw = report.RawLines;
  const auto count = static_cast<long long>(raw.size());
  LineIndex = -1;
  ReprocessLine = false;
  while (LineIndex < count - 1) {
    if (!ReprocessLine) ++LineIndex;
    PrevLine = std::move(Line);
    Line = raw[static_cast<std::size_t>(LineIndex)];
    if (LineIndex + 1 < count) NextLine = raw[static_cast<std::size_t>(LineIndex + 1)];
    try {
      NormalizeLine(*this);
      if (CharCount(Line) < 4) continue;
      PrevRecCode = std::move(RecCode);
      RecCode = RecordCode(Line);
      Dispatch();
    } catch (const RecordError&) {
      throw;
    } catch (const std::exception& e) {
      throw RecordError(LineIndex + 1, e.what());
    }
  }
}

void ReportRun::Dispatch() {
  for (const auto& row : kDispatch) {
    if (row.code == RecCode && row.when(*this)) {
      row.handle(*this);
      return;
    }
  }
}

// --- Record fields ---

std::string ReportRun::GetRecordField(std::string_view line, std::string_view code) const {
  std::string value = GetTaggedValue(line, code);
  if (value.empty()) return value;
  if (code == "EL" && ParseNumber(value) < -999.0) return "0.00";
  if (flags.fieldGenius && (code == "LN" || (code == "LA" && ParseNumber(value) > 0)))
    return DegToPackedDms(ParseNumber(value));
  return value;
}

void ReportRun::ParseRecordFields(std::string_view line) {
  rec.RecTime = GetRecordField(line, "TM");
  if (const auto dot = rec.RecTime.find('.'); dot != std::string::npos && dot > 0)
    rec.RecTime.erase(dot);
  rec.RecLat = GetRecordField(line, "LA");
  rec.RecLon = GetRecordField(line, "LN");
  rec.RecHeight = GetRecordField(line, "HT");
  if (rec.RecHeight.empty()) rec.RecHeight = GetRecordField(line, "EL");
  rec.RecRmsH = GetRecordField(line, "RH");
  rec.RecRmsN = GetRecordField(line, "RN");
  rec.RecRmsE = GetRecordField(line, "RE");
  rec.RecRmsV = GetRecordField(line, "RV");
  rec.RecCL = GetRecordField(line, "CL");
  if (const std::string gm = GetRecordField(line, "GM"); !gm.empty()) {
    long long code = 0;
    const bool fixed = TryParseInt(Trim(gm), code) && (code == 4 || code == 10);
    if (rec.RecMode.empty() || fixed) rec.RecMode = SolutionName(gm);
  }
  if (rec.RecRmsH.empty() && !rec.RecRmsN.empty() && !rec.RecRmsE.empty()) {
    const double n = ParseNumber(rec.RecRmsN), e = ParseNumber(rec.RecRmsE);
    rec.RecRmsH = FloatToFixed(std::sqrt(e * e + n * n), 4);
  }
  rec.RecDH = GetRecordField(line, "DH");
  rec.RecDV = GetRecordField(line, "DV");
}

void ReportRun::ParseQualityRecord(std::string_view line) {
  rec.RecPdop = GetRecordField(line, "PD");
  rec.RecSatCount = GetRecordField(line, "SV");
  rec.RecReadings = GetRecordField(line, "NE");
  const std::string week = GetRecordField(line, "WE");
  if (week.empty()) return;
  // GPS time: weeks and seconds since 6 January 1980, no leap seconds.
  const DateTime gmt = EncodeDate(1980, 1, 6) + ParseNumber(week) * 7 +
                       ParseNumber(GetRecordField(line, "ES")) / 86400.0;
  const DateTime local = UtcToLocal(gmt, report.Environment().UtcOffsetMinutesAt(gmt));
  rec.RecTime = FormatLongTime(local);
  const DateParts d = DecodeDateTime(local);
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", d.day, d.month, d.year);
  rec.RecDate = date;
  WriteDateLine(*this, rec.RecDate);
}

// --- Output ---

void ReportRun::AddLine(std::string text) { report.ReportLines.push_back(std::move(text)); }

void ReportRun::EndSection() {
  if (!report.ReportLines.empty()) AddLine({});
  report.OpenTable = kNoTable;
}

void ReportRun::CloseTable() {
  if (report.OpenTable == kNoTable) return;
  report.OpenTable = kNoTable;
  AddLine(TableEnd());
}

bool ReportRun::OpenTableOf(int kind, std::string_view title, std::string_view headerCells) {
  if (report.OpenTable == kind) return false;
  EndSection();
  report.OpenTable = kind;
  AddLine(Bold(std::string(title)));
  AddLine(TableStart() + Row(std::string(headerCells)));
  return true;
}

std::string ReportRun::Cell(std::string_view text, int width) {
  if (width == 0) return std::string(text);
  const int inner = std::abs(width) - 1;
  return PadText(text, width > 0 ? inner : -inner) + " ";
}

void ReportRun::AddItem(std::string_view key, std::string_view caption, std::string_view value) {
  AddLine(" " + Msg(key, caption) + ": " + std::string(value));
}

void ReportRun::AddTitle(std::string_view key, std::string_view caption, std::string_view value) {
  AddLine(Msg(key, caption) + ": " + std::string(value));
}

// --- Column groups ---

int ReportRun::DecimalsXY() const { return std::clamp(opt.SpinEditPrecXY, 1, 3); }
int ReportRun::DecimalsH() const { return std::clamp(opt.SpinEditPrecH, 1, 3); }
int ReportRun::DecimalsBL() const { return std::clamp(opt.SpinEditPrecBL, 1, 9); }

std::string ReportRun::HeaderBLH() const {
  return Cell("B", DecimalsBL() + 5) + Cell("L", DecimalsBL() + 5) + Cell("H", DecimalsH() + 6);
}

std::string ReportRun::CellsBLH(std::string_view lat, std::string_view lon,
                                std::string_view height) const {
  auto angle = [&](std::string_view text) {
    return text.empty() ? std::string() : FloatToFixed(ParsePackedDegrees(text), DecimalsBL());
  };
  return Cell(angle(lat), DecimalsBL() + 5) + Cell(angle(lon), DecimalsBL() + 5) +
         Cell(FormatNumberText(height, 0, DecimalsH()), DecimalsH() + 6);
}

std::string ReportRun::HeaderXYZ() const {
  const int w = DecimalsXY() + 10;
  return Cell("X", w) + Cell("Y", w) + Cell("Z", w);
}

std::string ReportRun::CellsXYZ(double x, double y, double z) const {
  const int w = DecimalsXY() + 10, d = DecimalsXY();
  return Cell(FloatToFixed(x, d), w) + Cell(FloatToFixed(y, d), w) + Cell(FloatToFixed(z, d), w);
}

std::string ReportRun::HeaderDXYZ() const {
  const int w = DecimalsXY() + 8;
  return Cell("dX", w) + Cell("dY", w) + Cell("dZ", w);
}

std::string ReportRun::CellsDXYZ(double dx, double dy, double dz) const {
  const int w = DecimalsXY() + 8, d = DecimalsXY();
  return Cell(FloatToFixed(dx, d), w) + Cell(FloatToFixed(dy, d), w) + Cell(FloatToFixed(dz, d), w);
}

std::string ReportRun::HeaderXYH() const {
  return Cell("x", DecimalsXY() + 10) + Cell("y", DecimalsXY() + 10) + Cell("h", DecimalsH() + 6);
}

std::string ReportRun::CellsXYH(std::string_view x, std::string_view y, std::string_view h) const {
  return Cell(FormatNumberText(x, 0, DecimalsXY()), DecimalsXY() + 10) +
         Cell(FormatNumberText(y, 0, DecimalsXY()), DecimalsXY() + 10) +
         Cell(FormatNumberText(h, 0, DecimalsH()), DecimalsH() + 6);
}

std::string ReportRun::HeaderAccuracy() const {
  return opt.RadioButtonRMS ? Cell("Rms2D", 7) + Cell("Rms1D", 7) : Cell("mp", 7) + Cell("mh", 7);
}

std::string ReportRun::HeaderQuality() const {
  return Cell("E", 4) + Cell("Sat", 4) + Cell("PDOP", 5) + HeaderAccuracy();
}

}  // namespace pelmorant
