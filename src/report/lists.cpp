#include "report/lists.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "core/numbers.h"
#include "lang/lang.h"
#include "report/report_run.h"

namespace pelmorant {
namespace {

// A uniform grid over the plane with cells at least as wide as the search
// radius: every entry within the radius of a point lies in its cell or one of
// the eight around it.
class CellIndex {
 public:
  CellIndex(const std::vector<tsppoint>& points, double cellSize) : size_(cellSize) {
    for (std::size_t i = 0; i < points.size(); ++i) cells_[Key(Cell(points[i].x), Cell(points[i].y))].push_back(i);
  }

  // Calls f(j) for every entry in the 3 x 3 cells around (x, y).
  template <typename F>
  void ForNeighbours(double x, double y, F&& f) const {
    const long long cx = Cell(x), cy = Cell(y);
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy)
        if (auto it = cells_.find(Key(cx + dx, cy + dy)); it != cells_.end())
          for (std::size_t j : it->second) f(j);
  }

 private:
  long long Cell(double v) const {
    const double c = std::floor(v / size_);
    return std::isfinite(c) ? static_cast<long long>(std::clamp(c, -1e15, 1e15)) : 0;
  }
  static unsigned long long Key(long long cx, long long cy) {
    return static_cast<unsigned long long>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<unsigned long long>(cy);
  }

