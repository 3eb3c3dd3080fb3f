#include "report/total_station.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "core/numbers.h"
#include "core/text.h"
#include "lang/lang.h"
#include "raw/record.h"
#include "report/equipment.h"
#include "report/run_context.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

// Heights of rod and antenna at or above the marker carry no usable height.
bool IsNoHeightRod(double rodHeight) { return rodHeight >= kNoHeightMarker; }

// Packed degrees DDD.MMSSs...; a text that is no packed angle reads 0, as
// any number that cannot be read.
double PackedDegrees(std::string_view text) {
  try {
    return ParsePackedDegrees(text);
  } catch (const std::runtime_error&) {
    return 0;
  }
}

// Degrees within the survey range as D°MM'SS.s", to a tenth of a second
// (about the 0.00001 grad of a reading in grads), written into `out`
// (kFixedCapacity characters).
std::string_view DmsText(double degrees, char* out) {
  const auto t = static_cast<long long>(std::round(std::fabs(degrees) * 36000));
  const int n = std::snprintf(out, kFixedCapacity, "%s%lld°%02lld'%02lld.%lld\"",
                              degrees < 0 && t > 0 ? "-" : "", t / 36000, t / 600 % 60,
                              t / 10 % 60, t % 10);
  return {out, static_cast<std::size_t>(n)};
}

// A line of the file as the record loop reads it: a record wrapped in a
// comment ("--LS,HI1.500,HR1.800") is that record, except in a converted
// file, whose comments stay comments.
std::string_view AsRecord(std::string_view raw, bool conversion) {
  if (!conversion && raw.size() > 5 && raw[0] == '-' && raw[1] == '-' && raw[4] == ',')
    return raw.substr(2);
  return raw;
}

// A line of fewer than four characters is not a record.
bool TooShort(std::string_view line) { return !HasMoreCharsThan(line, 3); }

bool IsObservation(std::uint32_t key) {
  switch (key) {
    case RecordKey("BK"):
    case RecordKey("SS"):
    case RecordKey("BD"):
    case RecordKey("BR"):
    case RecordKey("FD"):
    case RecordKey("FR"): return true;
    default: return false;
  }
}

}  // namespace

void TotalStation::StartBody() {
  s_ = Station{};
  mode_ = Mode{};
  stated_ = Mode{};
  setPoints_.clear();
}

double TotalStation::AngleRad(std::string_view text) const {
  const double value = mode_.fullCircle == 360 ? PackedDegrees(text) : ParseNumber(text);
  return value * 2 * std::numbers::pi / mode_.fullCircle;
}

void TotalStation::AngleCell(ReportWriter& out, std::string_view text) const {
  if (mode_.fullCircle != 360 || text.empty()) {
    ctx_.Cols().NumberCell(out, text, 5, 13);
    return;
  }
  const double degrees = PackedDegrees(text);
  if (!InSurveyRange(degrees)) {
    ctx_.Cols().CountLeftOut();
    out.Cell({}, 13);
    return;
  }
  char buffer[kFixedCapacity];
  out.Cell(DmsText(degrees, buffer), 13);
}

// The columns common to the backsight and side-shot tables.
void TotalStation::ObservationHeader(bool oriented, bool faceColumn) {
  ReportWriter& out = ctx_.Out();
  out.Cell(Msg("msgNr", "Nr"), 13);
  if (oriented) ctx_.Cols().HeaderXYH(out);
  if (faceColumn) out.Cell(Msg("msgTSFace", "Poł."), 5);
  out.Cell(Msg("msgTSHA", "Kąt poziomy"), 13);
  out.Cell(Msg("msgTSVA", "Kąt pionowy"), 13);
  out.Cell(Msg("msgTSSD", "Odl. skośna"), 13);
  out.Cell(Msg("msgTSI", "H.tycz"), 8);
}

