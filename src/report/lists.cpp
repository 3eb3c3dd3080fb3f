#include "report/lists.h"

#include "core/files.h"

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

// A point in its cell: the cell's row and column (the floor of the
// coordinate over the cell size), the point's place in the list and the
// values the distance needs, so that the points of a cell lie together.
struct CellPoint {
  double row, column;
  std::uint32_t index;
  double x, y, h;
};

double Separation(const CellPoint& a, const CellPoint& b, bool useHeight) {
  if (useHeight && HasValue(a.h) && HasValue(b.h)) return Distance3D(a.x, a.y, a.h, b.x, b.y, b.h);
  return Distance2D(a.x, a.y, b.x, b.y);
}

bool CellBefore(double rowA, double columnA, double rowB, double columnB) {
  return rowA < rowB || (rowA == rowB && columnA < columnB);
}

// The points in their cells, sorted by row and column. A point without
// finite coordinates is near nothing and left out.
std::vector<CellPoint> PointsByCell(std::span<const MeasuredPoint> points, double cellSize) {
  std::vector<CellPoint> byCell;
  byCell.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const MeasuredPoint& p = points[i];
    const double row = std::floor(p.x / cellSize), column = std::floor(p.y / cellSize);
    if (std::isfinite(row) && std::isfinite(column))
      byCell.push_back({row, column, static_cast<std::uint32_t>(i), p.x, p.y, p.h});
  }
  std::sort(byCell.begin(), byCell.end(), [](const CellPoint& a, const CellPoint& b) {
    return CellBefore(a.row, a.column, b.row, b.column);
  });
  return byCell;
}

// The points that are still free, by cell. The cells are sorted by row and
// column, each with the cells of the rows before and after it that touch it;
// a point taken into a group leaves its cell, so that a later point looks
// only at free ones and a crowd of points is looked at once, not once per
// point.
class FreePoints {
 public:
  // `byCell`: PointsByCell of a list of `count` points.
  FreePoints(std::vector<CellPoint> byCell, std::size_t count)
      : points_(std::move(byCell)), cellOf_(count, kNone), place_(count, kNone) {
    for (std::size_t k = 0; k < points_.size(); ++k) {
      const CellPoint& p = points_[k];
      if (cells_.empty() || cells_.back().row != p.row || cells_.back().column != p.column)
        cells_.push_back({p.row, p.column, static_cast<std::uint32_t>(k), 0, 0, 0, 0, 0});
      ++cells_.back().count;
      cellOf_[p.index] = static_cast<std::uint32_t>(cells_.size() - 1);
      place_[p.index] = static_cast<std::uint32_t>(k);
    }
    // The touching cells of the rows before and after: as the cells go up
    // in order so do their first candidates, so each pointer only moves on.
    std::size_t before = 0, after = 0;
    for (Cell& c : cells_) {
      c.beforeBegin = Advance(before, c.row - 1, c.column - 1);
      c.beforeEnd = End(c.beforeBegin, c.row - 1, c.column + 1);
      c.afterBegin = Advance(after, c.row + 1, c.column - 1);
      c.afterEnd = End(c.afterBegin, c.row + 1, c.column + 1);
    }
  }

  // Calls f(point) for every free point in the 3 x 3 cells around point i's.
  template <typename F>
  void ForNeighbours(std::size_t i, F&& f) const {
    const std::uint32_t c = cellOf_[i];
    if (c == kNone) return;
    std::uint32_t cells[9];
    std::size_t n = 0;
    const auto add = [&](std::uint32_t cell) {
      if (std::find(cells, cells + n, cell) == cells + n) cells[n++] = cell;
    };
    const Cell& cell = cells_[c];
    for (std::uint32_t k = cell.beforeBegin; k < cell.beforeEnd; ++k) add(k);
    if (c > 0 && cells_[c - 1].row == cell.row && cells_[c - 1].column >= cell.column - 1) add(c - 1);
    add(c);
    if (c + 1 < cells_.size() && cells_[c + 1].row == cell.row &&
        cells_[c + 1].column <= cell.column + 1)
      add(c + 1);
    for (std::uint32_t k = cell.afterBegin; k < cell.afterEnd; ++k) add(k);
    for (std::size_t k = 0; k < n; ++k) {
      const Cell& near = cells_[cells[k]];
      for (std::uint32_t m = near.begin; m < near.begin + near.count; ++m) f(points_[m]);
    }
  }

  const CellPoint* Find(std::size_t i) const {
    return place_[i] == kNone ? nullptr : &points_[place_[i]];
  }

  // Point i leaves its cell: the cell's last point takes its place.
  void Take(std::size_t i) {
    const std::uint32_t c = cellOf_[i];
    if (c == kNone || place_[i] == kNone) return;
    Cell& cell = cells_[c];
    const std::uint32_t last = cell.begin + --cell.count;
    const std::uint32_t at = place_[i];
    points_[at] = points_[last];
    place_[points_[at].index] = at;
    place_[i] = kNone;
  }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;
  struct Cell {
    double row, column;
    std::uint32_t begin, count;  // its free points: points_[begin, begin + count)
    std::uint32_t beforeBegin, beforeEnd, afterBegin, afterEnd;  // touching cells
  };
  // Moves `p` to the first cell not before (row, column) and returns it.
  std::uint32_t Advance(std::size_t& p, double row, double column) const {
    while (p < cells_.size() && CellBefore(cells_[p].row, cells_[p].column, row, column)) ++p;
    return static_cast<std::uint32_t>(p);
  }
  // The end of the cells from `begin` that are not after (row, column).
  std::uint32_t End(std::uint32_t begin, double row, double column) const {
    std::size_t e = begin;
    while (e < cells_.size() && !CellBefore(row, column, cells_[e].row, cells_[e].column)) ++e;
    return static_cast<std::uint32_t>(e);
  }

