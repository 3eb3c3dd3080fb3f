// Bringing the lines of different field programs into the form the handlers
// expect, before a line is dispatched.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/catalogue.h"

namespace pelmorant {

class ReportRun;

struct NormalizationState {
  // Readings and satellites of the FieldGenius tolerance line.
  std::string toleranceReadings;
  std::string toleranceSatellites;
  // The line being handled was a grid point line ("#name x y h") turned into
  // a GS record. Such a point has plane coordinates and a ground height only:
  // no measurement figures of its own.
  bool gridPointLine = false;
  // The line being handled is a FieldGenius statistics line turned into a
  // BP record; the values it gave belong to the shot that follows.
  bool statisticsBaseLine = false;
  // The coordinate-system catalogue, opened at the first grid point line that
  // needs the system recognised.
  std::optional<ProjectionCatalogue> catalogue;
};

// Rewrites run.Line (comment unwrapping, old GNSS records, grid point lines,
// FieldGenius statistics) and sets the source flags.
void NormalizeLine(ReportRun& run);

// Blank-separated words; runs of blanks count as one.
std::vector<std::string> BlankWords(std::string_view text);

// The n-th character (code point, from 1) of a UTF-8 text is `c`.
bool CharAtIs(std::string_view text, std::size_t n, char c);

}  // namespace pelmorant
