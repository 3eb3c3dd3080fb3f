// One input line of the grid-coordinate conversion (`pelmorant coords`):
// "x y", the northing and the easting of a point in metres, separated by
// blanks or a tab, with a point or a comma as the decimal separator
// ("5762899,772 7500000,000").
#pragma once

#include <string>
#include <string_view>

namespace pelmorant {

class Geodesy;

// Longest line read, in bytes; a longer line is a bad line.
inline constexpr std::size_t kMaxCoordsLineLength = 4096;
// Largest plane coordinate taken, in metres (absolute value). The eastings
// of the zoned systems carry the zone in front (2000/8: 8 500 000 m) and a
// southern UTM northing reaches 10 000 000 m; 100 000 km is beyond any
// survey, and a value past it is a mistake, not a point.
inline constexpr double kMaxPlaneCoordinateM = 1e8;

enum class CoordsLineKind {
  kEmpty,  // nothing but blanks: an empty output line
  kPoint,  // two numbers
  kBad,    // anything else; `error` says why
};

struct CoordsLine {
  CoordsLineKind kind = CoordsLineKind::kEmpty;
  double northingM = 0;  // x
  double eastingM = 0;   // y
  std::string error;     // for kBad: one line for the user, without the line number
};

// Reads one line (without its line break). A leading UTF-8 byte-order mark
// is the caller's to drop. A number is a decimal number in the usual
// notation with an optional sign and exponent; infinities, NaN and values
// beyond kMaxPlaneCoordinateM make the line bad.
CoordsLine ParseCoordsLine(std::string_view line);

// The output of a point: B and L in decimal degrees with 9 decimals,
// separated by a blank ("52.000000000 21.000000000"), on the ellipsoid of
// the source system of `geodesy`. Empty when the point lies so far outside
// the system that the conversion has no finite result.
std::string LatLonText(const Geodesy& geodesy, double northingM, double eastingM);
// The same text appended to `out`; false (and nothing appended) when it
// would be empty.
bool AppendLatLonText(const Geodesy& geodesy, double northingM, double eastingM, std::string& out);

// The PL-2000 zone (5 to 8) that the leading digit of an easting names
// (7 500 000 m lies in zone 7, on meridian 21°E); 0 when the easting does
// not begin with a zone's digit of seven digits before the point.
int Pl2000ZoneOfEasting(double eastingM);

}  // namespace pelmorant