  std::vector<CellPoint> points_;      // by cell
  std::vector<Cell> cells_;
  std::vector<std::uint32_t> cellOf_;  // by list place
  std::vector<std::uint32_t> place_;   // by list place: where in points_, kNone once taken
};

// The pairs of points within the radius, each pair once as (earlier,
// later), found by a sweep over the points sorted by cell: the points of a
// cell are compared among themselves and with those of the cells after it
// that touch it (the next in its row, three in the next row). Most points
// have no partner, so there are few pairs; but a crowd of points all within
// the radius of one another has a pair for every two of them, and when the
// pairs outnumber `limit` the sweep gives up (false).
bool ClosePairs(const std::vector<CellPoint>& sorted, double radiusM, bool useHeight,
                std::size_t limit, std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs) {
  const auto compare = [&](std::size_t i, std::size_t j) {
    if (Separation(sorted[i], sorted[j], useHeight) <= radiusM)
      pairs.emplace_back(std::min(sorted[i].index, sorted[j].index),
                         std::max(sorted[i].index, sorted[j].index));
    return pairs.size() <= limit;
  };
  const std::size_t n = sorted.size();
  std::size_t nextRow = 0;  // the first point of the next row's touching cells; only moves on
  for (std::size_t begin = 0; begin < n;) {
    const double row = sorted[begin].row, column = sorted[begin].column;
    std::size_t end = begin + 1;
    while (end < n && sorted[end].row == row && sorted[end].column == column) ++end;
    for (std::size_t i = begin; i < end; ++i)
      for (std::size_t j = i + 1; j < end; ++j)
        if (!compare(i, j)) return false;
    // The next cell of the row when it touches; then the touching cells of
    // the next row (far beyond the integers of a double, row + 1 is row
    // itself, and those cells were compared already).
    for (std::size_t j = end; j < n && sorted[j].row == row && sorted[j].column <= column + 1; ++j)
      for (std::size_t i = begin; i < end; ++i)
        if (!compare(i, j)) return false;
    if (row + 1 != row) {
      while (nextRow < n && CellBefore(sorted[nextRow].row, sorted[nextRow].column, row + 1, column - 1))
        ++nextRow;
      for (std::size_t j = nextRow; j < n && sorted[j].row == row + 1 && sorted[j].column <= column + 1;
           ++j)
        for (std::size_t i = begin; i < end; ++i)
          if (!compare(i, j)) return false;
    }
    begin = end;
  }
  return true;
}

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
  std::vector<bool> taken(points.size(), false);

  // Mostly the close pairs are few: found in one sweep in the order of the
  // cells, they make the groups in one pass in list order.
  std::vector<CellPoint> byCell = PointsByCell(points, cellSize);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  if (ClosePairs(byCell, radiusM, useHeight, 4 * points.size() + 1024, pairs)) {
    std::sort(pairs.begin(), pairs.end());
    std::size_t next = 0;  // the first pair of the point being looked at
    for (std::size_t s = 0; s < points.size(); ++s) {
      const std::size_t first = next;
      while (next < pairs.size() && pairs[next].first == s) ++next;
      if (taken[s]) continue;
      groups.members.push_back(s);
      for (std::size_t k = first; k < next; ++k)
        if (!taken[pairs[k].second]) groups.members.push_back(pairs[k].second);
      for (std::size_t k = groups.starts.back(); k < groups.members.size(); ++k)
        taken[groups.members[k]] = true;
      groups.starts.push_back(groups.members.size());
    }
    return groups;
  }

  // A crowd of points within the radius of one another: in list order, each
  // group's points leaving their cells, so that the crowd is looked at once.
  FreePoints free(std::move(byCell), points.size());
  for (std::size_t s = 0; s < points.size(); ++s) {
    if (taken[s]) continue;
    const std::size_t first = groups.members.size();
    groups.members.push_back(s);
    taken[s] = true;
    // Every point before s has left its cell: those found come after it.
    if (const CellPoint* start = free.Find(s)) {
      const CellPoint self = *start;
      free.ForNeighbours(s, [&](const CellPoint& p) {
        if (p.index != s && Separation(self, p, useHeight) <= radiusM) groups.members.push_back(p.index);
      });
    }
    std::sort(groups.members.begin() + static_cast<std::ptrdiff_t>(first) + 1, groups.members.end());
    for (std::size_t k = first; k < groups.members.size(); ++k) {
      taken[groups.members[k]] = true;
      free.Take(groups.members[k]);
    }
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
  if (!attachedCoordFile.empty() && std::filesystem::exists(PathFromUtf8(attachedCoordFile))) {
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
