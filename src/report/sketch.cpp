#include "report/sketch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/numbers.h"
#include "geodesy/ellipsoids.h"
#include "lang/lang.h"
#include "report/report_fonts.h"

namespace pelmorant {
namespace {

constexpr unsigned kNone = SketchLook::kNone;

// In the order of SketchStyle.
constexpr SketchLook kLooks[] = {
    {"sk-g", 0x1d4f91, kNone, 0, 0, false},        // kGnss
    {"sk-s", 0xffffff, 0x222222, 0.6, 0, false},   // kShot
    {"sk-t", 0xffffff, 0x000000, 0.8, 0, false},   // kStation
    {"sk-c", 0xc62828, 0x7f1010, 0.4, 0, false},   // kControl
    {"sk-b", 0x2e7d32, 0x1b4d1e, 0.4, 0, false},   // kBase
    {"sk-sl", kNone, 0x8a8f98, 0.35, 0, false},    // kShotLine
    {"sk-bl", kNone, 0x333333, 0.6, 2.5, false},   // kBacksightLine
    {"sk-f", kNone, 0x000000, 0.8, 0, false},      // kFrame
    {"sk-k", kNone, 0x000000, 0.5, 0, false},      // kTick
    {"sk-x", kNone, 0x9aa0a8, 0.4, 0, false},      // kGridCross
    {"sk-p", 0xffffff, kNone, 0, 0, false},        // kPanel
    {"sk-d", 0x000000, 0x000000, 0.4, 0, false},   // kScaleDark
    {"sk-w", 0xffffff, 0x000000, 0.4, 0, false},   // kScaleLight
    {"sk-n", 0x000000, 0x000000, 0.5, 0, true},    // kNorth
    {"sk-a", 0x2e7d32, kNone, 0, 0, false},        // kFarBase
    {"sk-l", 0x111111, kNone, 0, 0, false},        // kLabel
    {"sk-m", 0x333333, kNone, 0, 0, false},        // kCaption
};
static_assert(std::size(kLooks) == static_cast<std::size_t>(SketchStyle::kCount));

using MarkKind = SketchModel::MarkKind;

// ---- What the sketch shows --------------------------------------------

// The plane tangent to the GRS80 ellipsoid at a point of the work area:
// north and east in metres, from the earth-centred coordinates. Over the
// tens of kilometres to a base station it departs from a national grid only
// by the grid's own rotation and scale, which the fit below takes out, and by
// parts in a million.
class LocalPlane {
 public:
  LocalPlane(double latDeg, double lonDeg)
      : origin_(GeodeticToCartesian(kGrs80, latDeg, lonDeg, 0)),
        sinLat_(std::sin(latDeg * kRad)), cosLat_(std::cos(latDeg * kRad)),
        sinLon_(std::sin(lonDeg * kRad)), cosLon_(std::cos(lonDeg * kRad)) {}
  std::complex<double> Project(double latDeg, double lonDeg) const {
    const Cartesian p = GeodeticToCartesian(kGrs80, latDeg, lonDeg, 0);
    const double dx = p.x - origin_.x, dy = p.y - origin_.y, dz = p.z - origin_.z;
    const double east = -sinLon_ * dx + cosLon_ * dy;
    const double north = -sinLat_ * cosLon_ * dx - sinLat_ * sinLon_ * dy + cosLat_ * dz;
    return {north, east};
  }

