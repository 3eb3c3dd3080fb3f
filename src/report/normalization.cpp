#include "report/normalization.h"

#include "core/numbers.h"
#include "core/text.h"
#include "report/environment.h"
#include "report/report_run.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

// GridSystemName once the file's coordinates fit no PL-2000 zone: "*".
constexpr char kNoGridSystem = '*';
bool IsNoGridSystem(std::string_view name) { return name.size() == 1 && name[0] == kNoGridSystem; }

// 1. A record wrapped in a comment ("--GS,PN1,...") is handled as that
// record; a comment "--DT<date>" is the job date.
void UnwrapComment(ReportRun& run) {
  std::string& line = run.Line;
  if (run.flags.conversion || !StartsWith(line, "--")) return;
  if (CharAtIs(line, 5, ',')) line.erase(0, 2);
  if (StartsWith(line, "--DT")) line.replace(0, 4, "JB,DT");
}

// Looks back from a GPS line for the offset it belongs to, passing over
// comment lines only; never further back than the third line of the file.
bool FollowsOffset(const ReportRun& run) {
  const auto& raw = run.report.RawLines;
  long long i = run.LineIndex - 1;
  if (i < 2) return false;
  for (;;) {
    const std::string& line = raw[static_cast<std::size_t>(i)];
    if (StartsWith(line, "--Offset GPS,") || StartsWith(line, "OF,")) return true;
    if (!StartsWith(line, "--") || i <= 2) return false;
    --i;
  }
}

// The base of a GPS record that a G1 vector follows: the rover position minus
// the vector, as a BP line.
std::string SynthesizedBaseLine(ReportRun& run, const std::string& vectorLine) {
  run.ParseRecordFields(run.Line);
  const double lat = ParsePackedDegrees(run.rec.RecLat);
  const double lon = ParsePackedDegrees(run.rec.RecLon);
  const double height = ParseNumber(run.rec.RecHeight);
  const Cartesian rover = run.geo.GeodeticToCartesian(lat, lon, height);
  const auto component = [&](std::string_view code) {
    return ParseNumber(run.GetRecordField(vectorLine, code));
  };
  const Geodetic base = run.geo.CartesianToGeodetic(
      rover.x - component("DX"), rover.y - component("DY"), rover.z - component("DZ"));
  return "BP,PN" + run.GetRecordField(vectorLine, "BP") + ",LA" + DegToPackedDms(base.latDeg) +
         ",LN" + DegToPackedDms(base.lonDeg) + ",EL" + FloatToFixed(base.heightM, 4);
}

// 2. "GPS," is the older name of EP. When a G1 base vector follows three
// lines further down, the base position is worked out first and the line
// is handled a second time as the EP record.
void OldGnssRecord(ReportRun& run) {
  std::string& line = run.Line;
  if (!StartsWith(line, "GPS,")) return;
  line.replace(0, 3, "EP");
  if (run.ReprocessLine) {
    run.ReprocessLine = false;
    return;
  }
  const auto& raw = run.report.RawLines;
  const auto count = static_cast<long long>(raw.size());
  if (run.LineIndex > count - 5) return;
  const std::string& vectorLine = raw[static_cast<std::size_t>(run.LineIndex + 3)];
  if (!StartsWith(vectorLine, "G1,BP")) return;
  // Vectors of test versions of the field software are not trusted.
  if (Contains(ToUpperAscii(run.equipment.softwareName), "BETA")) return;
  if (FollowsOffset(run)) return;
  line = SynthesizedBaseLine(run, vectorLine);
  run.ReprocessLine = true;
}

// The grid system of the file, recognised from the first grid point: only
// the PL-2000 zones are taken; anything else stops grid points for the run.
void RecogniseGridSystem(ReportRun& run, double northing, double easting) {
  auto& catalogue = run.norm.catalogue;
  if (!catalogue) {
    const ReportEnvironment& env = run.report.Environment();
    catalogue.emplace(env.CatalogueFolders(),
                      [&env](const std::string& message) { env.Notify(message); });
  }
  std::string name = catalogue->FindSystemByExtent(northing, easting);
  if (!Contains(name, "2000") || !run.geo.SetSourceSystem(name)) name.clear();
  run.report.GridSystemName = name.empty() ? std::string(1, kNoGridSystem) : std::move(name);
}

