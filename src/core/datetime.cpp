// Date-time values (days since 30 December 1899, time of day as the
// fraction). The time zone is the platform's: time_zone_posix.cpp and
// time_zone_windows.cpp.
#include "core/datetime.h"

#include <cmath>
#include <cstdio>

namespace pelmorant {

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Days from 1899-12-30 to 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil).
long long DaysFromCivil(long long y, long long m, long long d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Adds whole days until t is not negative (the result of the loop "while
// negative add one day", without looping over a huge or infinite value).
DateTime AddDaysWhileNegative(DateTime t) {
  if (t < 0) {
    t += std::ceil(-t);
    if (t < 0) t += 1;
  }
  return t;
}

}  // namespace

DateTime LocalToUtc(DateTime t, int offsetMinutes) {
  return AddDaysWhileNegative(t + offsetMinutes / 1440.0);
}

DateTime UtcToLocal(DateTime t, int offsetMinutes) {
  return AddDaysWhileNegative(t - offsetMinutes / 1440.0);
}

DateTime EncodeDate(int year, int month, int day) {
  return static_cast<double>(DaysFromCivil(year, month, day)) + kUnixEpochDays;
}

DateTime EncodeTime(int hour, int minute, double second) {
  return (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
}

DateParts DecodeDateTime(DateTime t) {
  DateParts parts{1899, 12, 30, 0, 0, 0};
  if (!std::isfinite(t) || std::fabs(t) > 1e8) return parts;
  // The integer part is the day and the fraction the time of day, for
  // negative values too (-1.25 is 29 December 1899, 06:00).
  long long days = static_cast<long long>(std::trunc(t));
  long long seconds = std::llround(std::fabs(t - std::trunc(t)) * kSecondsPerDay);
  if (seconds >= 86400) {  // rounded up into the next day
    seconds -= 86400;
    days += t < 0 ? -1 : 1;
  }
  CivilFromDays(days - static_cast<long long>(kUnixEpochDays), parts.year, parts.month, parts.day);
  parts.hour = static_cast<int>(seconds / 3600);
  parts.minute = static_cast<int>(seconds / 60 % 60);
  parts.second = static_cast<int>(seconds % 60);
  return parts;
}

DateTime FromUnixSeconds(double seconds) { return kUnixEpochDays + seconds / kSecondsPerDay; }

double ToUnixSeconds(DateTime t) { return (t - kUnixEpochDays) * kSecondsPerDay; }

namespace {

// Three numbers of at least two, two and `lastWidth` digits with the
// separator between them, as "%02d<sep>%02d<sep>%0<lastWidth>d" writes them.
std::string ThreeNumbers(int a, int b, int c, char separator, int lastWidth) {
  const auto fits = [](int v, int width) { return v >= 0 && v < (width == 2 ? 100 : 10000); };
  if (!fits(a, 2) || !fits(b, 2) || !fits(c, lastWidth)) {
    char buffer[48];
    const char format[] = {'%', '0', '2', 'd', separator, '%', '0', '2', 'd', separator, '%', '0',
                           static_cast<char>('0' + lastWidth), 'd', '\0'};
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
  }
  std::string text(6 + static_cast<std::size_t>(lastWidth), separator);
  text[0] = static_cast<char>('0' + a / 10);
  text[1] = static_cast<char>('0' + a % 10);
  text[3] = static_cast<char>('0' + b / 10);
  text[4] = static_cast<char>('0' + b % 10);
  for (int i = lastWidth - 1, v = c; i >= 0; --i, v /= 10) text[6 + static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
  return text;
}

}  // namespace

std::string FormatShortDate(DateTime t) {
  const DateParts p = DecodeDateTime(t);
  return ThreeNumbers(p.day, p.month, p.year, '.', 4);
}

std::string FormatLongTime(DateTime t) {
  const DateParts p = DecodeDateTime(t);
  return ThreeNumbers(p.hour, p.minute, p.second, ':', 2);
}

bool ParseTimeOfDay(std::string_view text, DateTime& out) {
  std::size_t i = 0;
  // Reads between minDigits and maxDigits digits at i.
  const auto number = [&](std::size_t minDigits, std::size_t maxDigits, int& value) {
    const std::size_t start = i;
    value = 0;
    while (i < text.size() && i - start < maxDigits && text[i] >= '0' && text[i] <= '9') {
      value = value * 10 + (text[i++] - '0');
    }
    return i - start >= minDigits;
  };
  int hour = 0;
  int minute = 0;
  int second = 0;
  double fraction = 0;
  if (!number(1, 2, hour) || hour > 23) return false;
  if (i >= text.size() || text[i++] != ':') return false;
  if (!number(2, 2, minute) || minute > 59) return false;
  if (i < text.size()) {
    if (text[i++] != ':') return false;
    if (!number(2, 2, second) || second > 59) return false;
    if (i < text.size()) {
      if (text[i++] != '.') return false;
      double scale = 0.1;
      const std::size_t start = i;
      for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10) {
        fraction += (text[i] - '0') * scale;
      }
      if (i == start || i != text.size()) return false;
    }
  }
  out = EncodeTime(hour, minute, second + fraction);
  return true;
}

}  // namespace pelmorant
