// Number reading and writing with the program's fixed rules. Nothing here
// depends on the C locale: reading goes through std::from_chars, writing
// through std::to_chars.
#include "core/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace pelmorant {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when `s` is, as a whole, an optional sign, digits with an optional
// point and digits (at least one digit in all), and an optional exponent
// ("e" or "E", an optional sign, at least one digit).
bool IsStrictDecimal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

// Decimal order of magnitude of a strict decimal text (the exponent of its
// first non-zero digit); used only to tell overflow from underflow.
long long DecimalOrder(std::string_view s) {
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  long long order = 0;
  bool seenNonZero = false;
  long long intDigits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    if (s[i] != '0') seenNonZero = true;
    if (seenNonZero) ++intDigits;
  }
  if (seenNonZero) {
    order = intDigits - 1;
  } else if (i < s.size() && s[i] == '.') {
    long long zeros = 0;
    for (++i; i < s.size() && s[i] == '0'; ++i) ++zeros;
    order = -(zeros + 1);
  }
  while (i < s.size() && s[i] != 'e' && s[i] != 'E') ++i;
  if (i < s.size()) {
    ++i;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    long long e = 0;
    for (; i < s.size(); ++i) e = std::min<long long>(e * 10 + (s[i] - '0'), 1000000);
    order += negative ? -e : e;
  }
  return order;
}

// Reads a strict decimal text; false when the syntax is wrong or the value
// too large for a double. Values too small for a double read as zero.
bool ReadStrictDecimal(std::string_view s, double& out) {
  if (!IsStrictDecimal(s)) return false;
  std::string_view digits = s;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double value = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (DecimalOrder(s) >= 0) return false;
    out = s.front() == '-' ? -0.0 : 0.0;
    return true;
  }
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
  out = value;
  return true;
}

// Powers of ten for RoundToDigits: kPow10[d + 20] = {10^d, 10^-d}, d = -20..20,
// so both directions are multiplications.
struct PowerPair {
  double power;
  double inverse;
};
constexpr std::array<PowerPair, 41> kPow10 = {{
    {1e-20, 1e20}, {1e-19, 1e19}, {1e-18, 1e18}, {1e-17, 1e17}, {1e-16, 1e16},
    {1e-15, 1e15}, {1e-14, 1e14}, {1e-13, 1e13}, {1e-12, 1e12}, {1e-11, 1e11},
    {1e-10, 1e10}, {1e-9, 1e9},   {1e-8, 1e8},   {1e-7, 1e7},   {1e-6, 1e6},
    {1e-5, 1e5},   {1e-4, 1e4},   {1e-3, 1e3},   {1e-2, 1e2},   {1e-1, 1e1},
    {1e0, 1e0},    {1e1, 1e-1},   {1e2, 1e-2},   {1e3, 1e-3},   {1e4, 1e-4},
    {1e5, 1e-5},   {1e6, 1e-6},   {1e7, 1e-7},   {1e8, 1e-8},   {1e9, 1e-9},
    {1e10, 1e-10}, {1e11, 1e-11}, {1e12, 1e-12}, {1e13, 1e-13}, {1e14, 1e-14},
    {1e15, 1e-15}, {1e16, 1e-16}, {1e17, 1e-17}, {1e18, 1e-18}, {1e19, 1e-19},
    {1e20, 1e-20},
}};
static_assert(kPow10.size() == 41);

// Round half to even without touching the floating-point environment.
double RoundHalfEven(double y) {
  const double lower = std::floor(y);
  const double diff = y - lower;  // exact: y and floor(y) are close
  if (diff > 0.5) return lower + 1;
  if (diff < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// Drops the sign of a text that reads back as zero ("-0.00" -> "0.00").
void DropNegativeZero(std::string& s) {
  if (s.empty() || s.front() != '-') return;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] != '0' && s[i] != '.') return;
  }
  s.erase(0, 1);
}

}  // namespace

