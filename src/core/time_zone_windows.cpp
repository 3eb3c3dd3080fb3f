// The time zone on Windows: the system's own zone rules (the zone of the
// user's settings, or the one chosen with UseTimeZone), never the C
// library's TZ, which knows only the daylight-saving rules of the USA.
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "core/datetime.h"
#include "core/windows_text.h"

namespace pelmorant {
namespace {

// Windows zones by the IANA names that mean them today (the zones of Europe,
// where the program is used, and UTC), after the mapping of Unicode CLDR's
// windowsZones.xml. Windows keeps the rules under its own names; another
// IANA name is refused rather than guessed.
struct ZoneName {
  const char* iana;
  const wchar_t* windows;
};
constexpr ZoneName kZones[] = {
    {"UTC", L"UTC"},
    {"Etc/UTC", L"UTC"},
    {"Etc/GMT", L"UTC"},
    {"Europe/Warsaw", L"Central European Standard Time"},
    {"Europe/Sarajevo", L"Central European Standard Time"},
    {"Europe/Zagreb", L"Central European Standard Time"},
    {"Europe/Skopje", L"Central European Standard Time"},
    {"Europe/Berlin", L"W. Europe Standard Time"},
    {"Europe/Amsterdam", L"W. Europe Standard Time"},
    {"Europe/Rome", L"W. Europe Standard Time"},
    {"Europe/Stockholm", L"W. Europe Standard Time"},
    {"Europe/Vienna", L"W. Europe Standard Time"},
    {"Europe/Zurich", L"W. Europe Standard Time"},
    {"Europe/Prague", L"Central Europe Standard Time"},
    {"Europe/Bratislava", L"Central Europe Standard Time"},
    {"Europe/Budapest", L"Central Europe Standard Time"},
    {"Europe/Ljubljana", L"Central Europe Standard Time"},
    {"Europe/Belgrade", L"Central Europe Standard Time"},
    {"Europe/Paris", L"Romance Standard Time"},
    {"Europe/Brussels", L"Romance Standard Time"},
    {"Europe/Copenhagen", L"Romance Standard Time"},
    {"Europe/Madrid", L"Romance Standard Time"},
    {"Europe/London", L"GMT Standard Time"},
    {"Europe/Dublin", L"GMT Standard Time"},
    {"Europe/Lisbon", L"GMT Standard Time"},
    {"Europe/Vilnius", L"FLE Standard Time"},
    {"Europe/Riga", L"FLE Standard Time"},
    {"Europe/Tallinn", L"FLE Standard Time"},
    {"Europe/Helsinki", L"FLE Standard Time"},
    {"Europe/Kiev", L"FLE Standard Time"},
    {"Europe/Kyiv", L"FLE Standard Time"},
    {"Europe/Athens", L"GTB Standard Time"},
    {"Europe/Bucharest", L"GTB Standard Time"},
    {"Europe/Minsk", L"Belarus Standard Time"},
    {"Europe/Moscow", L"Russian Standard Time"},
    {"Europe/Istanbul", L"Turkey Standard Time"},
};

constexpr wchar_t kZonesKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones\\";

// The zone chosen for this process; none: the system's. Set once, before
// any thread starts (see UseTimeZone).
std::optional<DYNAMIC_TIME_ZONE_INFORMATION> g_zone;

// The rules of the zone in force in `year`.
bool ZoneOfYear(USHORT year, TIME_ZONE_INFORMATION& zone) {
  if (g_zone) return GetTimeZoneInformationForYear(year, &*g_zone, &zone) != 0;
  DYNAMIC_TIME_ZONE_INFORMATION current{};
  if (GetDynamicTimeZoneInformation(&current) == TIME_ZONE_ID_INVALID) return false;
  return GetTimeZoneInformationForYear(year, &current, &zone) != 0;
}

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Seconds from 1601-01-01 (the start of FILETIME) to 1970-01-01.
constexpr std::int64_t kFileTimeToUnix = 11'644'473'600;

// Local time minus UTC in seconds at the Unix time `seconds`.
int LocalOffsetSeconds(std::int64_t seconds) {
  const std::int64_t ticks = (seconds + kFileTimeToUnix) * kTicksPerSecond;
  if (ticks < 0) return 0;
  FILETIME utcFile{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc{}, local{};
  TIME_ZONE_INFORMATION zone{};
  if (!FileTimeToSystemTime(&utcFile, &utc) || !ZoneOfYear(utc.wYear, zone) ||
      !SystemTimeToTzSpecificLocalTime(&zone, &utc, &local))
    return 0;
  FILETIME localFile{};
  if (!SystemTimeToFileTime(&local, &localFile)) return 0;
  const std::int64_t localTicks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(localFile.dwHighDateTime) << 32) |
                                localFile.dwLowDateTime);
  return static_cast<int>((localTicks - ticks) / kTicksPerSecond);
}

// Now, in 100 ns steps since 1601-01-01 UTC.
std::int64_t TicksNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) |
                                   now.dwLowDateTime);
}

