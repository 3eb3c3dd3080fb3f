// The environment variables a test changes, restored afterwards, and a
// stand-in for a full disk; the temporary folder comes from temp_folder.h.
#pragma once

#include <signal.h>
#include <stdlib.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <time.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/datetime.h"
#include "temp_folder.h"

namespace pelmorant::test {

// Sets or clears environment variables for one test and restores them.
class ScopedEnv {
 public:
  ~ScopedEnv() { Restore(); }
  // Puts back what the variables held before.
  void Restore() {
    for (const auto& [name, value] : saved_) Put(name, value);
    saved_.clear();
  }
  // `value` is UTF-8 text.
  void Set(const std::string& name, const std::string& value) {
    Save(name);
    Put(name, value);
  }
  void Unset(const std::string& name) {
    Save(name);
    Put(name, std::nullopt);
  }

 private:
  static void Put(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // The wide environment, which the program reads on Windows; an empty
    // value removes the variable there.
    const std::wstring wideName = PathFromUtf8(name).native();
    _wputenv_s(wideName.c_str(), value ? PathFromUtf8(*value).c_str() : L"");
#else
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
#endif
  }

  void Save(const std::string& name) {
    if (saved_.count(name)) return;
#ifdef _WIN32
    const wchar_t* v = _wgetenv(PathFromUtf8(name).c_str());
    saved_[name] = v ? std::optional<std::string>(PathToUtf8(v)) : std::nullopt;
#else
    const char* v = std::getenv(name.c_str());
    saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
#endif
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

// The time zone of one test, the one before afterwards. On POSIX a TZ rule;
// on Windows one of the system's own zones by its name (the C library's TZ
// is not what the program reads there).
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& zone) {
#ifdef _WIN32
    DYNAMIC_TIME_ZONE_INFORMATION system{};
    GetDynamicTimeZoneInformation(&system);
    systemZone_ = PathToUtf8(system.TimeZoneKeyName);
    selected_ = UseTimeZone(zone);
#else
    env_.Set("TZ", zone);
    ::tzset();
    selected_ = true;
#endif
  }
  ~ScopedTimeZone() {
#ifdef _WIN32
    UseTimeZone(systemZone_);
#else
    env_.Restore();
    ::tzset();
#endif
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
  // False when the system does not know the zone.
  bool Selected() const { return selected_; }

 private:
  bool selected_ = false;
#ifdef _WIN32
  std::string systemZone_;
#else
  ScopedEnv env_;
#endif
};

#ifndef _WIN32
// While it lives, no file of this process may grow: every write fails with
// EFBIG, as on a full disk (root can write anywhere, so a read-only folder
// would not do).
class FileSizeLimit {
 public:
  FileSizeLimit() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t oldHandler_ = SIG_DFL;
};
#endif

}  // namespace pelmorant::test
