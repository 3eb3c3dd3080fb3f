// Date-time values and time zones. A date-time value is the number of days
// since 30 December 1899 with the time of day as the fraction.
#pragma once

#include <string>
#include <string_view>

namespace pelmorant {

using DateTime = double;

// UTC minus local time in minutes, from the platform's time zone at this moment.
int UtcOffsetMinutes();
// UTC minus local time in minutes at the moment `utc` (daylight saving time
// of that date included).
int UtcOffsetMinutesAt(DateTime utc);
// t + offset/1440 and t - offset/1440; while the result is negative one day is added.
DateTime LocalToUtc(DateTime t, int offsetMinutes);
DateTime UtcToLocal(DateTime t, int offsetMinutes);

DateTime EncodeDate(int year, int month, int day);
DateTime EncodeTime(int hour, int minute, double second);
struct DateParts {
  int year, month, day, hour, minute, second;
};
DateParts DecodeDateTime(DateTime t);
DateTime FromUnixSeconds(double seconds);
double ToUnixSeconds(DateTime t);

// The fixed formats that stand in for the system's: short date "dd.mm.yyyy",
// long time "hh:mm:ss".
std::string FormatShortDate(DateTime t);
std::string FormatLongTime(DateTime t);
// Reads "h:mm[:ss[.fff]]" as a time of day; false when it is not one.
bool ParseTimeOfDay(std::string_view text, DateTime& out);

// Current local date-time of the system.
DateTime NowLocal();

// Makes the IANA time zone `name` ("Europe/Warsaw") the zone of this process
// from now on, for every local time it shows. False, and nothing changed,
// when the system does not know the zone. Call it before any thread starts.
// Windows keeps its zones under names of its own ("Central European Standard
// Time"): there it takes those, and the IANA names of Europe's zones and UTC
// by the zone of Windows that has their rules; it refuses other IANA names.
bool UseTimeZone(std::string_view name);

// What UseTimeZone takes, for a message: "an IANA name such as ...".
const char* TimeZoneNameHint();

}  // namespace pelmorant