double ParseNumber(std::string_view text) {
  // Most numbers of a file are already plain: an optional minus, digits and
  // at most one point. They are read where they stand, short ones (15
  // significant digits, 22 decimals) as their digits over a power of ten:
  // both exact in a double, one division gives the correctly rounded value.
  {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    std::uint64_t digits = 0;
    int significant = 0, decimals = -1, count = 0;
    bool plain = true;
    for (; p < end; ++p) {
      const unsigned d = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
      if (d < 10) {
        ++count;
        if (decimals >= 0) ++decimals;
        if (digits != 0 || d != 0) {
          ++significant;
          digits = digits * 10 + d;
        }
      } else if (*p == '.' && decimals < 0) {
        decimals = 0;
      } else {
        plain = false;
        break;
      }
    }
    if (plain && count > 0) {
      if (significant <= 15 && decimals <= 22) {
        const double value = static_cast<double>(digits) / kPowers[decimals < 0 ? 0 : decimals];
        return negative ? -value : value;
      }
      double value = 0;
      return ReadStrictDecimal(text, value) ? value : 0.0;
    }
  }
  // The lenient rule: everything but digits, separators, '-' and the
  // exponent letters is dropped, and the first separator met is the
  // decimal point. What is kept is never longer than the text.
  char small[128];
  std::string large;
  char* kept = small;
  if (text.size() > sizeof small) {
    large.resize(text.size());
    kept = large.data();
  }
  std::size_t n = 0;
  bool pointSeen = false;
  bool leading = true;  // exponent letters before anything else are dropped
  for (char c : text) {
    if (c == '.' || c == ',') {
      leading = false;
      if (!pointSeen) kept[n++] = '.';
      pointSeen = true;
    } else if (IsDigit(c) || c == '-') {
      leading = false;
      kept[n++] = c;
    } else if (c == 'E' || c == 'e') {
      if (!leading) kept[n++] = c;
    }
  }
  if (n == 0) return 0;
  double value = 0;
  return ReadStrictDecimal(std::string_view(kept, n), value) ? value : 0.0;
}

bool IsNumber(std::string_view text) {
  std::size_t lead = 0;
  while (lead < text.size() && (text[lead] == ' ' || text[lead] == '\t')) ++lead;
  {
    // The common case answered where it stands: an optional minus, digits,
    // and a separator with digits after it; few enough digits that reading
    // them can neither overflow nor underflow.
    std::size_t i = lead, digits = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t intStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    bool plain = i > intStart;
    if (plain && i < text.size()) {
      plain = text[i] == '.' || text[i] == ',';
      const std::size_t fracStart = ++i;
      while (i < text.size() && IsDigit(text[i])) ++i;
      plain = plain && i > fracStart && i == text.size();
      digits = i - intStart - 1;
    } else {
      digits = i - intStart;
    }
    if (plain && digits <= 30) return true;
  }
  std::string number(text.substr(lead));
  for (char& c : number) {
    if (c == ',') c = '.';
  }
  double value = 0;
  return ReadStrictDecimal(number, value);
}

bool TryParseInt(std::string_view text, long long& out) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '-') return false;
  }
  if (digits.empty()) return false;
  long long value = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
  out = value;
  return true;
}

double RoundToDigits(double x, int d) {
  if (d < -20 || d > 20) {
    throw std::invalid_argument("RoundToDigits: digit count outside -20..20");
  }
  const PowerPair& p = kPow10[static_cast<std::size_t>(d + 20)];
  double y = x * p.inverse;
  constexpr double kTwoPow64 = 18446744073709551616.0;
  if (std::fabs(y) < kTwoPow64) y = RoundHalfEven(y);
  return y * p.power;
}