 private:
  static constexpr double kRad = std::numbers::pi / 180;
  Cartesian origin_;
  double sinLat_, cosLat_, sinLon_, cosLon_;
};

// Plane positions of the base stations: a similarity (shift, rotation,
// scale) from the tangent plane to the plane coordinates, fitted to the GNSS
// points that have both. One point, or points closer together than a few
// metres, give the shift alone. False when no point has both.
bool PlaceBases(const SurveyOutline& outline, std::vector<std::complex<double>>& placed) {
  std::vector<const OutlineGnssPoint*> both;
  for (const auto& p : outline.gnss)
    if (p.HasPlane() && HasValue(p.latDeg) && HasValue(p.lonDeg)) both.push_back(&p);
  if (both.empty()) return false;
  // Enough points for the fit, taken evenly over the job.
  constexpr std::size_t kFitPoints = 2000;
  const std::size_t step = both.size() / kFitPoints + 1;
  double lat = 0, lon = 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < both.size(); i += step, ++n) {
    lat += both[i]->latDeg;
    lon += both[i]->lonDeg;
  }
  const LocalPlane plane(lat / static_cast<double>(n), lon / static_cast<double>(n));
  std::vector<std::complex<double>> local, grid;
  for (std::size_t i = 0; i < both.size(); i += step) {
    local.push_back(plane.Project(both[i]->latDeg, both[i]->lonDeg));
    grid.emplace_back(both[i]->x, both[i]->y);
  }
  std::complex<double> localMean, gridMean;
  for (std::size_t i = 0; i < local.size(); ++i) {
    localMean += local[i];
    gridMean += grid[i];
  }
  localMean /= static_cast<double>(local.size());
  gridMean /= static_cast<double>(grid.size());
  std::complex<double> cross;
  double spread = 0;
  for (std::size_t i = 0; i < local.size(); ++i) {
    cross += std::conj(local[i] - localMean) * (grid[i] - gridMean);
    spread += std::norm(local[i] - localMean);
  }
  constexpr double kSmallestSpreadM = 5;
  std::complex<double> factor = 1;
  if (spread > kSmallestSpreadM * kSmallestSpreadM * static_cast<double>(local.size()))
    factor = cross / spread;
  for (const auto& base : outline.bases) {
    if (!HasValue(base.latDeg) || !HasValue(base.lonDeg)) {
      placed.emplace_back(kNoValue, kNoValue);
      continue;
    }
    placed.push_back(gridMean + factor * (plane.Project(base.latDeg, base.lonDeg) - localMean));
  }
  return true;
}

bool NamedAsControl(std::string_view name, std::string_view suffix) {
  return !suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix);
}

}  // namespace

const SketchLook& LookOf(SketchStyle style) { return kLooks[static_cast<std::size_t>(style)]; }

SketchModel BuildSketch(const SurveyOutline& outline, std::string_view controlSuffix) {
  SketchModel model;
  const auto mark = [&](MarkKind kind, const OutlinePoint& p) {
    if (!p.HasPlane()) return;
    if (kind != MarkKind::kStation && kind != MarkKind::kBase && NamedAsControl(p.name, controlSuffix))
      kind = MarkKind::kControl;
    model.marks.push_back({kind, p.x, p.y, p.name});
  };
  for (const auto& p : outline.gnss) mark(MarkKind::kGnss, p);
  for (const auto& p : outline.control) mark(MarkKind::kControl, p);
  for (const auto& s : outline.stations) {
    mark(MarkKind::kStation, s);
    if (s.backsight.HasPlane()) {
      mark(MarkKind::kControl, s.backsight);
      if (s.HasPlane())
        model.segments.push_back({SketchStyle::kBacksightLine, s.x, s.y, s.backsight.x, s.backsight.y});
    }
    for (const auto& shot : s.shots) {
      mark(MarkKind::kShot, shot);
      if (s.HasPlane() && shot.HasPlane())
        model.segments.push_back({SketchStyle::kShotLine, s.x, s.y, shot.x, shot.y});
    }
  }
  if (model.marks.empty()) return model;

  // The same point met again (a station set up again, a backsight used
  // twice) is drawn once.
  std::sort(model.marks.begin(), model.marks.end(), [](const auto& a, const auto& b) {
    return a.kind != b.kind ? a.kind < b.kind : a.name < b.name;
  });
  model.marks.erase(std::unique(model.marks.begin(), model.marks.end(),
                                [](const auto& a, const auto& b) {
                                  return a.kind == b.kind && a.name == b.name &&
                                         std::hypot(a.x - b.x, a.y - b.y) < 0.01;
                                }),
                    model.marks.end());

  double xMin = model.marks[0].x, xMax = xMin, yMin = model.marks[0].y, yMax = yMin;
  for (const auto& m : model.marks) {
    xMin = std::min(xMin, m.x), xMax = std::max(xMax, m.x);
    yMin = std::min(yMin, m.y), yMax = std::max(yMax, m.y);
  }
  std::vector<std::complex<double>> bases;
  if (outline.bases.empty() || !PlaceBases(outline, bases)) return model;

  // A base within half the work area's size of it is drawn in the work
  // area; one further away is an arrow at the frame.
  constexpr double kSmallestAreaM = 20;
  const double size = std::max({xMax - xMin, yMax - yMin, kSmallestAreaM});
  const double cx = (xMin + xMax) / 2, cy = (yMin + yMax) / 2;
  for (std::size_t i = 0; i < bases.size(); ++i) {
    const double bx = bases[i].real(), by = bases[i].imag();
    if (!HasValue(bx)) continue;
    const OutlineBase& base = outline.bases[i];
    if (bx > xMin - size / 2 && bx < xMax + size / 2 && by > yMin - size / 2 && by < yMax + size / 2) {
      if (std::none_of(model.marks.begin(), model.marks.end(), [&](const auto& m) {
            return m.kind == MarkKind::kBase && m.name == base.name;
          }))
        model.marks.push_back({MarkKind::kBase, bx, by, base.name});
      continue;
    }
    // Bases in one direction (within 3 degrees) share the arrow of the
    // nearest of them.
    const double distance = std::hypot(bx - cx, by - cy);
    const double direction = std::atan2(by - cy, bx - cx);
    constexpr double kSameDirectionRad = 3 * std::numbers::pi / 180;
    auto same = std::find_if(model.farBases.begin(), model.farBases.end(), [&](const auto& f) {
      const double d = std::remainder(std::atan2(f.y - cy, f.x - cx) - direction, 2 * std::numbers::pi);
      return std::fabs(d) < kSameDirectionRad;
    });
    if (same == model.farBases.end()) {
      model.farBases.push_back({base.name, bx, by, distance, 0});
    } else if (same->name != base.name) {
      ++same->others;
      if (distance < same->distanceM) {
        same->name = base.name;
        same->x = bx, same->y = by, same->distanceM = distance;
      }
    }
  }
  return model;
}