// 3. "#name x y h": a grid point with its height above the geoid. It becomes
// a GS record with the geographic position and the ellipsoidal height worked
// out from the grid and the geoid separation of the last GNSS point. The
// point was not measured here, so it gets no mode, time, errors, readings,
// satellites or PDOP.
void GridPointLine(ReportRun& run) {
  std::string& line = run.Line;
  std::string& system = run.report.GridSystemName;
  if (!StartsWith(line, "#") || IsNoGridSystem(system) || !HasValue(run.GeoidSeparation)) return;
  const StringList words = BlankWords(line);
  if (words.size() != 4) return;
  const std::string name = words[0].substr(1);
  const double x = ParseNumber(words[1]);
  const double y = ParseNumber(words[2]);
  const double h = ParseNumber(words[3]);
  if (system.empty()) RecogniseGridSystem(run, x, y);
  if (IsNoGridSystem(system)) return;

  const LatLon position = run.geo.GridToGeodetic(x, y);
  run.rec.Clear();
  run.rec.RecLat = DegToPackedDms(position.latDeg);
  run.rec.RecLon = DegToPackedDms(position.lonDeg);
  run.rec.RecHeight = FloatToFixed(h + run.GeoidSeparation, 3);
  line = "GS,PN" + name + ",N " + FloatToFixed(x, 3) + ",E " + FloatToFixed(y, 3) + ",EL" +
         FloatToFixed(h, 3);
  run.norm.gridPointLine = true;
}

// 4. Markers of the program that wrote the file.
void SetSourceFlags(ReportRun& run) {
  const std::string& line = run.Line;
  if (Contains(line, "FieldGenius")) run.flags.fieldGenius = true;
  if (Contains(line, "wersja programu: 4.")) run.flags.surveyPro4 = true;
  if (Contains(line, ".Survey to .Raw ")) run.flags.conversion = true;
}

// 5. FieldGenius writes the statistics of a shot and the tolerances of the
// job as free text with key=value pairs; a change of reference station in
// the statistics becomes a BP record.
void FieldGeniusLine(ReportRun& run) {
  if (!run.flags.fieldGenius) return;
  const std::string line = run.Line;
  const bool statistics = Contains(line, " Statistics");
  const bool tolerance = Contains(line, " Tolerance: ");
  if (!statistics && !tolerance) return;
  std::string pairs = ReplacedAll(line, ",", ";");
  ReplaceAll(pairs, " ", ";");
  const auto value = [&](std::string_view key) { return GetParamValue(pairs, key); };
  auto& rec = run.rec;

  if (statistics) {
    if (Contains(line, " Obs="))
      if (std::string obs = value("Obs"); !obs.empty()) rec.RecReadings = obs;
    if (Contains(line, "RefLat=")) {
      const std::string refId = value("RefID");
      const std::string refLat = value("RefLat");
      if (refId != run.base.name && ParseNumber(refLat) != 0) {
        run.Line = "BP,PN" + refId + ",LA" + FloatToFixed(ParseDmsText(refLat), 9) + ",LN" +
                   FloatToFixed(ParseDmsText(value("RefLon")), 9) + ",HT" + value("RefHgt") +
                   "," + line;
        run.norm.statisticsBaseLine = true;
      }
    }
    if (Contains(line, "SVMin="))
      if (std::string sv = value("SVMin"); !sv.empty()) rec.RecSatCount = sv;
    if (Contains(line, "Solution="))
      if (std::string solution = value("Solution"); !solution.empty()) rec.RecMode = solution;
  }
  if (tolerance) {
    if (std::string obs = value("Obs"); !obs.empty()) {
      run.norm.toleranceReadings = obs;
      rec.RecReadings = obs;
    }
    if (std::string svs = value("SVs"); !svs.empty()) {
      run.norm.toleranceSatellites = svs;
      rec.RecSatCount = svs;
    }
  }
}

}  // namespace

StringList BlankWords(std::string_view text) {
  StringList words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

bool CharAtIs(std::string_view text, std::size_t n, char c) {
  std::size_t index = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;  // continuation byte of a character
    if (++index == n) return text[i] == c;
  }
  return false;
}

void NormalizeLine(ReportRun& run) {
  run.norm.gridPointLine = false;
  run.norm.statisticsBaseLine = false;
  if (CharCount(run.Line) > 5) {
    UnwrapComment(run);
    OldGnssRecord(run);
    GridPointLine(run);
  }
  SetSourceFlags(run);
  FieldGeniusLine(run);
}

}  // namespace pelmorant
