// The lists written after the record loop: averaged repeated measurements,
// the control list against catalogue coordinates, and the coordinate list.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "points/point_file.h"
#include "report/run_context.h"

namespace pelmorant {

// Groups of repeated measurements, one after another in `members`; group g
// is members[starts[g]] to members[starts[g + 1] - 1].
struct RepeatedGroups {
  std::vector<std::size_t> members;
  std::vector<std::size_t> starts{0};

  std::size_t Count() const { return starts.size() - 1; }
  std::span<const std::size_t> Group(std::size_t g) const {
    return std::span(members).subspan(starts[g], starts[g + 1] - starts[g]);
  }
};

// Each point S that no earlier group took starts a group; every later free
// point within `radiusM` of S joins it (members are compared with S only).
// The distance is 3D when `useHeight` is set and both points have a height,
// else 2D. A group lists S first, then its members in list order; groups of
// one point are included. Candidates are found through cells at least as
// wide as the radius, sorted once, so the work grows with the number of
// points whatever the radius.
RepeatedGroups GroupRepeatedMeasurements(std::span<const MeasuredPoint> points, double radiusM,
                                         bool useHeight);

// Averages repeated measurements, replaces the measured points by the
// averaged ones and writes the list of averaged coordinates.
void WriteAveragedPoints(RunContext& ctx);
// Compares control shots (name + suffix) with the points of known
// coordinates, the attached coordinate file loaded first, and writes the
// control measurement list.
// Returns how the attached file was read, when there was one to read.
std::optional<PointReadReport> WriteControlList(RunContext& ctx, const std::string& attachedCoordFile);
// The coordinate list: an empty line, the header row and a row per point.
void WriteCoordinateList(RunContext& ctx);

}  // namespace pelmorant
