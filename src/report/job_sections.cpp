/*
 * Writes the job-level sections of the report: job name and date, ellipsoid, projection, datum
 * transformation, horizontal and vertical adjustment, and coordinate system, with one handler per
 * record kind. Each handler reads the cursor's current line and looks up two-letter field codes
 * through ctx_.fields. When the record carries enough values, it ends the current layout section
 * and then writes a note, or a heading with items. Job name, date and ellipsoid are written only
 * when they differ from the last value seen. The other handlers store their whole line whether or
 * not they wrote anything.
 */
#include "report/job_sections.h"

#include <stdexcept>

#include "core/numbers.h"
#include "core/text.h"
#include "lang/lang.h"
#include "report/control_points.h"
#include "report/run_context.h"

namespace pelmorant {
namespace {

// Maps a parsed projection type code to its name; a code not listed gives an empty name, and the
// projection note is then written with an empty value.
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

// A DA field that is not a whole number, or a code not listed, gives an empty name, which
// OnDatumTransformation counts as WGS84.
std::string TransformationName(std::string_view da) {
  long long type = 0;
  if (!TryParseInt(TrimView(da), type)) return {};
  switch (type) {
    case 513: return Msg("msgDTDA513", "Mołodeński");
    case 514: return Msg("msgDTDA514", "Regresja wielokrotna");
    case 515: return Msg("msgDTDA515", "7-parametrowa");
    case 516: return Msg("msgDTDA516", "Siatka");
    case 517: return Msg("msgDTDA517", "WGS84");
    default: return {};
  }
}

// An empty, non-numeric or unlisted PV gives an empty kind, and the caller then leaves out the
// adjustment-kind item.
std::string VerticalAdjustmentKind(std::string_view pv) {
  long long kind = 0;
  if (!TryParseInt(TrimView(pv), kind)) return {};
  switch (kind) {
    case 1: return Msg("msgVAPV1", "płaszczyzna pochyła");
    case 2: return Msg("msgVAPV2", "model geoidy");
    case 3: return Msg("msgVAPV3", "kombinowany");
    default: return {};
  }
}

}  // namespace

// A date equal to the last one is ignored. With CheckBoxDate set, only the first date is written
// and later changes are just remembered. For example, dates A, A, B write A once, and write B only
// when the option is off.
void JobSections::WriteDateLine(std::string_view date) {
  if (date == lastDateLine_) return;
  if (!ctx_.options.CheckBoxDate || lastDateLine_.empty()) {
    ctx_.layout.EndSection();
    ctx_.Out().Note(Msg("msgDate", "Data"), date);
  }
  lastDateLine_.assign(date);
}

void JobSections::OnJob() {
  const std::string_view line = ctx_.cursor.Line();
  const std::string_view name = ctx_.fields(line, "NM");
  // An empty name, or one repeated from the last job record, writes nothing and leaves
  // lastJobName_ unchanged.
  if (!name.empty() && name != lastJobName_) {
    lastJobName_.assign(name);
    ctx_.layout.EndSection();
    ctx_.Out().Note(Msg("msgJBNM", "Nazwa projektu"), name);
  }
  const std::string_view date = ctx_.fields(line, "DT");
  if (!date.empty() && date != lastJobDate_) {
    lastJobDate_.assign(date);
    // Month-day-year as recorded becomes day-month-year.
    const StringList words = SplitFields(ReplacedAll(std::string(date), "-", " "), kSplitDefault);
    // Missing words become empty, so "a-b" is written as "b-a-".
    auto word = [&](std::size_t i) { return i < words.size() ? words[i] : std::string(); };
    WriteDateLine(word(1) + "-" + word(0) + "-" + word(2));
  }
}

void JobSections::OnEllipsoid() {
  const std::string_view name = ctx_.fields(ctx_.cursor.Line(), "EM");
  // A missing ellipsoid name, or one repeated from the last record, writes nothing.
  if (name.empty() || name == lastEllipsoid_) return;
  lastEllipsoid_.assign(name);
  ctx_.layout.EndSection();
  ctx_.Out().Note(Msg("msgESEM", "Elipsoida"), name);
}

void JobSections::OnProjection() {
  const std::string_view line = ctx_.cursor.Line();
  const auto field = [&](std::string_view code) { return ctx_.fields(line, code); };
  std::string typeName(field("TP"));
  if (!typeName.empty()) {
    long long type = 0;
    // A TP that is not a whole number ends the run with this error. A whole number that is not
    // listed only leaves the name empty.
    if (!TryParseInt(Trim(typeName), type))
      throw std::runtime_error("projection type \"" + typeName +
                               "\" of the PJ record is not a whole number");
    typeName = ProjectionName(type);
  }
  // The section needs all four of LA, LN, N and E. SC is written even when empty.
  if (!field("LA").empty() && !field("LN").empty() && !field("N ").empty() &&
      !field("E ").empty()) {
    ReportWriter& out = ctx_.Out();
    ctx_.layout.EndSection();
    out.Note(Msg("msgPJTP", "Odwzorowanie"), typeName);
    out.Item(Msg("msgPJLA", "Punkt główny N/S"), field("LA"));
    out.Item(Msg("msgPJLN", "Punkt główny W/E"), field("LN"));
    out.Item(Msg("msgPJN", "Przesunięcie N/S"), field("N "));
    out.Item(Msg("msgPJE", "Przesunięcie W/E"), field("E "));
    out.Item(Msg("msgPJSC", "Skala"), field("SC"));
  }
  // Kept even when the section was skipped.
  lastPjLine_.assign(line);
}

void JobSections::OnDatumTransformation() {
  const std::string_view line = ctx_.cursor.Line();
  const std::string typeName = TransformationName(ctx_.fields(line, "DA"));
  // A missing, non-numeric or unlisted DA counts as WGS84, as does a name equal to "WGS84".
  isWgs84Datum_ = typeName.empty() || typeName == "WGS84";
  // With CheckBoxDTnowgs set, a WGS84 datum writes nothing, though its line is still kept.
  if (!(isWgs84Datum_ && ctx_.options.CheckBoxDTnowgs)) {
    const auto field = [&](std::string_view code) { return ctx_.fields(line, code); };
    ReportWriter& out = ctx_.Out();
    ctx_.layout.EndSection();
    out.Heading(Msg("msgDT", "Transformacja (Datum)"));
    if (!typeName.empty()) out.Item(Msg("msgDTDA", "Typ transformacji"), typeName);
    out.Item(Msg("msgDTRD", "Półoś główna"), field("RD"));
    out.Item(Msg("msgDTIF", "Spłaszczenie"), field("IF"));
    out.Item(Msg("msgDTOX", "Rotacja X"), field("OX"));
    out.Item(Msg("msgDTOY", "Rotacja Y"), field("OY"));
    out.Item(Msg("msgDTOZ", "Rotacja Z"), field("OZ"));
    out.Item(Msg("msgDTLX", "Translacja X"), field("LX"));
    out.Item(Msg("msgDTLY", "Translacja Y"), field("LY"));
    out.Item(Msg("msgDTLZ", "Translacja Z"), field("LZ"));
    out.Item(Msg("msgDTSP", "Skala (ppm)"), field("SP"));
  }
  lastDtLine_.assign(line);
}

void JobSections::OnHorizontalAdjustment() {
  // Runs before anything else here, even when the adjustment turns out to be skipped.
  control_.FlushSummary();
  const std::string_view line = ctx_.cursor.Line();
  const auto field = [&](std::string_view code) { return ctx_.fields(line, code); };
  const auto number = [&](std::string_view code) { return ParseNumber(field(code)); };
  // SF takes precedence; SC is used only when SF is empty.
  std::string_view scale = field("SF");
  if (scale.empty()) scale = field("SC");
  // An identity adjustment is not worth a section.
  if (!scale.empty() && (ParseNumber(scale) != 1 || number("E ") != 0 || number("N ") != 0 ||
                         number("TH") != 0 || number("TE") != 0)) {
    ReportWriter& out = ctx_.Out();
    ctx_.layout.EndSection();
    out.Heading(Msg("msgHA", "Wyrównanie poziome"));
    out.Item(Msg("msgHAE", "Punkt główny E"), field("E "));
    out.Item(Msg("msgHAN", "Punkt główny N"), field("N "));
    out.Item(Msg("msgHATE", "Przesunięcie E"), field("TE"));
    out.Item(Msg("msgHATH", "Przesunięcie N"), field("TH"));
    out.Item(Msg("msgHART", "Rotacja"), field("RT"));
    out.Item(Msg("msgHASF", "Współczynnik zm. skali"), scale);
  }
  lastHaLine_.assign(line);
}

void JobSections::OnVerticalAdjustment() {
  control_.FlushSummary();
  const std::string_view line = ctx_.cursor.Line();
  const auto field = [&](std::string_view code) { return ctx_.fields(line, code); };
  const auto number = [&](std::string_view code) { return ParseNumber(field(code)); };
  // Six fields decide whether the heading is written; PV is not among them.
  const bool any = !field("N ").empty() || !field("E ").empty() || !field("LZ").empty() ||
                   !field("SO").empty() || !field("SA").empty() || !field("GN").empty();
  if (any) {
    ReportWriter& out = ctx_.Out();
    ctx_.layout.EndSection();
    out.Heading(Msg("msgVA", "Wyrównanie pionowe"));
    if (const std::string kind = VerticalAdjustmentKind(field("PV")); !kind.empty())
      out.Item(Msg("msgVAPV", "Rodzaj wyrównania"), kind);
    if (!field("GN").empty()) out.Item(Msg("msgVAGN", "Plik geoidy"), field("GN"));
    // The origin and slope items are written only when at least one of these values is nonzero.
    // The kind and geoid-file items do not depend on this test.
    if (number("E ") != 0 || number("N ") != 0 || number("SA") != 0 || number("SO") != 0 ||
        number("LZ") != 0) {
      out.Item(Msg("msgVAE", "Punkt główny E"), field("E "));
      out.Item(Msg("msgVAN", "Punkt główny N"), field("N "));
      out.Item(Msg("msgVASA", "Pochylenie E"), field("SA"));
      out.Item(Msg("msgVASO", "Pochylenie N"), field("SO"));
      out.Item(Msg("msgVALZ", "Stała wyr."), field("LZ"));
    }
  }
  lastVaLine_.assign(line);
}

void JobSections::OnCoordinateSystem() {
  const std::string_view line = ctx_.cursor.Line();
  const auto field = [&](std::string_view code) { return ctx_.fields(line, code); };
  // The section depends on ZN alone. ZG is written even when empty, and DN only when present.
  if (!field("ZN").empty()) {
    ReportWriter& out = ctx_.Out();
    ctx_.layout.EndSection();
    out.Heading(Msg("msgCS", "System Współrzędnych"));
    out.Item(Msg("msgCSZG", "System"), field("ZG"));
    out.Item(Msg("msgCSZN", "Strefa"), field("ZN"));
    if (!field("DN").empty()) out.Item(Msg("msgCSDN", "Odniesienie"), field("DN"));
  }
  // Kept whether or not the section was written.
  lastCsLine_.assign(line);
}

}  // namespace pelmorant