// MO: AU the angle unit (0 degrees as DDD.MMSS, 1 grads), UN the length
// unit (0 foot, 1 metre, 2 US survey foot), AD the azimuth direction (0
// north), SF the scale factor. A field that is missing or holds another
// value leaves what was in force.
void TotalStation::OnMode() {
  const FieldReader::Record field(ctx_.fields, ctx_.cursor.Line());
  long long value = 0;
  if (TryParseInt(field("AU"), value)) {
    if (value == 0) mode_.fullCircle = 360;
    if (value == 1) mode_.fullCircle = 400;
  }
  if (TryParseInt(field("UN"), value)) {
    if (value == 0) mode_.length = LengthUnit::kFoot;
    if (value == 1) mode_.length = LengthUnit::kMetre;
    if (value == 2) mode_.length = LengthUnit::kUsSurveyFoot;
  }
  if (const std::string_view ad = field("AD"); !ad.empty())
    mode_.azimuthDirection.assign(ParseNumber(ad) == 0 ? std::string_view() : ad);
  if (const std::string_view sf = field("SF"); !sf.empty())
    mode_.scaleFactor.assign(ParseNumber(sf) == 1 ? std::string_view() : sf);
}

void TotalStation::StateMode() {
  ReportWriter& out = ctx_.Out();
  if (mode_.length != stated_.length) {
    std::string unit;
    switch (mode_.length) {
      case LengthUnit::kMetre: unit = Msg("msgTSMetre", "metr"); break;
      case LengthUnit::kFoot: unit = Msg("msgTSFoot", "stopa (0,3048 m)"); break;
      case LengthUnit::kUsSurveyFoot:
        unit = Msg("msgTSUsFoot", "stopa amerykańska (US survey foot, 1200/3937 m)");
        break;
    }
    out.Item(Msg("msgTSUnit", "Jednostka długości i współrzędnych"), unit);
    stated_.length = mode_.length;
  }
  if (mode_.azimuthDirection != stated_.azimuthDirection) {
    const std::string& ad = mode_.azimuthDirection;
    std::string direction = ad.empty()                 ? Msg("msgTSNorth", "północ")
                            : ParseNumber(ad) == 1 ? Msg("msgTSSouth", "południe")
                                                   : "AD" + ad;
    out.Item(Msg("msgTSAzRef", "Kierunek zerowy azymutów"), direction);
    stated_.azimuthDirection = ad;
  }
  if (mode_.scaleFactor != stated_.scaleFactor) {
    out.Item(Msg("msgTSScale", "Współczynnik skali (nieuwzględniony w obliczeniach)"),
             mode_.scaleFactor.empty() ? std::string_view("1") : mode_.scaleFactor);
    stated_.scaleFactor = mode_.scaleFactor;
  }
}

void TotalStation::OnInstrumentHeights() {
  const std::string_view line = ctx_.cursor.Line();
  s_.instrumentHeight.assign(ctx_.fields(line, "HI"));
  s_.rodHeightText.assign(ctx_.fields(line, "HR"));
  s_.rodHeight = ParseNumber(s_.rodHeightText);
}

// Field programs write the heights of a setup right after its OC record
// (OC, LS, BK): an LS record between the setup and its first observation
// belongs to the setup. One before the OC record is the height known then.
std::string_view TotalStation::SetupInstrumentHeight() const {
  const RecordCursor& cursor = ctx_.cursor;
  std::string_view height = s_.instrumentHeight;
  for (auto i = static_cast<std::size_t>(cursor.Index()) + 1; i < cursor.Count(); ++i) {
    const std::string_view line = AsRecord(cursor.Raw(i), ctx_.flags.conversion);
    if (TooShort(line)) continue;
    const std::uint32_t key = RecordKey(RecordCodeView(line));
    if (key == RecordKey("OC") || IsObservation(key)) break;
    if (key == RecordKey("LS"))
      if (const std::string_view hi = ctx_.fields(line, "HI"); !hi.empty()) height = hi;
  }
  return height;
}

void TotalStation::OnStationSetup() {
  const FieldReader::Record field(ctx_.fields, ctx_.cursor.Line());
  const std::string_view name = field("OP"), north = field("N "), east = field("E "),
                         elevation = field("EL");
  const std::string_view instrumentHeight = SetupInstrumentHeight();
  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();

  ctx_.layout.EndSection();
  out.Title(Msg("msgRpTS", "Stanowisko tachimetryczne"));
  out.TableStart();
  out.RowStart();
  out.Cell(Msg("msgNr", "Nr"), 13);
  cols.HeaderXYH(out);
  out.Cell(Msg("msgTSH", "Wys. instrumentu"), 0);
  out.RowEnd();
  out.RowStart();
  out.Cell(name, 13);
  cols.CellsXYH(out, north, east, elevation);
  ctx_.Cols().NumberCell(out, instrumentHeight, cols.DecimalsH(), 0);
  out.RowEnd();
  out.TableEnd();
  StateMode();

  ctx_.outline.AddStation(name, north, east);
  const double x = ParseNumber(north), y = ParseNumber(east);
  // Readings of a point at another station are other measurements of it.
  if (name != s_.name || x != s_.x || y != s_.y) {
    setPoints_.clear();
    s_.name.assign(name);
  }
  s_.x = x;
  s_.y = y;
  s_.height = ParseNumber(elevation) + ParseNumber(instrumentHeight);
  s_.oriented = false;
}

