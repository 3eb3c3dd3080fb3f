// Bringing the lines of the different field programs into the form the
// sections expect, before a line is dispatched: records wrapped in comments,
// the older GNSS record, grid point lines, the markers of the program that
// wrote the file and FieldGenius's statistics lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/catalogue.h"

namespace pelmorant {

class BaseStations;
class Equipment;
class RecordFields;
struct RunContext;

class LineNormalizer {
 public:
  LineNormalizer(RunContext& ctx, RecordFields& record, BaseStations& base, Equipment& equipment)
      : ctx_(ctx), record_(record), base_(base), equipment_(equipment) {}

  // At the start of a report body.
  void StartBody();

  // Rewrites the cursor's current line where needed and sets the source
  // flags.
  void Normalize();
  // The line is a comment that Normalize would leave as it is, without
  // setting a flag.
  bool LeavesComment(std::string_view line) const;
  // In place of Normalize for a line left as it is.
  void PassOver();

  // The line being handled was a grid point line ("#name x y h") turned into
  // a GS record: a point with plane coordinates and a ground height only.
  bool GridPointLine() const { return gridPointLine_; }
  // The line being handled is a FieldGenius statistics line turned into a BP
  // record; the values it gave belong to the shot that follows.
  bool StatisticsBaseLine() const { return statisticsBaseLine_; }
  // Readings and satellites of the FieldGenius tolerance line.
  const std::string& ToleranceReadings() const { return toleranceReadings_; }
  const std::string& ToleranceSatellites() const { return toleranceSatellites_; }

  // The separation of the geoid at the last GNSS point (metres), for the
  // grid point lines; kNoValue until a point gave one.
  void SetGeoidSeparation(double separationM) { geoidSeparation_ = separationM; }

 private:
  void UnwrapComment();
  void OldGnssRecord();
  bool FollowsOffset() const;
  // False (the line left as it is) for values no survey gives.
  bool SynthesizedBaseLine(std::string_view vectorLine);
  void GridPointLine(std::string_view line);
  void RecogniseGridSystem(double northing, double easting);
  void SetSourceFlags();
  void FieldGeniusLine();

  RunContext& ctx_;
  RecordFields& record_;
  BaseStations& base_;
  Equipment& equipment_;

  std::string toleranceReadings_;
  std::string toleranceSatellites_;
  bool gridPointLine_ = false;
  bool statisticsBaseLine_ = false;
  double geoidSeparation_;
  // The coordinate-system catalogue, opened at the first grid point line that
  // needs the system recognised.
  std::optional<ProjectionCatalogue> catalogue_;
};

// Blank-separated words; runs of blanks count as one.
std::vector<std::string_view> BlankWords(std::string_view text);

// The n-th character (code point, from 1) of a UTF-8 text is `c`.
bool CharAtIsSlow(std::string_view text, std::size_t n, char c);
inline bool CharAtIs(std::string_view text, std::size_t n, char c) {
  // Within an ASCII beginning the n-th character is the n-th byte.
  if (n == 0 || text.size() < n) return CharAtIsSlow(text, n, c);
  unsigned char high = 0;
  for (std::size_t i = 0; i < n; ++i) high |= static_cast<unsigned char>(text[i]);
  return high < 0x80 ? text[n - 1] == c : CharAtIsSlow(text, n, c);
}

}  // namespace pelmorant