SketchTexts SketchTexts::FromMessages() {
  SketchTexts t;
  t.gnss = Msg("msgSketchGnss", "punkt GNSS");
  t.shot = Msg("msgSketchShot", "pikieta tachimetryczna");
  t.station = Msg("msgSketchStation", "stanowisko");
  t.control = Msg("msgSketchControl", "punkt osnowy, kontrolny");
  t.base = Msg("msgSketchBase", "stacja bazowa");
  t.farBase = Msg("msgSketchFarBase", "stacja bazowa poza szkicem");
  t.scale = Msg("msgSketchScale", "Skala 1:%s");
  t.north = Msg("msgSketchNorth", "N");
  t.title = Msg("msgSketch", "Szkic pomiarowy");
  return t;
}

namespace {

// ---- Drawing ----------------------------------------------------------

constexpr double kLabelSize = 6.5;    // point names, points
constexpr double kCaptionSize = 6.0;  // coordinates, legend, scale
constexpr double kPtPerMm = 72 / 25.4;

struct Box {
  double x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};

// What is drawn where, so that a label goes where nothing is: boxes in the
// cells of a grid over the frame.
class Occupancy {
 public:
  explicit Occupancy(const Box& area) : area_(area) {
    columns_ = static_cast<std::size_t>((area.x1 - area.x0) / kCell) + 1;
    rows_ = static_cast<std::size_t>((area.y1 - area.y0) / kCell) + 1;
    cells_.resize(columns_ * rows_);
  }
  void Add(const Box& box) {
    const auto index = static_cast<std::uint32_t>(boxes_.size());
    boxes_.push_back(box);
    ForCells(box, [&](std::vector<std::uint32_t>& cell) {
      cell.push_back(index);
      return true;
    });
  }
  bool Free(const Box& box) const {
    bool free = true;
    ForCells(box, [&](const std::vector<std::uint32_t>& cell) {
      for (const std::uint32_t i : cell)
        if (boxes_[i].Overlaps(box)) return free = false;
      return true;
    });
    return free;
  }
  // How many boxes touch the cell of `p`: a crowded cell takes no label.
  std::size_t Crowd(PagePoint p) const { return cells_[CellOf(p.x, p.y)].size(); }

 private:
  static constexpr double kCell = 16;
  std::size_t Column(double x) const {
    return static_cast<std::size_t>(std::clamp((x - area_.x0) / kCell, 0.0, double(columns_ - 1)));
  }
  std::size_t Row(double y) const {
    return static_cast<std::size_t>(std::clamp((y - area_.y0) / kCell, 0.0, double(rows_ - 1)));
  }
  std::size_t CellOf(double x, double y) const { return Row(y) * columns_ + Column(x); }
  template <typename Cells, typename F>
  static void Visit(Cells& cells, std::size_t c0, std::size_t c1, std::size_t r0, std::size_t r1,
                    std::size_t columns, F&& f) {
    for (std::size_t r = r0; r <= r1; ++r)
      for (std::size_t c = c0; c <= c1; ++c)
        if (!f(cells[r * columns + c])) return;
  }
  template <typename F>
  void ForCells(const Box& b, F&& f) {
    Visit(cells_, Column(b.x0), Column(b.x1), Row(b.y0), Row(b.y1), columns_, f);
  }
  template <typename F>
  void ForCells(const Box& b, F&& f) const {
    Visit(cells_, Column(b.x0), Column(b.x1), Row(b.y0), Row(b.y1), columns_, f);
  }