void TotalStation::OnBacksight() {
  const RecordCursor& cursor = ctx_.cursor;
  const std::string_view line = cursor.Line();
  const std::string name(ctx_.fields(line, "BP"));
  const std::string_view circle = ctx_.fields(line, "BC");

  // The backsight observation is the record after the BK line. Angle sets
  // put comments and the heights of the first set (LS) between them: past
  // those the observation is the first backsight reading (BD), measured
  // with the rod of the last LS record passed.
  std::string_view zenith, slope;
  std::string_view rodText = s_.rodHeightText;
  std::string_view passedRod = rodText;
  for (auto i = static_cast<std::size_t>(cursor.Index()) + 1; i < cursor.Count(); ++i) {
    const std::string_view raw = cursor.Raw(i);
    const std::string_view record = AsRecord(raw, ctx_.flags.conversion);
    if (TooShort(record)) continue;
    const std::uint32_t key = RecordKey(RecordCodeView(record));
    if (key == RecordKey("--")) continue;
    if (key == RecordKey("LS")) {
      if (!ctx_.fields(record, "HI").empty()) passedRod = ctx_.fields(record, "HR");
      continue;
    }
    if (i == static_cast<std::size_t>(cursor.Index()) + 1) {
      zenith = ctx_.fields(raw, "ZE");
      slope = ctx_.fields(raw, "SD");
    } else if (key == RecordKey("BD")) {
      zenith = ctx_.fields(record, "ZE");
      slope = ctx_.fields(record, "SD");
      rodText = passedRod;
    }
    break;
  }
  const double rodHeight = ParseNumber(rodText);

  std::string code;
  double xB = kNoValue, yB = kNoValue, hB = kNoValue;
  const bool known = !circle.empty() && ctx_.points.known.FindPoint(name, code, xB, yB, hB) &&
                     HasValue(xB) && HasValue(yB);
  // A backsight point on the station itself gives no direction.
  const double distance = known ? Distance2D(s_.x, s_.y, xB, yB) : 0;
  double distanceDev = 0, heightDev = 0;
  if (known && distance > 0) {
    s_.orientationRad = ArcTan2(yB - s_.y, xB - s_.x) - AngleRad(circle);
    const PlaneVector shot = PolarToRect(ParseNumber(slope), AngleRad(zenith));
    // A reverse-face zenith angle gives the horizontal distance negative.
    const double horizontal = std::fabs(shot.y), vertical = shot.x;
    distanceDev = horizontal - distance;
    heightDev = (vertical - rodHeight) - (hB - s_.height);
    s_.oriented = true;
  }
  const bool oriented = known && distance > 0;
  ctx_.outline.SetBacksight(name, known ? xB : kNoValue, known ? yB : kNoValue);

  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();
  ctx_.layout.EndSection();
  out.Title(Msg("msgRpBK", "Nawiązanie tachimetryczne"));
  out.TableStart();
  out.RowStart();
  ObservationHeader(oriented, false);
  if (oriented) {
    out.Cell(Msg("msgHdev", "o.poz."), 7);
    out.Cell(Msg("msgVdev", "o.pion."), 0);
  }
  out.RowEnd();

  const int dxy = cols.DecimalsXY(), dh = cols.DecimalsH();
  out.RowStart();
  out.Cell(name, 13);
  if (oriented) cols.ValuesXYH(out, xB, yB, hB, " ");
  AngleCell(out, circle);
  AngleCell(out, zenith);
  ctx_.Cols().NumberCell(out, slope, dxy, dxy + 10);
  ctx_.Cols().NumberCell(out, rodText, 3, 8);
  if (oriented) {
    // Without a measured shot there is nothing to compare; without a known
    // height of the point or of the rod, no height to compare.
    const bool measured = !slope.empty();
    const bool heights = measured && HasValue(hB) && !IsNoHeightRod(rodHeight);
    if (measured)
      out.Cell(Fixed(distanceDev, dxy), -7);
    else
      out.Cell({}, -7);
    if (heights)
      out.Cell(Fixed(heightDev, dh), -7);
    else
      out.Cell({}, -7);
  }
  out.RowEnd();
  out.TableEnd();
  // The backsight is a section of its own: the next output starts anew.
  ctx_.layout.SetOpenTable(kNoTable);
}