  double size_;
  std::unordered_map<unsigned long long, std::vector<std::size_t>> cells_;
};

double Separation(const tsppoint& a, const tsppoint& b, bool useHeight) {
  if (useHeight && HasValue(a.h) && HasValue(b.h)) return Distance3D(a.x, a.y, a.h, b.x, b.y, b.h);
  return Distance2D(a.x, a.y, b.x, b.y);
}

struct Average {
  double x = 0, y = 0, h = kNoValue, mp = 0, mh = 0;
};

Average AverageOf(const std::vector<tsppoint>& points, const std::vector<std::size_t>& group,
                  bool weighted) {
  Average a;
  double sx = 0, sy = 0, sp = 0, w = 0;      // plane sums
  double sh = 0, smh = 0, wh = 0;            // height sums
  std::size_t withHeight = 0;
  for (std::size_t i : group) {
    const tsppoint& p = points[i];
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

std::string DeviationsHeader(const ReportRun& run) {
  return ReportRun::TableStart() +
         ReportRun::Row(ReportRun::Cell(Msg("msgNr", "Nr"), 13) + run.HeaderXYH() +
                        ReportRun::Cell(Msg("msgDevX", "odch.x"), 7) +
                        ReportRun::Cell(Msg("msgDevY", "odch.y"), 7) +
                        ReportRun::Cell(Msg("msgHdev", "o.poz."), 7) +
                        ReportRun::Cell(Msg("msgDevH", "odch.h"), 0));
}

// Name and x, y, h cells; an empty h for a missing height.
std::string PointCells(const ReportRun& run, std::string_view name, double x, double y, double h) {
  const int dxy = run.DecimalsXY(), dh = run.DecimalsH();
  return ReportRun::Cell(name, 13) + ReportRun::Cell(FloatToFixed(x, dxy), dxy + 10) +
         ReportRun::Cell(FloatToFixed(y, dxy), dxy + 10) +
         ReportRun::Cell(HasValue(h) ? FloatToFixed(h, dh) : std::string(), dh + 6);
}

// Deviations of a point from a reference: dx, dy, the distance in plan and
// dh (empty when either height is missing).
std::string DeviationCells(const ReportRun& run, double dx, double dy, bool withHeight, double dh) {
  const int dxy = run.DecimalsXY();
  return ReportRun::Cell(FloatToFixed(dx, dxy), -7) + ReportRun::Cell(FloatToFixed(dy, dxy), -7) +
         ReportRun::Cell(FloatToFixed(std::sqrt(dy * dy + dx * dx), dxy), -7) +
         ReportRun::Cell(withHeight ? FloatToFixed(dh, run.DecimalsH()) : std::string(), -7);
}

void AppendBuffered(ReportRun& run, std::string title) {
  auto& buffered = run.report.AverageLines;
  if (buffered.empty()) return;
  run.EndSection();
  run.AddLine(std::move(title));
  for (auto& l : buffered) run.AddLine(std::move(l));
  buffered.clear();
}

// A known point's height counts only when it is neither 0 nor missing.
bool KnownHeight(double h) { return h != 0 && HasValue(h); }

}  // namespace

std::vector<std::vector<std::size_t>> GroupRepeatedMeasurements(const std::vector<tsppoint>& points,
                                                                double radiusM, bool useHeight) {
  std::vector<std::vector<std::size_t>> groups;
  const double cellSize = radiusM > 0 && std::isfinite(radiusM) ? radiusM : 1.0;
  const CellIndex index(points, cellSize);
  std::vector<bool> taken(points.size(), false);
  for (std::size_t s = 0; s < points.size(); ++s) {
    if (taken[s]) continue;
    std::vector<std::size_t> group{s};
    index.ForNeighbours(points[s].x, points[s].y, [&](std::size_t j) {
      if (j > s && !taken[j] && Separation(points[s], points[j], useHeight) <= radiusM)
        group.push_back(j);
    });
    std::sort(group.begin() + 1, group.end());
    for (std::size_t j : group) taken[j] = true;
    groups.push_back(std::move(group));
  }
  return groups;
}

void WriteAveragedPoints(ReportRun& run) {
  auto& lines = run.report.AverageLines;
  lines.clear();
  const std::vector<tsppoint> points = run.report.MeasuredPoints;
  const auto groups = GroupRepeatedMeasurements(points, ParseNumber(run.opt.ValEditACRadius),
                                                run.opt.CheckBoxAvCoordUseH);
  std::vector<tsppoint> averaged;
  averaged.reserve(groups.size());
  for (const auto& group : groups) {
    tsppoint s = points[group.front()];
    if (group.size() > 1) {
      const Average a = AverageOf(points, group, run.opt.CheckBoxAvCoordUseRMS);
      lines.emplace_back();
      lines.push_back(DeviationsHeader(run));
      for (std::size_t i : group) {
        const tsppoint& p = points[i];
        lines.push_back(ReportRun::Row(PointCells(run, p.name, p.x, p.y, p.h) +
                                       DeviationCells(run, p.x - a.x, p.y - a.y, HasValue(p.h),
                                                      p.h - a.h)));
      }
      lines.push_back(ReportRun::Row(PointCells(run, s.name, a.x, a.y, a.h) + " (" +
                                     Msg("msgAvPt", "punkt uśredniony") + ")"));
      s.x = a.x;
      s.y = a.y;
      s.h = a.h;
      s.mp = a.mp;
      s.mh = a.mh;
    }
    averaged.push_back(std::move(s));
  }
  run.report.MeasuredPoints = std::move(averaged);
  AppendBuffered(run, ReportRun::Bold(Msg("msgRpAvPt",
                                          "Wykaz uśrednionych współrzędnych płaskich i wysokości")));
}

void WriteControlList(ReportRun& run) {
  auto& report = run.report;
  report.AverageLines.clear();
  if (!report.AttachedCoordFile.empty() && std::filesystem::exists(report.AttachedCoordFile))
    report.PointTable.LoadFromFile(report.AttachedCoordFile);
  const auto known = report.PointTable.Points();
  if (known.empty()) return;

  // Known points by name, each name with its points in table order.
  std::unordered_map<std::string_view, std::vector<std::size_t>> byName;
  for (std::size_t i = 0; i < known.size(); ++i) byName[known[i].Nr].push_back(i);

  const std::string& suffix = run.opt.EditCtrlPtSuffix;
  for (const tsppoint& e : report.MeasuredPoints) {
    if (e.name.size() < suffix.size() || !e.name.ends_with(suffix)) continue;
    const auto it = byName.find(std::string_view(e.name).substr(0, e.name.size() - suffix.size()));
    if (it == byName.end()) continue;
    for (std::size_t i : it->second) {
      const TGeoPointGNSS& p = known[i];
      // A catalogue point without plane coordinates cannot be compared.
      if (!HasValue(p.X) || !HasValue(p.Y)) continue;
      const double pH = KnownHeight(p.H) ? p.H : kNoValue;
      report.AverageLines.push_back(ReportRun::Row(
          PointCells(run, p.Nr, p.X, p.Y, pH) + " (" + Msg("msgSrcCoord", "współrzędne katalogowe") + ")"));
      report.AverageLines.push_back(
          ReportRun::Row(PointCells(run, e.name, e.x, e.y, e.h) +
                         DeviationCells(run, e.x - p.X, e.y - p.Y, HasValue(pH) && HasValue(e.h),
                                        e.h - pH)));
    }
  }
  if (report.AverageLines.empty()) return;
  report.AverageLines.insert(report.AverageLines.begin(), DeviationsHeader(run));
  AppendBuffered(run, Msg("msgRpMsCt", "Wykaz współrzędnych płaskich i wysokości z pomiaru kontrolnego"));
}

StringList CoordinateList(const ReportRun& run) {
  const bool withErrors = run.opt.CheckBoxPtLstRMS;
  StringList lines;
  lines.emplace_back();
  lines.push_back(ReportRun::TableStart() +
                  ReportRun::Row(ReportRun::Cell(Msg("msgNr", "Nr"), 13) + run.HeaderXYH() +
                                 (withErrors ? run.HeaderAccuracy() : std::string()) +
                                 ReportRun::Cell(Msg("msgCode", "Kod"), 0)));
  for (const auto& p : run.report.MeasuredPoints) {
    std::string row = PointCells(run, p.name, p.x, p.y, p.h);
    if (withErrors)
      row += ReportRun::Cell(FloatToFixed(p.mp, 3), 7) +
             ReportRun::Cell(HasValue(p.h) ? FloatToFixed(p.mh, 3) : std::string(), 7);
    row += ReportRun::Cell(p.code, 0);
    lines.push_back(ReportRun::Row(std::move(row)));
  }
  return lines;
}

}  // namespace pelmorant
