#include "report/normalization.h"

#include "core/numbers.h"
#include "core/text.h"
#include "report/base_stations.h"
#include "report/environment.h"
#include "report/equipment.h"
#include "report/record_fields.h"
#include "report/run_context.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

// The grid system name once the file's coordinates fit no PL-2000 zone.
constexpr std::string_view kNoGridSystem = "*";

}  // namespace

std::vector<std::string_view> BlankWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

bool CharAtIsSlow(std::string_view text, std::size_t n, char c) {
  std::size_t index = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;  // continuation byte of a character
    if (++index == n) return text[i] == c;
  }
  return false;
}

void LineNormalizer::StartBody() {
  toleranceReadings_.clear();
  toleranceSatellites_.clear();
  gridPointLine_ = false;
  statisticsBaseLine_ = false;
  geoidSeparation_ = kNoValue;
  catalogue_.reset();
}

bool LineNormalizer::LeavesComment(std::string_view line) const {
  // With a program's marker in the file any line may set its flag. Of the
  // comments long enough to be looked at, UnwrapComment rewrites a wrapped
  // record ("--GS,") and a date ("--DT").
  const TextMarkers& markers = ctx_.markers;
  if (markers.fieldGenius || markers.surveyPro4 || markers.conversion) return false;
  return StartsWith(line, "--") && HasMoreCharsThan(line, 5) && !CharAtIs(line, 5, ',') &&
         !StartsWith(line, "--DT");
}

void LineNormalizer::PassOver() {
  gridPointLine_ = false;
  statisticsBaseLine_ = false;
}

void LineNormalizer::Normalize() {
  PassOver();
  if (HasMoreCharsThan(ctx_.cursor.Line(), 5)) {
    UnwrapComment();
    OldGnssRecord();
    GridPointLine(ctx_.cursor.Line());
  }
  SetSourceFlags();
  FieldGeniusLine();
}

// A record wrapped in a comment ("--GS,PN1,...") is handled as that record;
// a comment "--DT<date>" is the job date.
void LineNormalizer::UnwrapComment() {
  RecordCursor& cursor = ctx_.cursor;
  if (ctx_.flags.conversion || !StartsWith(cursor.Line(), "--")) return;
  if (CharAtIs(cursor.Line(), 5, ',')) cursor.DropPrefix(2);
  const std::string_view line = cursor.Line();
  if (StartsWith(line, "--DT")) cursor.Replace({"JB,DT", line.substr(4)});
}

// Looks back from a GPS line for the offset it belongs to, passing over
// comment lines only; never further back than the third line of the file.
bool LineNormalizer::FollowsOffset() const {
  const RecordCursor& cursor = ctx_.cursor;
  long long i = cursor.Index() - 1;
  if (i < 2) return false;
  for (;;) {
    const std::string_view line = cursor.Raw(static_cast<std::size_t>(i));
    if (StartsWith(line, "--Offset GPS,") || StartsWith(line, "OF,")) return true;
    if (!StartsWith(line, "--") || i <= 2) return false;
    --i;
  }
}

// The base of a GPS record that a G1 vector follows: the rover position minus
// the vector, as a BP line.
bool LineNormalizer::SynthesizedBaseLine(std::string_view vectorLine) {
  record_.ParseRecordFields(ctx_.cursor.Line());
  const CurrentRecord& rec = record_.rec;
  const double lat = ParsePackedDegrees(rec.RecLat);
  const double lon = ParsePackedDegrees(rec.RecLon);
  const double height = ParseNumber(rec.RecHeight);
  const auto component = [&](std::string_view code) {
    return ParseNumber(ctx_.fields(vectorLine, code));
  };
  const double dx = component("DX"), dy = component("DY"), dz = component("DZ");
  if (!IsUsablePosition(lat, lon, height) || !InSurveyRange(dx) || !InSurveyRange(dy) ||
      !InSurveyRange(dz)) {
    // Values no survey gives: no base worked out from them.
    ctx_.Cols().CountLeftOut();
    return false;
  }
  const Cartesian rover = ctx_.geo.GeodeticToCartesian(lat, lon, height);
  const Geodetic base = ctx_.geo.CartesianToGeodetic(rover.x - dx, rover.y - dy, rover.z - dz);
  ctx_.cursor.Replace({"BP,PN", ctx_.fields(vectorLine, "BP"), ",LA", DegToPackedDms(base.latDeg),
                       ",LN", DegToPackedDms(base.lonDeg), ",EL", Fixed(base.heightM, 4)});
  return true;
}

// "GPS," is the older name of EP. When a G1 base vector follows three lines
// further down, the base position is worked out first and the line is
// handled a second time as the EP record.
void LineNormalizer::OldGnssRecord() {
  RecordCursor& cursor = ctx_.cursor;
  const std::string_view line = cursor.Line();
  if (!StartsWith(line, "GPS,")) return;
  cursor.Replace({"EP", line.substr(3)});
  if (cursor.Reprocessing()) {
    cursor.ClearReprocess();
    return;
  }
  const long long count = static_cast<long long>(cursor.Count());
  if (cursor.Index() > count - 5) return;
  const std::string_view vectorLine = cursor.Raw(static_cast<std::size_t>(cursor.Index() + 3));
  if (!StartsWith(vectorLine, "G1,BP")) return;
  // Vectors of test versions of the field software are not trusted.
  if (Contains(ToUpperAscii(equipment_.SoftwareName()), "BETA")) return;
  if (FollowsOffset()) return;
  if (SynthesizedBaseLine(vectorLine)) cursor.RequestReprocess();
}