  Box area_;
  std::size_t columns_, rows_;
  std::vector<Box> boxes_;
  std::vector<std::vector<std::uint32_t>> cells_;
};

// The smallest of 1, 2, 2.5 and 5 times a power of ten that is at least
// `value`; without 2.5 when `quarter` is false.
double NiceAtLeast(double value, bool quarter = false) {
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  for (const double step : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (step == 2.5 && !quarter) continue;
    if (step * power >= value * (1 - 1e-9)) return step * power;
  }
  return 10 * power;
}

std::string NumberText(double value, int decimals) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                 decimals).ptr;
  return std::string(buffer, end);
}

// A distance in metres or, from a kilometre, in kilometres.
std::string DistanceText(double metres) {
  if (metres < 1000) return NumberText(std::round(metres), 0) + " m";
  return NumberText(metres / 1000, metres < 100000 ? 1 : 0) + " km";
}

SketchStyle StyleOf(MarkKind kind) {
  switch (kind) {
    case MarkKind::kShot: return SketchStyle::kShot;
    case MarkKind::kGnss: return SketchStyle::kGnss;
    case MarkKind::kStation: return SketchStyle::kStation;
    case MarkKind::kControl: return SketchStyle::kControl;
    case MarkKind::kBase: return SketchStyle::kBase;
  }
  return SketchStyle::kGnss;
}

// Half the size of a mark's symbol, points.
double RadiusOf(MarkKind kind) {
  switch (kind) {
    case MarkKind::kShot: return 1.4;
    case MarkKind::kGnss: return 1.7;
    case MarkKind::kStation: return 2.8;
    case MarkKind::kControl: return 3.2;
    case MarkKind::kBase: return 3.2;
  }
  return 2;
}

void DrawSymbol(SketchCanvas& canvas, MarkKind kind, PagePoint p) {
  const double r = RadiusOf(kind);
  const SketchStyle style = StyleOf(kind);
  switch (kind) {
    case MarkKind::kShot:
    case MarkKind::kGnss: canvas.Circle(p, r, style); break;
    case MarkKind::kStation: {
      const PagePoint square[] = {{p.x - r, p.y - r}, {p.x + r, p.y - r}, {p.x + r, p.y + r},
                                  {p.x - r, p.y + r}};
      canvas.Polygon(square, style);
      canvas.Circle(p, 0.7, SketchStyle::kNorth);
      break;
    }
    case MarkKind::kControl: {
      const PagePoint triangle[] = {{p.x, p.y - r * 1.15}, {p.x + r, p.y + r * 0.6},
                                    {p.x - r, p.y + r * 0.6}};
      canvas.Polygon(triangle, style);
      break;
    }
    case MarkKind::kBase: {
      const PagePoint diamond[] = {{p.x, p.y - r * 1.2}, {p.x + r, p.y}, {p.x, p.y + r * 1.2},
                                   {p.x - r, p.y}};
      canvas.Polygon(diamond, style);
      break;
    }
  }
}

// The layout of one drawing: the frame, the map scale and the placement of
// plane coordinates on the page.
class SketchLayout {
 public:
  SketchLayout(const SketchModel& model, const SketchTexts& texts, const TextMeasure& measure,
               SketchCanvas& canvas, double width, double height)
      : model_(model), texts_(texts), measure_(measure), canvas_(canvas),
        height_(height), frame_{kSide, kTop, width - kSide, height - kBottom}, occupied_(frame_) {}

  void Draw() {
    FitScale();
    DrawGrid();
    for (const auto& s : model_.segments) {
      if (s.style == SketchStyle::kShotLine) canvas_.Line(At(s.x1, s.y1), At(s.x2, s.y2), s.style);
    }
    for (const auto& s : model_.segments) {
      if (s.style != SketchStyle::kShotLine) canvas_.Line(At(s.x1, s.y1), At(s.x2, s.y2), s.style);
    }
    const std::vector<std::size_t> shown = DrawMarks();
    DrawFarBases();
    DrawNorthArrow();
    DrawScaleBar();
    PlaceLabels(shown);
    DrawLegend();
    canvas_.Polygon(std::array<PagePoint, 4>{PagePoint{frame_.x0, frame_.y0}, {frame_.x1, frame_.y0},
                                             {frame_.x1, frame_.y1}, {frame_.x0, frame_.y1}},
                    SketchStyle::kFrame);
  }

 private:
  // Room outside the frame: the x values on the left, the y values and the
  // legend below.
  static constexpr double kSide = 14, kTop = 4, kBottom = 30;
  // Room kept free inside the frame around the points, for their labels.
  static constexpr double kPad = 26;
  // More ticks than a frame can hold (they stand at least 90 pt apart).
  static constexpr double kMostTicks = 100;

  PagePoint At(double x, double y) const {
    return {centre_.x + (y - groundY_) * scale_, centre_.y - (x - groundX_) * scale_};
  }

