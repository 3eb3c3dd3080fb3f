#include "report/lists.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>

#include "core/numbers.h"
#include "lang/lang.h"

namespace pelmorant {
namespace {

// Cells narrower than this (metres) gain nothing: coordinates closer than a
// micrometre share a cell anyway.
constexpr double kSmallestCell = 1e-6;

struct CellKey {
  double x, y;  // floor(coordinate / cell size)
  bool operator<(const CellKey& o) const { return x < o.x || (x == o.x && y < o.y); }
  bool operator==(const CellKey& o) const { return x == o.x && y == o.y; }
};

double Separation(const MeasuredPoint& a, const MeasuredPoint& b, bool useHeight) {
  if (useHeight && HasValue(a.h) && HasValue(b.h)) return Distance3D(a.x, a.y, a.h, b.x, b.y, b.h);
  return Distance2D(a.x, a.y, b.x, b.y);
}

// The points in cells: the cells in sorted order, the points of each cell
// in list order, and for each cell the cells of the row before and the row
// after it that touch it.
class CellIndex {
 public:
  CellIndex(std::span<const MeasuredPoint> points, double cellSize) : cellOf_(points.size(), kNone) {
    std::vector<std::pair<CellKey, std::uint32_t>> keyed;
    keyed.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      const CellKey key{std::floor(points[i].x / cellSize), std::floor(points[i].y / cellSize)};
      // A point without finite coordinates is near nothing.
      if (std::isfinite(key.x) && std::isfinite(key.y))
        keyed.emplace_back(key, static_cast<std::uint32_t>(i));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      return a.first < b.first || (a.first == b.first && a.second < b.second);
    });
    members_.reserve(keyed.size());
    for (std::size_t k = 0; k < keyed.size(); ++k) {
      if (k == 0 || !(keyed[k].first == keyed[k - 1].first)) {
        keys_.push_back(keyed[k].first);
        starts_.push_back(static_cast<std::uint32_t>(k));
      }
      members_.push_back(keyed[k].second);
      cellOf_[keyed[k].second] = static_cast<std::uint32_t>(keys_.size() - 1);
    }
    starts_.push_back(static_cast<std::uint32_t>(keyed.size()));
    // The touching cells of the neighbouring rows: as the cells go up in
    // sorted order so do the first candidates, so each row pointer only
    // moves forward.
    rows_.resize(keys_.size());
    std::size_t below = 0, above = 0;
    for (std::size_t c = 0; c < keys_.size(); ++c) {
      const CellKey& k = keys_[c];
      rows_[c].belowBegin = Advance(below, {k.x - 1, k.y - 1});
      rows_[c].belowEnd = End(rows_[c].belowBegin, {k.x - 1, k.y + 1});
      rows_[c].aboveBegin = Advance(above, {k.x + 1, k.y - 1});
      rows_[c].aboveEnd = End(rows_[c].aboveBegin, {k.x + 1, k.y + 1});
    }
  }

  // Calls f(j) for every point in the 3 x 3 cells around point i's cell.
  template <typename F>
  void ForNeighbours(std::size_t i, F&& f) const {
    const std::uint32_t c = cellOf_[i];
    if (c == kNone) return;
    std::uint32_t cells[9];
    std::size_t n = 0;
    const auto add = [&](std::uint32_t cell) {
      if (std::find(cells, cells + n, cell) == cells + n) cells[n++] = cell;
    };
    for (std::uint32_t k = rows_[c].belowBegin; k < rows_[c].belowEnd; ++k) add(k);
    if (c > 0 && keys_[c - 1].x == keys_[c].x && keys_[c - 1].y >= keys_[c].y - 1) add(c - 1);
    add(c);
    if (c + 1 < keys_.size() && keys_[c + 1].x == keys_[c].x && keys_[c + 1].y <= keys_[c].y + 1)
      add(c + 1);
    for (std::uint32_t k = rows_[c].aboveBegin; k < rows_[c].aboveEnd; ++k) add(k);
    for (std::size_t k = 0; k < n; ++k)
      for (std::uint32_t m = starts_[cells[k]]; m < starts_[cells[k] + 1]; ++m) f(members_[m]);
  }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;
  struct Rows {
    std::uint32_t belowBegin = 0, belowEnd = 0, aboveBegin = 0, aboveEnd = 0;
  };
  // Moves `p` to the first cell not below `key` and returns it.
  std::uint32_t Advance(std::size_t& p, const CellKey& key) const {
    while (p < keys_.size() && keys_[p] < key) ++p;
    return static_cast<std::uint32_t>(p);
  }
  // The end of the cells from `begin` that are not above `last`.
  std::uint32_t End(std::uint32_t begin, const CellKey& last) const {
    std::size_t e = begin;
    while (e < keys_.size() && !(last < keys_[e])) ++e;
    return static_cast<std::uint32_t>(e);
  }