namespace {

// y rounded to a whole number, halves to even, for |y| below 2^52: adding
// and taking away 2^52 leaves no fraction, and the addition rounds as
// RoundHalfEven does. Only the sign of a zero may differ.
double NearestWhole(double y) {
  constexpr double kTwoPow52 = 4503599627370496.0;
  return y >= 0 ? (y + kTwoPow52) - kTwoPow52 : (y - kTwoPow52) + kTwoPow52;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

std::size_t FormatFixed(double x, int n, char* out) {
  if (n < -20 || n > 20) throw std::invalid_argument("FloatToFixed: digit count outside -20..20");
  if (n >= 0 && n <= 15 && std::isfinite(x)) {
    // The value rounded to n decimals as a whole number k of units of the
    // last decimal. Below 2^51 units the double nearest k/10^n prints as
    // exactly the digits of k, so they are written directly; the result is
    // the same as formatting the rounded double.
    const double scaled = x * kPow10[static_cast<std::size_t>(20 - n)].inverse;
    constexpr double kExactUnits = 2251799813685248.0;  // 2^51
    const double k = std::fabs(scaled) < 2 * kExactUnits ? NearestWhole(scaled) : scaled;
    if (std::fabs(k) < kExactUnits) {
      unsigned long long units = static_cast<unsigned long long>(std::fabs(k));
      // The digits from the right, two at a time, then zeros up to at least
      // one digit before the point.
      // Sixteen bytes of room after the digits (never more than sixteen of
      // them, or of decimals), so that both parts are copied in one move of
      // known size.
      char digits[40];
      char* end = digits + 24;
      std::memset(end, '0', 16);
      char* first = end;
      while (units >= 100) {
        const auto pair = static_cast<std::size_t>(units % 100) * 2;
        units /= 100;
        first -= 2;
        first[0] = kDigitPairs[pair];
        first[1] = kDigitPairs[pair + 1];
      }
      if (units >= 10) {
        first -= 2;
        first[0] = kDigitPairs[units * 2];
        first[1] = kDigitPairs[units * 2 + 1];
      } else {
        *--first = static_cast<char>('0' + units);
      }
      while (end - first <= n) *--first = '0';
      const std::size_t count = static_cast<std::size_t>(end - first);
      const std::size_t whole = count - static_cast<std::size_t>(n);
      std::size_t size = 0;
      if (k < 0) out[size++] = '-';  // -0 rounds to k == 0 and gets no sign
      // `out` has room for far more than the sixteen bytes each move takes.
      std::memcpy(out + size, first, 16);
      size += whole;
      if (n > 0) {
        out[size++] = '.';
        std::memcpy(out + size, first + whole, 16);
        size += static_cast<std::size_t>(n);
      }
      return size;
    }
  }
  const std::string text = FloatToFixedPlain(RoundToDigits(x, -n), n);
  std::copy(text.begin(), text.end(), out);
  return text.size();
}

std::size_t FormatNumberFixed(std::string_view text, int n, char* out) {
  // A plain number whose digits beyond the n-th decimal are all zeros is
  // exactly representable to n decimals: its digits are the result. The
  // integer part must be written as FloatToFixed writes it (no leading
  // zeros), and the digits kept few enough to be exact in a double.
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  const std::size_t intStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::size_t intDigits = i - intStart;
  bool plain = n >= 0 && n <= 15 && intDigits > 0 && intDigits + static_cast<std::size_t>(n) <= 15 &&
               (intDigits == 1 || text[intStart] != '0');
  std::size_t fracStart = i, fracDigits = 0;
  if (plain && i < text.size()) {
    if (text[i] != '.') {
      plain = false;
    } else {
      fracStart = ++i;
      while (i < text.size() && IsDigit(text[i])) ++i;
      fracDigits = i - fracStart;
      plain = i == text.size();
      for (std::size_t k = static_cast<std::size_t>(n); plain && k < fracDigits; ++k)
        plain = text[fracStart + k] == '0';
    }
  }
  if (!plain) return FormatFixed(ParseNumber(text), n, out);
  std::size_t size = 0;
  bool nonZero = false;
  for (std::size_t k = intStart; k < intStart + intDigits; ++k) nonZero |= text[k] != '0';
  for (std::size_t k = 0; k < fracDigits && k < static_cast<std::size_t>(n); ++k)
    nonZero |= text[fracStart + k] != '0';
  if (negative && nonZero) out[size++] = '-';
  text.copy(out + size, intDigits, intStart);
  size += intDigits;
  if (n > 0) {
    out[size++] = '.';
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
      out[size++] = k < fracDigits ? text[fracStart + k] : '0';
  }
  return size;
}

std::string FloatToFixed(double x, int n) {
  char buffer[kFixedCapacity];
  return std::string(buffer, FormatFixed(x, n, buffer));
}

std::string FloatToFixedPlain(double x, int n) {
  const int decimals = n < 0 ? 0 : n;
  // 1e308 in fixed form has 309 digits; room for sign, point and decimals.
  char buffer[kFixedCapacity];
  const auto [ptr, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return {};
  std::string s(buffer, ptr);
  DropNegativeZero(s);
  return s;
}

std::string DegToPackedDms(double degrees) {
  if (!std::isfinite(degrees) || std::fabs(degrees) >= 1e15) {
    return FloatToFixedPlain(degrees, 0);
  }
  const double whole = std::trunc(degrees);
  std::string s;
  if (degrees < 0 && whole == 0) s = "-";
  s += std::to_string(static_cast<long long>(whole));
  s += '.';

  const auto twoDigits = [&s](double v) {
    const int i = static_cast<int>(v);
    s += static_cast<char>('0' + i / 10 % 10);
    s += static_cast<char>('0' + i % 10);
  };
  const double a = std::fabs(degrees);
  const double minutes = (a - std::trunc(a)) * 60.0;
  twoDigits(std::trunc(minutes));
  const double seconds = (minutes - std::trunc(minutes)) * 60.0;
  twoDigits(std::trunc(seconds));
  // The fraction of the second; when it rounds up to 1 nothing is added and
  // nothing is carried into the seconds.
  const std::string fraction = FloatToFixed(seconds - std::trunc(seconds), 9);
  if (fraction.rfind("0.", 0) == 0) s += fraction.substr(2);
  return s;
}

double Distance2D(double x1, double y1, double x2, double y2) {
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2) {
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  const double dz = z1 - z2;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

PlaneVector PolarToRect(double d, double angleRad) {
  return {d * std::cos(angleRad), d * std::sin(angleRad)};
}

double ArcTan2(double y, double x) { return std::atan2(y, x); }

}  // namespace pelmorant
