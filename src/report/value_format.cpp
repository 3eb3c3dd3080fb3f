/*
 * Converts field-program texts into report values. ParsePackedDegrees takes a packed DDD.MMSS
 * angle apart: WholeDegrees reads the degrees, then two-digit minutes and seconds (checked by
 * TwoDigits) and any fraction of a second are added. Degree-minute-second texts, GM codes and mode
 * names become decimal degrees or short labels. Range tests screen values before printing or
 * geodetic conversion, and times of day move between UTC and local time.
 */
#include "report/value_format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/datetime.h"
#include "core/numbers.h"
#include "core/text.h"

namespace pelmorant {
namespace {

// Two characters that must be digits, read as a whole number.
int TwoDigits(std::string_view text, std::string_view whole) {
  // The error quotes the whole text, minus sign included, not just the failing pair.
  if (text.size() < 2 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
      !std::isdigit(static_cast<unsigned char>(text[1])))
    throw std::runtime_error("\"" + std::string(whole) + "\" is not a valid packed angle");
  return (text[0] - '0') * 10 + (text[1] - '0');
}

// The whole degrees of a packed angle: the digits before the point. Up to
// 15 significant digits the number cannot round up to the next degree, so
// they are its integer part; otherwise the number is read whole.
double WholeDegrees(std::string_view text) {
  std::size_t i = 0, significant = 0;
  double whole = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Leading zeros are not significant. In "0012.3045" only 12 and 3045 count, 6 digits in all.
    if (whole != 0 || text[i] != '0') ++significant;
    whole = whole * 10 + (text[i] - '0');
  }
  const std::size_t integerDigits = i;
  if (i < text.size() && text[i] == '.') ++i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (significant > 0 || text[i] != '0') ++significant;
  // Within 15 significant digits the digit-by-digit integer is exact. A sign, exponent or any
  // other character stops the scan short of the end and sends the text to ParseNumber, truncated
  // toward zero.
  if (integerDigits > 0 && i == text.size() && significant <= 15) return whole;
  return std::trunc(ParseNumber(text));
}

double UnsignedPackedDegrees(std::string_view text, std::string_view whole) {
  double value = WholeDegrees(text);
  const auto dot = text.find('.');
  if (dot == std::string_view::npos) return value;
  std::string_view rest = text.substr(dot + 1);
  if (rest.size() < 2) return value;
  // "123.4530" gives 123 + 45/60 + 30/3600 = 123.758333…; "12.30" stops after the minutes at 12.5.
  value += TwoDigits(rest, whole) / 60.0;
  rest.remove_prefix(2);
  if (rest.size() < 2) return value;
  value += TwoDigits(rest, whole) / 3600.0;
  rest.remove_prefix(2);
  if (rest.empty()) return value;
  // The fraction of the second: the digits that are left, after a point.
  char fraction[64];
  // Short tails are copied into a stack buffer behind a point. For "10.30155" the rest "5" reads
  // ".5", adding 0.5/3600.
  if (rest.size() < sizeof fraction) {
    fraction[0] = '.';
    rest.copy(fraction + 1, rest.size());
    return value + ParseNumber(std::string_view(fraction, rest.size() + 1)) / 3600.0;
  }
  return value + ParseNumber("." + std::string(rest)) / 3600.0;
}

}  // namespace

double ParsePackedDegrees(std::string_view text) {
  // The sign is stripped first, so minutes and seconds add to the magnitude: "-12.30" gives -12.5,
  // not -11.5.
  if (!text.empty() && text.front() == '-') return -UnsignedPackedDegrees(text.substr(1), text);
  return UnsignedPackedDegrees(text, text);
}

