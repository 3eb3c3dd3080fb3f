/*
 * Tests the date-time helpers on day-count doubles: whole days from 30 December 1899, with the
 * time of day as the fraction. So 1970-01-01 is 25569 and one second is kSecond. The cases cover
 * encoding, decoding with rounding to whole seconds, fixed formats, Unix seconds, zone shifts and
 * offsets, and the time-of-day parser. Zones are selected through test::ScopedTimeZone and checked
 * with Selected before use.
 */
#include "core/datetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "scoped_env.h"

namespace pelmorant {
namespace {

constexpr double kSecond = 1.0 / 86400;

TEST(DateTime, EncodeDateCountsDaysFrom1899) {
  struct Case {
    int y, m, d;
    double days;
  };
  // 2000-02-29 exists under the 400-year rule; the day before the epoch is -1.
  const Case cases[] = {
      {1899, 12, 30, 0}, {1900, 1, 1, 2},     {1970, 1, 1, 25569},
      {2000, 2, 29, 36585}, {2024, 2, 29, 45351}, {1899, 12, 29, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
  }
  EXPECT_NEAR(EncodeTime(12, 30, 15.5), (12 * 3600 + 30 * 60 + 15.5) * kSecond, 1e-12);
}

TEST(DateTime, DecodeRoundsToWholeSeconds) {
  struct Case {
    double t;
    DateParts parts;
  };
  const double day = EncodeDate(2024, 2, 29);
  // -1.25 decodes as day -1 at 06:00: the fraction's size 0.25 is the time of day, not 1 - 0.25.
  const Case cases[] = {
      {day + 0.5, {2024, 2, 29, 12, 0, 0}},
      {day + 0.5 + 0.4 * kSecond, {2024, 2, 29, 12, 0, 0}},
      {day + 0.5 + 0.6 * kSecond, {2024, 2, 29, 12, 0, 1}},
      {day + EncodeTime(23, 59, 59.7), {2024, 3, 1, 0, 0, 0}},  // rounds into the next day
      {day + EncodeTime(13, 7, 9), {2024, 2, 29, 13, 7, 9}},
      {-1.25, {1899, 12, 29, 6, 0, 0}},
  };
  for (const Case& c : cases) {
    const DateParts p = DecodeDateTime(c.t);
    EXPECT_EQ(std::tie(p.year, p.month, p.day, p.hour, p.minute, p.second),
              std::tie(c.parts.year, c.parts.month, c.parts.day, c.parts.hour, c.parts.minute,
                       c.parts.second))
        << c.t;
  }
}

TEST(DateTime, FixedFormats) {
  const double t = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9);
  EXPECT_EQ(FormatShortDate(t), "05.03.2024");
  EXPECT_EQ(FormatLongTime(t), "07:08:09");
}

TEST(DateTime, UnixSeconds) {
  EXPECT_EQ(FromUnixSeconds(0), 25569);
  // (45351 - 25569) days × 86400 + 43200 s = 1709208000, noon UTC on 2024-02-29.
  EXPECT_NEAR(FromUnixSeconds(1709208000), EncodeDate(2024, 2, 29) + 0.5, 1e-9);
  EXPECT_NEAR(ToUnixSeconds(EncodeDate(2024, 2, 29) + 0.5), 1709208000, 1e-4);
}

TEST(DateTime, ZoneShiftsKeepTheTimeOfDayPositive) {
  const double tol = 1e-12;  // days
  // The offset is UTC minus local in minutes, so -120 means local time is two hours ahead and
  // UtcToLocal adds 120/1440 of a day.
  EXPECT_NEAR(UtcToLocal(0.5, -120), 0.5 + 120 / 1440.0, tol);
  EXPECT_NEAR(LocalToUtc(0.5, -120), 0.5 - 120 / 1440.0, tol);
  EXPECT_NEAR(LocalToUtc(0.01, -120), 1.01 - 120 / 1440.0, tol);  // one day added
  EXPECT_NEAR(UtcToLocal(0.01, 60), 1.01 - 60 / 1440.0, tol);
  EXPECT_NEAR(UtcToLocal(1.9, -180), 1.9 + 180 / 1440.0, tol);   // nothing taken off above a day
  // A negative value with no offset comes out as its time of day, 0.5.
  EXPECT_NEAR(LocalToUtc(-3.5, 0), 0.5, tol);
}

TEST(DateTime, UtcOffsetFollowsTheZone) {
  // Zones without daylight saving time, by the rules of each system.
  struct FixedZone {
    const char* zone;
    int utcMinusLocal;  // minutes
  };
#ifdef _WIN32
  const FixedZone fixed[] = {{"Arab Standard Time", -180}, {"India Standard Time", -330}};
  const char* centralEurope = "Europe/Warsaw";
#else
  // POSIX zone strings give hours west of UTC, so "<+03>-3" is 180 minutes ahead (-180) and
  // "<-0530>5:30" is 330 minutes behind.
  const FixedZone fixed[] = {{"<+03>-3", -180}, {"<-0530>5:30", 330}};
  // Summer time from the last Sunday of March to the last Sunday of October, ending at 03:00.
  const char* centralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
#endif
  for (const FixedZone& c : fixed) {
    const test::ScopedTimeZone zone(c.zone);
    ASSERT_TRUE(zone.Selected()) << c.zone;
    EXPECT_EQ(UtcOffsetMinutes(), c.utcMinusLocal) << c.zone;
  }
  // Central European time: the offset of a date follows its season.
  const test::ScopedTimeZone zone(centralEurope);
  ASSERT_TRUE(zone.Selected());
  EXPECT_EQ(UtcOffsetMinutesAt(EncodeDate(2026, 1, 15)), -60);
  EXPECT_EQ(UtcOffsetMinutesAt(EncodeDate(2026, 7, 15)), -120);
  // The switch to summer time: 29 March 2026, 01:00 UTC.
  EXPECT_EQ(UtcOffsetMinutesAt(EncodeDate(2026, 3, 29) + EncodeTime(0, 59, 0)), -60);
  EXPECT_EQ(UtcOffsetMinutesAt(EncodeDate(2026, 3, 29) + EncodeTime(1, 1, 0)), -120);
}

TEST(DateTime, ZonesTheSystemDoesNotKnowAreRefused) {
  // Empty names and names with path steps are refused too.
  for (const char* name : {"", "Mars/Olympus_Mons", "../../etc/passwd", "Europe/Warsaw/.."})
    EXPECT_FALSE(UseTimeZone(name)) << name;
#ifdef _WIN32
  // Windows names zones its own way: an IANA name outside Europe is refused,
  // not guessed.
  EXPECT_FALSE(UseTimeZone("America/Chicago"));
#endif
}

TEST(ParseTimeOfDay, AcceptedAndRejectedForms) {
  struct Case {
    const char* text;
    bool ok;
    double seconds;
  };
  // Hours take one or two digits below 24, minutes exactly two, and optional seconds two digits
  // with a fraction that needs a digit; no spaces or trailing text.
  const Case cases[] = {
      {"7:05", true, 7 * 3600 + 5 * 60},
      {"07:05:09", true, 7 * 3600 + 5 * 60 + 9},
      {"23:59:59.125", true, 86399.125},
      {"0:00", true, 0},
      {"24:00", false, 0},   {"7:5", false, 0},      {"7:60", false, 0},
      {"7:05:", false, 0},   {"7:05:9", false, 0},   {"7:05:09.", false, 0},
      {"7:05:09x", false, 0}, {" 7:05", false, 0},   {"", false, 0},
      {"123:00", false, 0},
  };
  for (const Case& c : cases) {
    double t = -1;
    EXPECT_EQ(ParseTimeOfDay(c.text, t), c.ok) << c.text;
    if (c.ok) {
      // t comes back in days, so it is multiplied by 86400 to compare in seconds.
      EXPECT_NEAR(t * 86400, c.seconds, 1e-6) << c.text;  // seconds
    }
  }
}

TEST(DateTime, NowLocalIsToday) {
  const double now = NowLocal();
  // Any date from 2020 to 2100 is a sane reading of the system clock.
  EXPECT_GT(now, EncodeDate(2020, 1, 1));
  EXPECT_LT(now, EncodeDate(2100, 1, 1));
}

}  // namespace
}  // namespace pelmorant