  std::vector<CellKey> keys_;
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint32_t> members_;
  std::vector<std::uint32_t> cellOf_;
  std::vector<Rows> rows_;
};

struct Average {
  double x = 0, y = 0, h = kNoValue, mp = 0, mh = 0;
};

Average AverageOf(std::span<const MeasuredPoint> points, std::span<const std::size_t> group,
                  bool weighted) {
  Average a;
  double sx = 0, sy = 0, sp = 0, w = 0;  // plane sums
  double sh = 0, smh = 0, wh = 0;        // height sums
  std::size_t withHeight = 0;
  for (std::size_t i : group) {
    const MeasuredPoint& p = points[i];
    const double pw = weighted ? 1 / (p.mp * p.mp) : 1;
    sx += p.x * pw;
    sy += p.y * pw;
    sp += weighted ? 1 / p.mp : p.mp;
    w += pw;
    if (HasValue(p.h)) {
      const double hw = weighted ? 1 / (p.mh * p.mh) : 1;
      sh += p.h * hw;
      smh += weighted ? 1 / p.mh : p.mh;
      wh += hw;
      ++withHeight;
    }
  }
  a.x = sx / w;
  a.y = sy / w;
  a.mp = sp / w;
  if (withHeight > 0) {
    a.h = sh / wh;
    a.mh = smh / wh;
  }
  return a;
}

void DeviationsHeader(RunContext& ctx) {
  ReportWriter& out = ctx.Out();
  out.TableStart();
  out.RowStart();
  out.Cell(Msg("msgNr", "Nr"), 13);
  ctx.Cols().HeaderXYH(out);
  out.Cell(Msg("msgDevX", "odch.x"), 7);
  out.Cell(Msg("msgDevY", "odch.y"), 7);
  out.Cell(Msg("msgHdev", "o.poz."), 7);
  out.Cell(Msg("msgDevH", "odch.h"), 0);
  out.RowEnd();
}

// Name and x, y, h cells; an empty h for a missing height.
void PointCells(RunContext& ctx, std::string_view name, double x, double y, double h) {
  ctx.Out().Cell(name, 13);
  ctx.Cols().ValuesXYH(ctx.Out(), x, y, h);
}

// Deviations of a point from a reference: dx, dy, the distance in plan and
// dh (empty when either height is missing).
void DeviationCells(RunContext& ctx, double dx, double dy, bool withHeight, double dh) {
  ReportWriter& out = ctx.Out();
  const int dxy = ctx.Cols().DecimalsXY();
  out.Cell(Fixed(dx, dxy), -7);
  out.Cell(Fixed(dy, dxy), -7);
  out.Cell(Fixed(std::sqrt(dy * dy + dx * dx), dxy), -7);
  if (withHeight)
    out.Cell(Fixed(dh, ctx.Cols().DecimalsH()), -7);
  else
    out.Cell({}, -7);
}

// A known point's height counts only when it is neither 0 nor missing.
bool KnownHeight(double h) { return h != 0 && HasValue(h); }

}  // namespace

RepeatedGroups GroupRepeatedMeasurements(std::span<const MeasuredPoint> points, double radiusM,
                                         bool useHeight) {
  RepeatedGroups groups;
  groups.members.reserve(points.size());
  groups.starts.reserve(points.size() + 1);
  // Cells at least as wide as the radius: every point within the radius of
  // another lies in its cell or one of the eight around it. A radius that
  // takes nothing (negative, not a number) or only what coincides still
  // needs cells.
  const double cellSize = radiusM > kSmallestCell ? radiusM : kSmallestCell;
  const CellIndex index(points, cellSize);
  std::vector<bool> taken(points.size(), false);
  for (std::size_t s = 0; s < points.size(); ++s) {
    if (taken[s]) continue;
    const std::size_t first = groups.members.size();
    groups.members.push_back(s);
    taken[s] = true;
    index.ForNeighbours(s, [&](std::size_t j) {
      if (j > s && !taken[j] && Separation(points[s], points[j], useHeight) <= radiusM)
        groups.members.push_back(j);
    });
    std::sort(groups.members.begin() + static_cast<std::ptrdiff_t>(first) + 1, groups.members.end());
    for (std::size_t k = first + 1; k < groups.members.size(); ++k) taken[groups.members[k]] = true;
    groups.starts.push_back(groups.members.size());
  }
  return groups;
}