  void FitScale() {
    double xMin = model_.marks[0].x, xMax = xMin, yMin = model_.marks[0].y, yMax = yMin;
    for (const auto& m : model_.marks) {
      xMin = std::min(xMin, m.x), xMax = std::max(xMax, m.x);
      yMin = std::min(yMin, m.y), yMax = std::max(yMax, m.y);
    }
    constexpr double kSmallestSpanM = 10;
    const double spanX = std::max(xMax - xMin, kSmallestSpanM);
    const double spanY = std::max(yMax - yMin, kSmallestSpanM);
    const double room = std::max(std::min((frame_.x1 - frame_.x0 - 2 * kPad) / spanY,
                                          (frame_.y1 - frame_.y0 - 2 * kPad) / spanX),
                                 1e-9);
    // The map scale 1:denominator, rounded up to one of the usual ones.
    denominator_ = NiceAtLeast(1000 / (room / kPtPerMm), true);
    scale_ = 1000 / denominator_ * kPtPerMm;
    groundX_ = (xMin + xMax) / 2;
    groundY_ = (yMin + yMax) / 2;
    centre_ = {(frame_.x0 + frame_.x1) / 2, (frame_.y0 + frame_.y1) / 2};
  }

  // Ticks with their plane coordinates on the frame and crosses where they
  // meet inside.
  void DrawGrid() {
    const double left = groundY_ - (centre_.x - frame_.x0) / scale_;
    const double right = groundY_ + (frame_.x1 - centre_.x) / scale_;
    const double bottom = groundX_ - (frame_.y1 - centre_.y) / scale_;
    const double top = groundX_ + (centre_.y - frame_.y0) / scale_;
    // Ticks far enough apart for their values.
    const double widest = measure_.Width(NumberText(std::max(std::fabs(top), std::fabs(right)), 0) + "0",
                                         kCaptionSize, false);
    const double step = NiceAtLeast(std::max(90.0, widest + 12) / scale_);
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
    constexpr double kTick = 5, kCross = 3, kClear = 8;
    // The axes' names: x (north) up the left side, y (east) along the foot.
    canvas_.Text({frame_.x0 - 7, frame_.y0 + 7}, "x", kCaptionSize + 1, SketchStyle::kNorth,
                 TextAnchor::kMiddle);
    canvas_.Text({frame_.x1 + 7, frame_.y1 + 8}, "y", kCaptionSize + 1, SketchStyle::kNorth,
                 TextAnchor::kMiddle);
    // The ticks by their number, so that no rounding can keep a loop going.
    const auto ticks = [step](double from, double to) {
      const double first = std::ceil(from / step), last = std::floor(to / step);
      const double count = last - first + 1;
      return std::pair{first, count >= 1 && count <= kMostTicks ? static_cast<int>(count) : 0};
    };
    const auto [firstY, countY] = ticks(left, right);
    const auto [firstX, countX] = ticks(bottom, top);
    for (int i = 0; i < countY; ++i) {
      const double y = (firstY + i) * step;
      const double px = At(0, y).x;
      canvas_.Line({px, frame_.y0}, {px, frame_.y0 + kTick}, SketchStyle::kTick);
      canvas_.Line({px, frame_.y1}, {px, frame_.y1 - kTick}, SketchStyle::kTick);
      canvas_.Text({px, frame_.y1 + 8}, NumberText(y, decimals), kCaptionSize, SketchStyle::kCaption,
                   TextAnchor::kMiddle);
    }
    for (int j = 0; j < countX; ++j) {
      const double x = (firstX + j) * step;
      const double py = At(x, 0).y;
      canvas_.Line({frame_.x0, py}, {frame_.x0 + kTick, py}, SketchStyle::kTick);
      canvas_.Line({frame_.x1, py}, {frame_.x1 - kTick, py}, SketchStyle::kTick);
      canvas_.Text({frame_.x0 - 3, py}, NumberText(x, decimals), kCaptionSize, SketchStyle::kCaption,
                   TextAnchor::kMiddle, 90);
      for (int i = 0; i < countY; ++i) {
        const PagePoint p = At(x, (firstY + i) * step);
        if (p.x - frame_.x0 < kClear || frame_.x1 - p.x < kClear || p.y - frame_.y0 < kClear ||
            frame_.y1 - p.y < kClear)
          continue;
        canvas_.Line({p.x - kCross, p.y}, {p.x + kCross, p.y}, SketchStyle::kGridCross);
        canvas_.Line({p.x, p.y - kCross}, {p.x, p.y + kCross}, SketchStyle::kGridCross);
      }
    }
  }

