// Number reading and writing with the program's fixed rules, and a little
// plane arithmetic.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmorant {

// Marks a missing coordinate or height; anything above kNoValueLimit counts
// as missing.
inline constexpr double kNoValue = 1e20;
inline constexpr double kNoValueLimit = 1e19;
inline bool HasValue(double v) { return v < kNoValueLimit; }

// Lenient reader used for every number taken from a file or a control:
// either '.' or ',' is the decimal separator (the first one met), everything
// but digits, separators, '-', 'E' and 'e' is dropped, invalid text reads 0.
double ParseNumber(std::string_view text);
// True when the whole text (leading blanks allowed, ',' read as '.') is a
// valid decimal number.
bool IsNumber(std::string_view text);
// True when the whole text is a decimal integer with an optional '+' or '-'
// and no blanks around it (callers trim first), within the range of long
// long; `out` is set only then.
bool TryParseInt(std::string_view text, long long& out);

// Rounds x to a multiple of 10^d, ties to even. Throws std::invalid_argument
// when d lies outside -20..20.
double RoundToDigits(double x, int d);
// x with exactly n decimals and a point, rounded ties-to-even, never "-0.00".
// Throws std::invalid_argument when n lies outside -20..20.
std::string FloatToFixed(double x, int n);
// The characters FloatToFixed writes at most.
inline constexpr std::size_t kFixedCapacity = 400;
// FloatToFixed(x, n) written into `out` (room for kFixedCapacity
// characters) without allocating; returns the number of characters.
std::size_t FormatFixed(double x, int n, char* out);
// FloatToFixed(x, n) held in place, for a text that is used at once:
// Cell(Fixed(x, 3), 10).
class Fixed {
 public:
  Fixed(double x, int n) : size_(FormatFixed(x, n, text_)) {}
  std::string_view view() const { return {text_, size_}; }
  operator std::string_view() const { return view(); }

 private:
  char text_[kFixedCapacity];
  std::size_t size_;
};
// FloatToFixed(ParseNumber(text), n) written into `out` (room for
// kFixedCapacity characters); returns the number of characters. A plain
// number that needs no rounding is copied digit by digit.
std::size_t FormatNumberFixed(std::string_view text, int n, char* out);
// The same without the rounding step.
std::string FloatToFixedPlain(double x, int n);
// Decimal degrees as packed D.MMSSsssssssss (nine decimals of a second).
std::string DegToPackedDms(double degrees);

double Distance2D(double x1, double y1, double x2, double y2);
double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2);
struct PlaneVector {
  double x;
  double y;
};
// (d cos a, d sin a), angle in radians.
PlaneVector PolarToRect(double d, double angleRad);
// Full-circle arc tangent of y/x in radians.
double ArcTan2(double y, double x);

}  // namespace pelmorant
