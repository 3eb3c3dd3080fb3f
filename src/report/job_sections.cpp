#include "report/job_sections.h"

#include <stdexcept>

#include "core/numbers.h"
#include "lang/lang.h"
#include "report/report_run.h"

namespace pelmorant {
namespace {

std::string ProjectionName(long long type) {
  switch (type) {
    case 2049: return "Albers Equal Area Conic";
    case 2050: return "Cassini";
    case 2051: return "Krovak";
    case 2052: return "Lambert Conformal Conic One Parallel";
    case 2053: return "Mercator";
    case 2054: return "New Zealand Map Grid";
    case 2055: return "Oblique Conformal Conic";
    case 2056: return "Oblique Mercator Azimuth";
    case 2057: return "Oblique Stereographic";
    case 2058: return "Plane";
    case 2059: return "Stereographic";
    case 2060: return "RD Stereographic";
    case 2062: return "Transverse Mercator";
    case 2063: return "United Kingdom National Grid";
    case 2064: return "Denmark";
    case 2065: return "Hungarian EOV";
    case 2066: return "Lambert Conformal Conic Two Parallel";
    case 2067: return "Oblique Mercator Two Points";
    case 2068: return "Double Stereographic";
    case 2069: return "Grid";
    default: return {};
  }
}

std::string TransformationName(std::string_view da) {
  long long type = 0;
  if (!TryParseInt(Trim(da), type)) return {};
  switch (type) {
    case 513: return Msg("msgDTDA513", "Mołodeński");
    case 514: return Msg("msgDTDA514", "Regresja wielokrotna");
    case 515: return Msg("msgDTDA515", "7-parametrowa");
    case 516: return Msg("msgDTDA516", "Siatka");
    case 517: return Msg("msgDTDA517", "WGS84");
    default: return {};
  }
}

std::string VerticalAdjustmentKind(std::string_view pv) {
  long long kind = 0;
  if (!TryParseInt(Trim(pv), kind)) return {};
  switch (kind) {
    case 1: return Msg("msgVAPV1", "płaszczyzna pochyła");
    case 2: return Msg("msgVAPV2", "model geoidy");
    case 3: return Msg("msgVAPV3", "kombinowany");
    default: return {};
  }
}

// The control-point table waits in CtrlPointLines until an adjustment record
// comes; it is written before the adjustment section.
void FlushControlPointTable(ReportRun& run) {
  auto& buffered = run.report.CtrlPointLines;
  if (buffered.empty()) return;
  run.EndSection();
  for (auto& l : buffered) run.AddLine(std::move(l));
  buffered.clear();
  run.ctrl.tableState = 0;
}

double FieldNumber(const ReportRun& run, std::string_view code) {
  return ParseNumber(run.GetRecordField(run.Line, code));
}

}  // namespace

void WriteDateLine(ReportRun& run, std::string_view date) {
  if (date == run.job.lastDateLine) return;
  if (!run.opt.CheckBoxDate || run.job.lastDateLine.empty()) {
    run.EndSection();
    run.AddTitle("msgDate", "Data", date);
  }
  run.job.lastDateLine = std::string(date);
}

void HandleJob(ReportRun& run) {
  const std::string name = run.GetRecordField(run.Line, "NM");
  if (!name.empty() && name != run.job.lastJobName) {
    run.job.lastJobName = name;
    run.EndSection();
    run.AddTitle("msgJBNM", "Nazwa projektu", name);
  }
  const std::string date = run.GetRecordField(run.Line, "DT");
  if (!date.empty() && date != run.job.lastJobDate) {
    run.job.lastJobDate = date;
    // Month-day-year as recorded becomes day-month-year.
    const StringList words = SplitFields(ReplacedAll(date, "-", " "), kSplitDefault);
    auto word = [&](std::size_t i) { return i < words.size() ? words[i] : std::string(); };
    WriteDateLine(run, word(1) + "-" + word(0) + "-" + word(2));
  }
}

void HandleEllipsoid(ReportRun& run) {
  const std::string name = run.GetRecordField(run.Line, "EM");
  if (name.empty() || name == run.job.lastEllipsoid) return;
  run.job.lastEllipsoid = name;
  run.EndSection();
  run.AddTitle("msgESEM", "Elipsoida", name);
}

void HandleProjection(ReportRun& run) {
  std::string typeName = run.GetRecordField(run.Line, "TP");
  if (!typeName.empty()) {
    long long type = 0;
    if (!TryParseInt(Trim(typeName), type))
      throw std::runtime_error("projection type \"" + typeName + "\" of the PJ record is not a whole number");
    typeName = ProjectionName(type);
  }
  const auto field = [&](std::string_view code) { return run.GetRecordField(run.Line, code); };
  if (!field("LA").empty() && !field("LN").empty() && !field("N ").empty() && !field("E ").empty()) {
    run.EndSection();
    run.AddTitle("msgPJTP", "Odwzorowanie", typeName);
    run.AddItem("msgPJLA", "Punkt główny N/S", field("LA"));
    run.AddItem("msgPJLN", "Punkt główny W/E", field("LN"));
    run.AddItem("msgPJN", "Przesunięcie N/S", field("N "));
    run.AddItem("msgPJE", "Przesunięcie W/E", field("E "));
    run.AddItem("msgPJSC", "Skala", field("SC"));
  }
  run.job.lastPjLine = run.Line;
}

void HandleDatumTransformation(ReportRun& run) {
  const std::string typeName = TransformationName(run.GetRecordField(run.Line, "DA"));
  run.IsWgs84Datum = typeName.empty() || typeName == "WGS84";
  if (!(run.IsWgs84Datum && run.opt.CheckBoxDTnowgs)) {
    const auto field = [&](std::string_view code) { return run.GetRecordField(run.Line, code); };
    run.EndSection();
    run.AddLine(Msg("msgDT", "Transformacja (Datum)"));
    if (!typeName.empty()) run.AddItem("msgDTDA", "Typ transformacji", typeName);
    run.AddItem("msgDTRD", "Półoś główna", field("RD"));
    run.AddItem("msgDTIF", "Spłaszczenie", field("IF"));
    run.AddItem("msgDTOX", "Rotacja X", field("OX"));
    run.AddItem("msgDTOY", "Rotacja Y", field("OY"));
    run.AddItem("msgDTOZ", "Rotacja Z", field("OZ"));
    run.AddItem("msgDTLX", "Translacja X", field("LX"));
    run.AddItem("msgDTLY", "Translacja Y", field("LY"));
    run.AddItem("msgDTLZ", "Translacja Z", field("LZ"));
    run.AddItem("msgDTSP", "Skala (ppm)", field("SP"));
  }
  run.job.lastDtLine = run.Line;
}

void HandleHorizontalAdjustment(ReportRun& run) {
  FlushControlPointTable(run);
  const auto field = [&](std::string_view code) { return run.GetRecordField(run.Line, code); };
  std::string scale = field("SF");
  if (scale.empty()) scale = field("SC");
  // An identity adjustment is not worth a section.
  if (!scale.empty() && (ParseNumber(scale) != 1 || FieldNumber(run, "E ") != 0 ||
                         FieldNumber(run, "N ") != 0 || FieldNumber(run, "TH") != 0 ||
                         FieldNumber(run, "TE") != 0)) {
    run.EndSection();
    run.AddLine(Msg("msgHA", "Wyrównanie poziome"));
    run.AddItem("msgHAE", "Punkt główny E", field("E "));
    run.AddItem("msgHAN", "Punkt główny N", field("N "));
    run.AddItem("msgHATE", "Przesunięcie E", field("TE"));
    run.AddItem("msgHATH", "Przesunięcie N", field("TH"));
    run.AddItem("msgHART", "Rotacja", field("RT"));
    run.AddItem("msgHASF", "Współczynnik zm. skali", scale);
  }
  run.job.lastHaLine = run.Line;
}

void HandleVerticalAdjustment(ReportRun& run) {
  FlushControlPointTable(run);
  const auto field = [&](std::string_view code) { return run.GetRecordField(run.Line, code); };
  const bool any = !field("N ").empty() || !field("E ").empty() || !field("LZ").empty() ||
                   !field("SO").empty() || !field("SA").empty() || !field("GN").empty();
  if (any) {
    run.EndSection();
    run.AddLine(Msg("msgVA", "Wyrównanie pionowe"));
    if (const std::string kind = VerticalAdjustmentKind(field("PV")); !kind.empty())
      run.AddItem("msgVAPV", "Rodzaj wyrównania", kind);
    if (!field("GN").empty()) run.AddItem("msgVAGN", "Plik geoidy", field("GN"));
    if (FieldNumber(run, "E ") != 0 || FieldNumber(run, "N ") != 0 || FieldNumber(run, "SA") != 0 ||
        FieldNumber(run, "SO") != 0 || FieldNumber(run, "LZ") != 0) {
      run.AddItem("msgVAE", "Punkt główny E", field("E "));
      run.AddItem("msgVAN", "Punkt główny N", field("N "));
      run.AddItem("msgVASA", "Pochylenie E", field("SA"));
      run.AddItem("msgVASO", "Pochylenie N", field("SO"));
      run.AddItem("msgVALZ", "Stała wyr.", field("LZ"));
    }
  }
  run.job.lastVaLine = run.Line;
}

void HandleCoordinateSystem(ReportRun& run) {
  const auto field = [&](std::string_view code) { return run.GetRecordField(run.Line, code); };
  if (!field("ZN").empty()) {
    run.EndSection();
    run.AddLine(Msg("msgCS", "System Współrzędnych"));
    run.AddItem("msgCSZG", "System", field("ZG"));
    run.AddItem("msgCSZN", "Strefa", field("ZN"));
    if (!field("DN").empty()) run.AddItem("msgCSDN", "Odniesienie", field("DN"));
  }
  run.job.lastCsLine = run.Line;
}

}  // namespace pelmorant