  // A white field `width` by `height` in the first corner of the frame, of
  // those in `corners` (0 top left, 1 top right, 2 bottom left, 3 bottom
  // right), where nothing is drawn yet; its top left corner.
  PagePoint Panel(double width, double height, std::initializer_list<int> corners) {
    constexpr double kInset = 3;
    Box chosen{};
    bool found = false;
    for (const int corner : corners) {
      const double x = corner % 2 ? frame_.x1 - kInset - width : frame_.x0 + kInset;
      const double y = corner / 2 ? frame_.y1 - kInset - height : frame_.y0 + kInset;
      const Box box{x, y, x + width, y + height};
      if (!found) chosen = box;
      if (occupied_.Free(box)) {
        chosen = box;
        break;
      }
      found = true;
    }
    canvas_.Polygon(std::array<PagePoint, 4>{PagePoint{chosen.x0, chosen.y0}, {chosen.x1, chosen.y0},
                                             {chosen.x1, chosen.y1}, {chosen.x0, chosen.y1}},
                    SketchStyle::kPanel);
    occupied_.Add(chosen);
    return {chosen.x0, chosen.y0};
  }

  // Grid north: the x axis of the plane, up the page.
  void DrawNorthArrow() {
    const PagePoint at = Panel(18, 37, {1, 0, 3, 2});
    const double cx = at.x + 9, tip = at.y + 12, foot = tip + 22;
    const PagePoint left[] = {{cx, tip}, {cx, foot - 5}, {cx - 5, foot}};
    const PagePoint right[] = {{cx, tip}, {cx + 5, foot}, {cx, foot - 5}};
    canvas_.Polygon(left, SketchStyle::kNorth);
    canvas_.Polygon(right, SketchStyle::kScaleLight);
    canvas_.Text({cx, tip - 3}, texts_.north, 8, SketchStyle::kNorth, TextAnchor::kMiddle);
  }

  // A bar of four fields, about a fifth of the frame long.
  void DrawScaleBar() {
    const double frameWidth = frame_.x1 - frame_.x0;
    double length = NiceAtLeast(frameWidth / 5 / scale_);
    if (length * scale_ > frameWidth / 3) length /= 2;
    const double barWidth = length * scale_;
    const std::string end = DistanceText(length);
    const double endWidth = measure_.Width(end, kCaptionSize, false);
    const PagePoint at = Panel(barWidth + endWidth / 2 + 10, 18, {2, 3, 0, 1});
    const double x0 = at.x + 5, y0 = at.y + 12;
    for (int i = 0; i < 4; ++i) {
      const double a = x0 + barWidth * i / 4, b = x0 + barWidth * (i + 1) / 4;
      canvas_.Polygon(std::array<PagePoint, 4>{PagePoint{a, y0}, {b, y0}, {b, y0 + 3}, {a, y0 + 3}},
                      i % 2 ? SketchStyle::kScaleLight : SketchStyle::kScaleDark);
    }
    canvas_.Text({x0, y0 - 3}, "0", kCaptionSize, SketchStyle::kCaption, TextAnchor::kMiddle);
    canvas_.Text({x0 + barWidth, y0 - 3}, end, kCaptionSize, SketchStyle::kCaption,
                 TextAnchor::kMiddle);
  }

  // The symbols, the lesser kinds first; of several marks of a kind on the
  // same spot of the page one is drawn. Gives the marks in the order their
  // labels are placed.
  std::vector<std::size_t> DrawMarks() {
    std::unordered_set<std::uint64_t> spots;
    std::vector<std::size_t> drawn;
    drawn.reserve(model_.marks.size());
    for (const MarkKind kind :
         {MarkKind::kShot, MarkKind::kGnss, MarkKind::kBase, MarkKind::kStation, MarkKind::kControl}) {
      for (std::size_t i = 0; i < model_.marks.size(); ++i) {
        const auto& m = model_.marks[i];
        if (m.kind != kind) continue;
        const PagePoint p = At(m.x, m.y);
        // Half a point apart at most is the same spot.
        const auto spot = static_cast<std::uint64_t>(std::lround(p.x * 2)) << 32 ^
                          static_cast<std::uint64_t>(std::lround(p.y * 2)) << 4 ^
                          static_cast<std::uint64_t>(kind);
        drawn.push_back(i);
        if (!spots.insert(spot).second) continue;
        DrawSymbol(canvas_, kind, p);
        const double r = RadiusOf(kind) + 0.5;
        occupied_.Add({p.x - r, p.y - r, p.x + r, p.y + r});
      }
    }
    // Labels of the control points and stations first, then the rest.
    std::stable_sort(drawn.begin(), drawn.end(), [&](std::size_t a, std::size_t b) {
      return model_.marks[a].kind > model_.marks[b].kind;
    });
    return drawn;
  }