// The zone of the registry key `name`, with the names and rules of its
// entry; false when Windows has no such zone.
bool ReadZone(const std::wstring& name, DYNAMIC_TIME_ZONE_INFORMATION& zone) {
  if (name.empty() || name.size() >= std::size(zone.TimeZoneKeyName) ||
      name.find(L'\\') != std::wstring::npos)
    return false;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kZonesKey + name).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return false;
  // REG_TZI_FORMAT: the biases and the two change dates.
  struct {
    LONG bias, standardBias, daylightBias;
    SYSTEMTIME standardDate, daylightDate;
  } tzi{};
  DWORD size = sizeof tzi;
  const bool ok = RegQueryValueExW(key, L"TZI", nullptr, nullptr, reinterpret_cast<BYTE*>(&tzi),
                                   &size) == ERROR_SUCCESS &&
                  size == sizeof tzi;
  RegCloseKey(key);
  if (!ok) return false;
  zone = DYNAMIC_TIME_ZONE_INFORMATION{};
  zone.Bias = tzi.bias;
  zone.StandardBias = tzi.standardBias;
  zone.DaylightBias = tzi.daylightBias;
  zone.StandardDate = tzi.standardDate;
  zone.DaylightDate = tzi.daylightDate;
  name.copy(zone.TimeZoneKeyName, name.size());
  return true;
}

}  // namespace

int UtcOffsetMinutes() {
  return -LocalOffsetSeconds(TicksNow() / kTicksPerSecond - kFileTimeToUnix) / 60;
}

int UtcOffsetMinutesAt(DateTime utc) {
  const double seconds = ToUnixSeconds(utc);
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) return UtcOffsetMinutes();
  return -LocalOffsetSeconds(static_cast<std::int64_t>(std::floor(seconds))) / 60;
}

DateTime NowLocal() {
  const std::int64_t ticks = TicksNow();
  const double unixSeconds =
      static_cast<double>(ticks) / kTicksPerSecond - static_cast<double>(kFileTimeToUnix);
  return FromUnixSeconds(unixSeconds + LocalOffsetSeconds(ticks / kTicksPerSecond - kFileTimeToUnix));
}

const char* TimeZoneNameHint() {
  return "on Windows an IANA name of Europe's zones such as Europe/Warsaw, UTC, or the name of "
         "a Windows zone such as \"Central European Standard Time\"";
}

bool UseTimeZone(std::string_view name) {
  // A Windows zone by its own name ("Central European Standard Time"), or
  // an IANA name of the table.
  std::wstring windowsName = windows::Wide(name);
  for (const ZoneName& zone : kZones) {
    if (name == zone.iana) {
      windowsName = zone.windows;
      break;
    }
  }
  DYNAMIC_TIME_ZONE_INFORMATION zone{};
  if (!ReadZone(windowsName, zone)) return false;
  g_zone = zone;
  return true;
}

}  // namespace pelmorant
