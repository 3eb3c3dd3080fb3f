// The time zone on POSIX systems: the C library's, from TZ or the system's
// zone database.
#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/datetime.h"

namespace pelmorant {
namespace {

int LocalOffsetSeconds(std::time_t at) {
  std::tm local{};
  if (!localtime_r(&at, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

}  // namespace

int UtcOffsetMinutes() { return -LocalOffsetSeconds(std::time(nullptr)) / 60; }

int UtcOffsetMinutesAt(DateTime utc) {
  const double seconds = ToUnixSeconds(utc);
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) return UtcOffsetMinutes();
  return -LocalOffsetSeconds(static_cast<std::time_t>(std::floor(seconds))) / 60;
}

DateTime NowLocal() {
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  const double unixSeconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
  return FromUnixSeconds(unixSeconds + LocalOffsetSeconds(now.tv_sec));
}

const char* TimeZoneNameHint() { return "an IANA name such as Europe/Warsaw"; }

bool UseTimeZone(std::string_view name) {
  // A zone is a file of the system's zone database, named by a relative
  // path of letters, digits and "/_+-" (never "..").
  if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '_' && c != '+' && c != '-')
      return false;
  const char* folder = std::getenv("TZDIR");
  const std::string database = folder && *folder ? folder : "/usr/share/zoneinfo";
  struct stat info {};
  if (::stat((database + "/" + std::string(name)).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return false;
  ::setenv("TZ", std::string(name).c_str(), 1);
  ::tzset();
  return true;
}

}  // namespace pelmorant
