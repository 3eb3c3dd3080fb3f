// The lists written after the record loop: averaged points, the control list
// and the coordinate list.
#pragma once

#include <cstddef>
#include <vector>

#include "core/text.h"
#include "report/gps_raw_report.h"

namespace pelmorant {

class ReportRun;

// Groups of repeated measurements, in list order. Each entry S that no
// earlier group took starts a group; every later free entry within `radiusM`
// of S joins it (members are compared with S only). The distance is 3D when
// `useHeight` is set and both entries have a height, else 2D. A group lists
// S first, then its members in list order; groups of one entry are included.
// Candidates are found through a grid of cells, so the work grows with the
// number of entries, not its square.
std::vector<std::vector<std::size_t>> GroupRepeatedMeasurements(
    const std::vector<tsppoint>& points, double radiusM, bool useHeight);

// Averages repeated measurements, rewrites MeasuredPoints and writes the
// list of averaged coordinates.
void WriteAveragedPoints(ReportRun& run);
// Compares control shots (name + suffix) with the known points and writes
// the control measurement list.
void WriteControlList(ReportRun& run);
// The coordinate list: an empty line, the header row and one row per point.
StringList CoordinateList(const ReportRun& run);

}  // namespace pelmorant