void TotalStation::Shot(Face face) {
  const FieldReader::Record field(ctx_.fields, ctx_.cursor.Line());
  const std::string_view name = field("FP"), code = field("--"), circle = field("AR"),
                         zenith = field("ZE"), slope = field("SD");
  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();
  const int dxy = cols.DecimalsXY();

  // The readings of angle sets are listed with their face; side shots among
  // and after them join that table. Side shots never continue another
  // section's table (a GNSS table opened between two shots, for instance).
  const bool setReading = face != Face::kNone;
  const bool faceColumn = setReading || ctx_.layout.OpenTable() == kSetObservationTable;
  if (ctx_.layout.BeginTable(faceColumn ? kSetObservationTable : kObservationTable, "msgRpSS",
                             "Pomiary tachimetryczne")) {
    out.RowStart();
    ObservationHeader(s_.oriented, faceColumn);
    if (ctx_.options.CheckBoxCode) out.Cell(Msg("msgCode", "Kod"), 0);
    out.RowEnd();
  }

  const bool noHeight = IsNoHeightRod(s_.rodHeight);
  equipment_.SetNoHeight(noHeight);

  out.RowStart();
  out.Cell(name, 13);
  double x = 0, y = 0, h = kNoValue;
  if (s_.oriented) {
    // A reverse-face reading (the circle turned by half a circle, the
    // zenith angle beyond it) gives the same point: its horizontal distance
    // comes out negative along the opposite direction.
    const PlaneVector shot = PolarToRect(ParseNumber(slope), AngleRad(zenith));
    const double horizontal = shot.y, vertical = shot.x;
    const PlaneVector d = PolarToRect(horizontal, AngleRad(circle) + s_.orientationRad);
    x = s_.x + d.x;
    y = s_.y + d.y;
    if (!noHeight) h = s_.height + vertical - s_.rodHeight;
    cols.ValuesXYH(out, x, y, h, " ");
  }
  if (faceColumn) {
    out.Cell(face == Face::kDirect    ? std::string_view("I")
             : face == Face::kReverse ? std::string_view("II")
                                      : std::string_view(),
             5);
  }
  AngleCell(out, circle);
  AngleCell(out, zenith);
  ctx_.Cols().NumberCell(out, slope, dxy, dxy + 10);
  if (noHeight)
    out.Cell(" ", 8);
  else
    ctx_.Cols().NumberCell(out, s_.rodHeightText, 3, 8);
  if (ctx_.options.CheckBoxCode) out.Cell(code, 0);
  out.RowEnd();

  if (s_.oriented) AddMeasured(name, code, x, y, h, setReading);
}

// A point observed in angle sets at a station is one measured point, the
// mean of its readings there, side shots of it at that station included.
// Other side shots are measured points of their own.
void TotalStation::AddMeasured(std::string_view name, std::string_view code, double x, double y,
                               double h, bool setReading) {
  std::vector<MeasuredPoint>& measured = ctx_.points.measured;
  SetPoint* set = nullptr;
  for (SetPoint& p : setPoints_) {
    if (p.name == name) {
      set = &p;
      break;
    }
  }
  if (!set && setReading) {
    set = &setPoints_.emplace_back();
    set->name.assign(name);
  }
  if (!set || set->readings == 0) {
    if (set) set->measuredIndex = measured.size();
    MeasuredPoint& point = measured.emplace_back();
    point.name = ctx_.points.texts.Keep(name);
    point.code = ctx_.points.texts.Keep(code);
    point.x = x;
    point.y = y;
    point.h = h;
    ctx_.outline.AddShot(name, x, y);
    if (!set) return;
  }
  ++set->readings;
  set->sumX += x;
  set->sumY += y;
  if (HasValue(h)) {
    ++set->heights;
    set->sumH += h;
  }
  MeasuredPoint& point = measured[set->measuredIndex];
  point.x = set->sumX / set->readings;
  point.y = set->sumY / set->readings;
  point.h = set->heights > 0 ? set->sumH / set->heights : kNoValue;
}

}  // namespace pelmorant