double ParseDmsText(std::string_view text) {
  std::string t = Trim(text);
  if (t.empty()) return 0;
  bool negative = false;
  if (t[0] == 'N' || t[0] == 'S' || t[0] == 'E' || t[0] == 'W') {
    negative = t[0] == 'S' || t[0] == 'W';
    t.erase(0, 1);
  }
  // Degree signs, a stray 'Â' and apostrophes become blanks, and double blanks merge.
  // "N52°30'15.5\"" thus splits into 52, 30 and 15.5, giving 52.504305…
  ReplaceAll(t, "°", " ");
  ReplaceAll(t, "Â", " ");
  ReplaceAll(t, "'", " ");
  ReplaceAll(t, "  ", " ");
  ReplaceAll(t, "\"", "");
  // Split at blanks only; the degree words never hold other separators.
  StringList words;
  std::string word;
  for (char c : t) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  // Exactly three words are required, and degrees and minutes must be whole numbers; anything else
  // reads 0.
  if (words.size() != 3) return 0;
  long long degrees = 0, minutes = 0;
  if (!TryParseInt(words[0], degrees) || !TryParseInt(words[1], minutes)) return 0;
  const double value = static_cast<double>(degrees) + static_cast<double>(minutes) / 60.0 +
                       ParseNumber(words[2]) / 3600.0;
  return negative ? -value : value;
}

std::string SolutionName(std::string_view gmText) {
  long long code = 0;
  // An unreadable code counts as 0 and yields "Unk."; codes 4 and 10 both give "Fix".
  if (!TryParseInt(Trim(gmText), code)) code = 0;
  switch (code) {
    case 1: return "User";
    case 2: return "Auto";
    case 3: return "Float";
    case 4: return "Fix";
    case 5: return "Copied";
    case 6: return "Code";
    case 7: return "WASS";
    case 10: return "Fix";
    default: return "Unk.";
  }
}

bool InSurveyRange(double value) { return std::isfinite(value) && std::fabs(value) <= kSurveyRangeM; }

bool IsUsablePosition(double latDeg, double lonDeg, double heightM) {
  return std::isfinite(latDeg) && std::fabs(latDeg) <= 90 && std::isfinite(lonDeg) &&
         std::fabs(lonDeg) <= 360 && std::isfinite(heightM) && std::fabs(heightM) <= 1e6;
}

std::string ShortModeName(std::string mode) {
  // Whole names are matched first and case-sensitively. Any remaining "FIXED" is then shortened,
  // so "FIXED RTK" becomes "Fix RTK".
  if (mode == "RTK X")
    mode = "RTK-X";
  else if (mode == "StarFire Dual GNSS" || mode == "StarFire Dual")
    mode = "SFdual";
  else if (mode == "RTK Fixed")
    mode = "Fix";
  if (mode.find("FIXED") != std::string::npos) ReplaceAll(mode, "FIXED", "Fix");
  return mode;
}

std::string FormatDayMonthYear(double dateTime) {
  std::string date = FormatShortDate(dateTime);
  for (char& c : date)
    if (c == '.') c = '-';
  return date;
}

bool IsNetworkStream(std::string_view name) {
  return Contains(name, "_VRS") || Contains(name, "VRS_") || Contains(name, "_MAC") ||
         Contains(name, "MAC_");
}

std::string FormatNumberText(std::string_view text, int width, int decimals) {
  if (text.empty()) return {};
  char number[kFixedCapacity];
  return PadText(std::string_view(number, FormatNumberFixed(text, decimals, number)), width);
}

namespace {

std::string MoveTimeText(std::string_view text, int offsetMinutes, bool toUtc) {
  DateTime t = 0;
  // A text that is not a time of day yields an empty string, never a shifted default time.
  if (!ParseTimeOfDay(Trim(text), t)) return {};
  return FormatLongTime(toUtc ? LocalToUtc(t, offsetMinutes) : UtcToLocal(t, offsetMinutes));
}

}  // namespace

std::string GmtToLocalTimeText(std::string_view text, int utcOffsetMinutes) {
  return MoveTimeText(text, utcOffsetMinutes, false);
}

std::string LocalToGmtTimeText(std::string_view text, int utcOffsetMinutes) {
  return MoveTimeText(text, utcOffsetMinutes, true);
}

}  // namespace pelmorant