  // The arrow to each far base, at the frame in its direction, and its
  // name and distance beside it. Arrows that would crowd one place of the
  // frame are one, for the nearest of their bases.
  void DrawFarBases() {
    struct Arrow {
      PagePoint tip;
      double dx, dy;
      const SketchModel::FarBase* base;
      int others;
    };
    std::vector<const SketchModel::FarBase*> nearestFirst;
    for (const auto& base : model_.farBases) nearestFirst.push_back(&base);
    std::stable_sort(nearestFirst.begin(), nearestFirst.end(),
                     [](const auto* a, const auto* b) { return a->distanceM < b->distanceM; });
    std::vector<Arrow> arrows;
    for (const SketchModel::FarBase* base : nearestFirst) {
      const PagePoint target = At(base->x, base->y);
      double dx = target.x - centre_.x, dy = target.y - centre_.y;
      const double length = std::hypot(dx, dy);
      if (!(length > 0)) continue;
      dx /= length, dy /= length;
      // Where the ray from the centre leaves the frame, a little inside.
      constexpr double kInset = 3;
      const double tx = dx > 0 ? (frame_.x1 - kInset - centre_.x) / dx
                        : dx < 0 ? (frame_.x0 + kInset - centre_.x) / dx
                                 : 1e300;
      const double ty = dy > 0 ? (frame_.y1 - kInset - centre_.y) / dy
                        : dy < 0 ? (frame_.y0 + kInset - centre_.y) / dy
                                 : 1e300;
      const double t = std::min(tx, ty);
      const PagePoint tip{centre_.x + dx * t, centre_.y + dy * t};
      constexpr double kApart = 40;
      const auto near = std::find_if(arrows.begin(), arrows.end(), [&](const Arrow& a) {
        return std::hypot(a.tip.x - tip.x, a.tip.y - tip.y) < kApart;
      });
      if (near != arrows.end())
        near->others += 1 + base->others;
      else
        arrows.push_back({tip, dx, dy, base, base->others});
    }
    constexpr double kHead = 11, kHalfWidth = 4.5, kTail = 26;
    for (const Arrow& a : arrows) {
      const double dx = a.dx, dy = a.dy;
      const PagePoint tip = a.tip;
      const PagePoint back{tip.x - dx * kHead, tip.y - dy * kHead};
      const PagePoint head[] = {tip, {back.x - dy * kHalfWidth, back.y + dx * kHalfWidth},
                                {back.x + dy * kHalfWidth, back.y - dx * kHalfWidth}};
      const PagePoint tail{tip.x - dx * kTail, tip.y - dy * kTail};
      const PagePoint shaft[] = {{back.x - dy * 1.2, back.y + dx * 1.2},
                                 {back.x + dy * 1.2, back.y - dx * 1.2},
                                 {tail.x + dy * 1.2, tail.y - dx * 1.2},
                                 {tail.x - dy * 1.2, tail.y + dx * 1.2}};
      canvas_.Polygon(head, SketchStyle::kFarBase);
      canvas_.Polygon(shaft, SketchStyle::kFarBase);
      for (double s = 0; s <= kTail; s += 4)
        occupied_.Add({tip.x - dx * s - 4.5, tip.y - dy * s - 4.5, tip.x - dx * s + 4.5,
                       tip.y - dy * s + 4.5});
    }
    for (const Arrow& a : arrows) {
      std::string text = a.base->name;
      if (a.others > 0) text += " +" + std::to_string(a.others);
      text += ", " + DistanceText(a.base->distanceM);
      // Beside the tail, on the inner side.
      PlaceLabel({a.tip.x - a.dx * (kTail + 2), a.tip.y - a.dy * (kTail + 2)}, 3, text,
                 SketchStyle::kFarBase);
    }
  }

  // Tries the places around `p` (a symbol `r` points in radius) in turn
  // and writes `text` in the first free one; false when none is.
  bool PlaceLabel(PagePoint p, double r, std::string_view text, SketchStyle style) {
    const double w = measure_.Width(text, kLabelSize, false);
    const double ascent = kLabelSize * 0.76, descent = kLabelSize * 0.24;
    const Box inside{frame_.x0 + 1, frame_.y0 + 1, frame_.x1 - 1, frame_.y1 - 1};
    // Close to the symbol first; a ring further out where another symbol
    // shares its spot.
    for (const double gap : {r + 1.2, r + 5.5}) {
      const double d = gap * 0.75;
      const PagePoint starts[] = {
          {p.x + gap, p.y + (ascent - descent) / 2}, {p.x + d, p.y - d - descent},
          {p.x + d, p.y + d + ascent},               {p.x - gap - w, p.y + (ascent - descent) / 2},
          {p.x - d - w, p.y - d - descent},          {p.x - d - w, p.y + d + ascent},
          {p.x - w / 2, p.y - gap - descent},        {p.x - w / 2, p.y + gap + ascent},
      };
      for (const PagePoint& s : starts) {
        const Box box{s.x - 0.3, s.y - ascent, s.x + w + 0.3, s.y + descent};
        if (!box.Inside(inside) || !occupied_.Free(box)) continue;
        occupied_.Add(box);
        canvas_.Text(s, text, kLabelSize, style, TextAnchor::kStart);
        return true;
      }
    }
    return false;
  }