// The grid system of the file, recognised from the first grid point: only
// the PL-2000 zones are taken; anything else stops grid points for the run.
void LineNormalizer::RecogniseGridSystem(double northing, double easting) {
  if (!catalogue_) {
    const ReportEnvironment& env = ctx_.environment;
    catalogue_.emplace(env.CatalogueFolders(),
                       [&env](const std::string& message) { env.Notify(message); });
  }
  std::string name = catalogue_->FindSystemByExtent(northing, easting);
  if (!Contains(name, "2000") || !ctx_.geo.SetSourceSystem(name)) name.clear();
  ctx_.points.gridSystemName = name.empty() ? std::string(kNoGridSystem) : std::move(name);
}

// "#name x y h": a grid point with its height above the geoid. It becomes a
// GS record with the geographic position and the ellipsoidal height worked
// out from the grid and the geoid separation of the last GNSS point. The
// point was not measured here, so it gets no mode, time, errors, readings,
// satellites or PDOP.
void LineNormalizer::GridPointLine(std::string_view line) {
  std::string& system = ctx_.points.gridSystemName;
  if (!StartsWith(line, "#") || system == kNoGridSystem || !HasValue(geoidSeparation_)) return;
  const std::vector<std::string_view> words = BlankWords(line);
  if (words.size() != 4) return;
  const std::string_view name = words[0].substr(1);
  const double x = ParseNumber(words[1]);
  const double y = ParseNumber(words[2]);
  const double h = ParseNumber(words[3]);
  if (!InSurveyRange(x) || !InSurveyRange(y) || !InSurveyRange(h)) {
    ctx_.Cols().CountLeftOut();
    return;
  }
  if (system.empty()) RecogniseGridSystem(x, y);
  if (system == kNoGridSystem) return;

  const LatLon position = ctx_.geo.GridToGeodetic(x, y);
  CurrentRecord& rec = record_.rec;
  rec.Clear();
  rec.RecLat = DegToPackedDms(position.latDeg);
  rec.RecLon = DegToPackedDms(position.lonDeg);
  rec.RecHeight.assign(Fixed(h + geoidSeparation_, 3));
  ctx_.cursor.Replace({"GS,PN", name, ",N ", Fixed(x, 3), ",E ", Fixed(y, 3), ",EL", Fixed(h, 3)});
  gridPointLine_ = true;
}

// Markers of the program that wrote the file.
void LineNormalizer::SetSourceFlags() {
  const std::string_view line = ctx_.cursor.Line();
  const TextMarkers& markers = ctx_.markers;
  SourceFlags& flags = ctx_.flags;
  if (markers.fieldGenius && !flags.fieldGenius && Contains(line, "FieldGenius"))
    flags.fieldGenius = true;
  if (markers.surveyPro4 && !flags.surveyPro4 && Contains(line, "wersja programu: 4."))
    flags.surveyPro4 = true;
  if (markers.conversion && !flags.conversion && Contains(line, ".Survey to .Raw "))
    flags.conversion = true;
}

// FieldGenius writes the statistics of a shot and the tolerances of the job
// as free text with key=value pairs; a change of reference station in the
// statistics becomes a BP record.
void LineNormalizer::FieldGeniusLine() {
  if (!ctx_.flags.fieldGenius) return;
  const std::string line(ctx_.cursor.Line());
  const bool statistics = Contains(line, " Statistics");
  const bool tolerance = Contains(line, " Tolerance: ");
  if (!statistics && !tolerance) return;
  std::string pairs = ReplacedAll(line, ",", ";");
  ReplaceAll(pairs, " ", ";");
  const auto value = [&](std::string_view key) { return GetParamValue(pairs, key); };
  CurrentRecord& rec = record_.rec;

  if (statistics) {
    if (Contains(line, " Obs="))
      if (std::string obs = value("Obs"); !obs.empty()) rec.RecReadings = obs;
    if (Contains(line, "RefLat=")) {
      const std::string refId = value("RefID");
      const std::string refLat = value("RefLat");
      if (refId != base_.Name() && ParseNumber(refLat) != 0) {
        ctx_.cursor.Replace({"BP,PN", refId, ",LA", Fixed(ParseDmsText(refLat), 9), ",LN",
                             Fixed(ParseDmsText(value("RefLon")), 9), ",HT", value("RefHgt"), ",",
                             line});
        statisticsBaseLine_ = true;
      }
    }
    if (Contains(line, "SVMin="))
      if (std::string sv = value("SVMin"); !sv.empty()) rec.RecSatCount = sv;
    if (Contains(line, "Solution="))
      if (std::string solution = value("Solution"); !solution.empty()) rec.RecMode = solution;
  }
  if (tolerance) {
    if (std::string obs = value("Obs"); !obs.empty()) {
      toleranceReadings_ = obs;
      rec.RecReadings = obs;
    }
    if (std::string svs = value("SVs"); !svs.empty()) {
      toleranceSatellites_ = svs;
      rec.RecSatCount = svs;
    }
  }
}

}  // namespace pelmorant