void WriteAveragedPoints(RunContext& ctx) {
  std::vector<MeasuredPoint>& points = ctx.points.measured;
  const ReportOptions& opt = ctx.options;
  const RepeatedGroups groups =
      GroupRepeatedMeasurements(points, ParseNumber(opt.ValEditACRadius), opt.CheckBoxAvCoordUseH);
  ReportWriter& out = ctx.Out();
  bool titled = false;
  std::vector<MeasuredPoint> averaged;
  averaged.reserve(groups.Count());
  for (std::size_t g = 0; g < groups.Count(); ++g) {
    const std::span<const std::size_t> group = groups.Group(g);
    MeasuredPoint& first = points[group.front()];
    if (group.size() > 1) {
      if (!titled) {
        ctx.layout.EndSection();
        out.Title(Msg("msgRpAvPt", "Wykaz uśrednionych współrzędnych płaskich i wysokości"));
        titled = true;
      }
      const Average a = AverageOf(points, group, opt.CheckBoxAvCoordUseRMS);
      out.EmptyLine();
      DeviationsHeader(ctx);
      for (std::size_t i : group) {
        const MeasuredPoint& p = points[i];
        out.RowStart();
        PointCells(ctx, p.name, p.x, p.y, p.h);
        DeviationCells(ctx, p.x - a.x, p.y - a.y, HasValue(p.h), p.h - a.h);
        out.RowEnd();
      }
      out.RowStart();
      PointCells(ctx, first.name, a.x, a.y, a.h);
      out.Cell(" (" + Msg("msgAvPt", "punkt uśredniony") + ")", 0);
      out.RowEnd();
      first.x = a.x;
      first.y = a.y;
      first.h = a.h;
      first.mp = a.mp;
      first.mh = a.mh;
    }
    averaged.push_back(std::move(first));
  }
  points = std::move(averaged);
}

std::optional<PointReadReport> WriteControlList(RunContext& ctx, const std::string& attachedCoordFile) {
  TGeoTable& table = ctx.points.known;
  std::optional<PointReadReport> read;
  if (!attachedCoordFile.empty() && std::filesystem::exists(attachedCoordFile)) {
    read.emplace();
    table.LoadFromFile(attachedCoordFile, *read);
  }
  const auto known = table.Points();
  if (known.empty()) return read;
  const std::string& suffix = ctx.options.EditCtrlPtSuffix;

  // The control shots and the known points they name, in list order.
  std::vector<std::pair<std::string_view, std::size_t>> byName;
  std::vector<std::pair<const MeasuredPoint*, std::size_t>> matches;
  for (const MeasuredPoint& e : ctx.points.measured) {
    if (e.name.size() < suffix.size() || !e.name.ends_with(suffix)) continue;
    if (byName.empty()) {
      // Known points by name, each name with its points in table order.
      byName.reserve(known.size());
      for (std::size_t i = 0; i < known.size(); ++i) byName.emplace_back(known[i].Nr, i);
      std::stable_sort(byName.begin(), byName.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    const std::string_view base = std::string_view(e.name).substr(0, e.name.size() - suffix.size());
    auto it = std::lower_bound(byName.begin(), byName.end(), base,
                               [](const auto& entry, std::string_view n) { return entry.first < n; });
    for (; it != byName.end() && it->first == base; ++it) {
      // A catalogue point without plane coordinates cannot be compared.
      const TGeoPointGNSS& p = known[it->second];
      if (HasValue(p.X) && HasValue(p.Y)) matches.emplace_back(&e, it->second);
    }
  }
  if (matches.empty()) return read;

  ReportWriter& out = ctx.Out();
  ctx.layout.EndSection();
  out.Title(Msg("msgRpMsCt", "Wykaz współrzędnych płaskich i wysokości z pomiaru kontrolnego"));
  DeviationsHeader(ctx);
  const std::string catalogue = " (" + Msg("msgSrcCoord", "współrzędne katalogowe") + ")";
  for (const auto& [e, i] : matches) {
    const TGeoPointGNSS& p = known[i];
    const double pH = KnownHeight(p.H) ? p.H : kNoValue;
    out.RowStart();
    PointCells(ctx, p.Nr, p.X, p.Y, pH);
    out.Cell(catalogue, 0);
    out.RowEnd();
    out.RowStart();
    PointCells(ctx, e->name, e->x, e->y, e->h);
    DeviationCells(ctx, e->x - p.X, e->y - p.Y, HasValue(pH) && HasValue(e->h), e->h - pH);
    out.RowEnd();
  }
  return read;
}

void WriteCoordinateList(RunContext& ctx) {
  const bool withErrors = ctx.options.CheckBoxPtLstRMS;
  ReportWriter& out = ctx.Out();
  const Columns& cols = ctx.Cols();
  out.EmptyLine();
  out.TableStart();
  out.RowStart();
  out.Cell(Msg("msgNr", "Nr"), 13);
  cols.HeaderXYH(out);
  if (withErrors) cols.HeaderAccuracy(out);
  out.Cell(Msg("msgCode", "Kod"), 0);
  out.RowEnd();
  for (const MeasuredPoint& p : ctx.points.measured) {
    out.RowStart();
    PointCells(ctx, p.name, p.x, p.y, p.h);
    if (withErrors) {
      out.Cell(Fixed(p.mp, 3), 7);
      if (HasValue(p.h))
        out.Cell(Fixed(p.mh, 3), 7);
      else
        out.Cell({}, 7);
    }
    out.Cell(p.code, 0);
    out.RowEnd();
  }
}

}  // namespace pelmorant