  void PlaceLabels(const std::vector<std::size_t>& shown) {
    // Where the symbols crowd, no label fits; such a cell is not tried.
    constexpr std::size_t kCrowded = 48;
    // A point of several kinds (a station on a control point) is named once.
    std::unordered_multimap<std::string_view, PagePoint> named;
    for (const std::size_t i : shown) {
      const auto& m = model_.marks[i];
      if (m.name.empty()) continue;
      const PagePoint p = At(m.x, m.y);
      if (occupied_.Crowd(p) > kCrowded) continue;
      const auto [first, last] = named.equal_range(m.name);
      if (std::any_of(first, last, [&](const auto& n) {
            return std::hypot(n.second.x - p.x, n.second.y - p.y) < 2;
          }))
        continue;
      named.emplace(m.name, p);
      PlaceLabel(p, RadiusOf(m.kind), m.name, SketchStyle::kLabel);
    }
  }

  // The symbols of the kinds drawn, and the map scale.
  void DrawLegend() {
    bool present[5] = {};
    for (const auto& m : model_.marks) present[static_cast<int>(m.kind)] = true;
    const std::string* captions[5] = {&texts_.shot, &texts_.gnss, &texts_.station, &texts_.control,
                                      &texts_.base};
    const double baseline = height_ - 5;
    double x = frame_.x0 + 4;
    for (const MarkKind kind :
         {MarkKind::kGnss, MarkKind::kShot, MarkKind::kStation, MarkKind::kControl, MarkKind::kBase}) {
      if (!present[static_cast<int>(kind)]) continue;
      DrawSymbol(canvas_, kind, {x, baseline - 2});
      const std::string& caption = *captions[static_cast<int>(kind)];
      canvas_.Text({x + 6, baseline}, caption, kCaptionSize, SketchStyle::kCaption, TextAnchor::kStart);
      x += 6 + measure_.Width(caption, kCaptionSize, false) + 12;
    }
    if (!model_.farBases.empty()) {
      const PagePoint arrow[] = {{x + 4, baseline - 2}, {x - 3, baseline - 5.5}, {x - 3, baseline + 1.5}};
      canvas_.Polygon(arrow, SketchStyle::kFarBase);
      const std::string& caption = texts_.farBase;
      canvas_.Text({x + 8, baseline}, caption, kCaptionSize, SketchStyle::kCaption, TextAnchor::kStart);
    }
    std::string scale = texts_.scale;
    if (const auto at = scale.find("%s"); at != std::string::npos)
      scale.replace(at, 2, NumberText(denominator_, 0));
    canvas_.Text({frame_.x1, baseline}, scale, kCaptionSize, SketchStyle::kCaption, TextAnchor::kEnd);
  }

  const SketchModel& model_;
  const SketchTexts& texts_;
  const TextMeasure& measure_;
  SketchCanvas& canvas_;
  double height_;
  Box frame_;
  Occupancy occupied_;
  double denominator_ = 1000;
  double scale_ = 1;                 // points a metre
  double groundX_ = 0, groundY_ = 0;  // the plane point in the middle of the frame
  PagePoint centre_;
};

}  // namespace

void DrawSketch(const SketchModel& model, const SketchTexts& texts, const TextMeasure& measure,
                SketchCanvas& canvas, double widthPt, double heightPt) {
  if (model.Empty()) return;
  SketchLayout(model, texts, measure, canvas, widthPt, heightPt).Draw();
}

double SketchHeightFor(const SketchModel& model, double widthPt) {
  if (model.Empty()) return widthPt;
  double xMin = model.marks[0].x, xMax = xMin, yMin = model.marks[0].y, yMax = yMin;
  for (const auto& m : model.marks) {
    xMin = std::min(xMin, m.x), xMax = std::max(xMax, m.x);
    yMin = std::min(yMin, m.y), yMax = std::max(yMax, m.y);
  }
  const double ratio = std::max(xMax - xMin, 1.0) / std::max(yMax - yMin, 1.0);
  return widthPt * std::clamp(ratio, 0.5, 1.5);
}

}  // namespace pelmorant
