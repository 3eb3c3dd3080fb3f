/*
 * Finds the platform's special folders and the running program's path, with Windows and POSIX
 * branches chosen at compile time. GetSpecialFolder maps an id to one folder: on Windows a
 * known-folder query, on POSIX an absolute XDG variable, else a default under the home folder or
 * taken from the data-folder list. Any exception yields the empty path, and a found folder loses
 * its trailing delimiters. ResolveProgramPath tries, in turn, an argv0 with a folder that names an
 * existing file, the platform's own record of the executable, a PATH search for a bare name on
 * POSIX, and argv0 made absolute, and falls back to argv0 unchanged.
 */
#include "core/folders.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>
#ifdef _MSC_VER
#pragma comment(lib, "shell32.lib")
#pragma comment(lib, "ole32.lib")
#endif
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace pelmorant {
namespace {

// Strips trailing '/' and '\\' while more than one character is left, so "/" stays and
// "/srv/data//" becomes "/srv/data"; a three-character drive root such as "C:\" is kept as well.
fs::path WithoutTrailingDelimiter(fs::path p) {
  std::string s = p.string();
  while (s.size() > 1 && (s.back() == '/' || s.back() == '\\') &&
         !(s.size() == 3 && s[1] == ':'))  // keep "C:\"
    s.pop_back();
  return fs::path(s);
}

#ifdef _WIN32

// The empty path stands for failure; the shell's buffer is freed in every case, and CoTaskMemFree
// accepts null.
fs::path KnownFolder(const KNOWNFOLDERID& id) {
  PWSTR raw = nullptr;
  fs::path result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &raw)) && raw)
    result = fs::path(raw);
  CoTaskMemFree(raw);
  return result;
}

#else

// An environment variable that holds an absolute path; the XDG rules ignore
// relative ones.
fs::path AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  fs::path p(value);
  return p.is_absolute() ? p : fs::path();
}

// An absolute $HOME wins; otherwise the home field of the real user's password entry, accepted
// only when it starts with '/'; empty when neither gives one.
fs::path HomeFolder() {
  fs::path home = AbsoluteFromEnv("HOME");
  if (!home.empty()) return home;
  // No usable $HOME (a service, a cleared environment): the password database.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the limit is indeterminate, hence the fixed 16384-byte fallback.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/')
    return fs::path(found->pw_dir);
  return {};
}

// Empty rather than a relative path when no home folder is known, so the caller's result is empty
// too.
fs::path UnderHome(const char* relative) {
  const fs::path home = HomeFolder();
  return home.empty() ? fs::path() : home / relative;
}

// Returns the first absolute entry of the colon-separated list, skipping empty and relative ones;
// an unset variable or a list with no absolute entry gives /usr/share. Example:
// "share::/opt/share" yields /opt/share.
fs::path FirstDataDir() {
  const char* value = std::getenv("XDG_DATA_DIRS");
  if (value != nullptr) {
    std::string list(value);
    std::size_t start = 0;
    // The <= test makes the text after the last colon, even an empty one, be looked at too; start
    // passes size only after that.
    while (start <= list.size()) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      fs::path p(list.substr(start, end - start));
      if (p.is_absolute()) return p;
      start = end + 1;
    }
  }
  return fs::path("/usr/share");
}

#endif

}  // namespace

fs::path GetSpecialFolder(int id) {
  fs::path folder;
  try {
#ifdef _WIN32
    switch (id) {
      case kFolderUserData: folder = KnownFolder(FOLDERID_RoamingAppData); break;
      case kFolderUserConfig: folder = KnownFolder(FOLDERID_LocalAppData); break;
      case kFolderSystemData: folder = KnownFolder(FOLDERID_ProgramData); break;
      default: break;
    }
#else
    switch (id) {
      case kFolderUserData:
        folder = AbsoluteFromEnv("XDG_DATA_HOME");
        if (folder.empty()) folder = UnderHome(".local/share");
        break;
      case kFolderUserConfig:
        folder = AbsoluteFromEnv("XDG_CONFIG_HOME");
        if (folder.empty()) folder = UnderHome(".config");
        break;
      case kFolderSystemData:
        folder = FirstDataDir();
        break;
      default:
        break;
    }
#endif
  } catch (...) {
    return {};
  }
  // Only a found folder is trimmed, so an unknown id still returns the empty path.
  return folder.empty() ? folder : WithoutTrailingDelimiter(folder);
}

fs::path ResolveProgramPath(std::string_view argv0) {
  std::error_code ec;
  const fs::path given{std::string(argv0)};
  try {
    // A path given with a folder is taken as it stands, made absolute.
    if (given.has_parent_path()) {
      // A candidate that is missing or not a regular file drops through to the later steps instead
      // of failing.
      fs::path p = fs::absolute(given, ec);
      if (!ec && fs::is_regular_file(p, ec)) return p.lexically_normal();
    }
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
      // A truncated name makes the call return the full buffer size, so n equal to the size
      // doubles the buffer and retries; 0 means failure and moves on to argv0.
      DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
      if (n == 0) break;
      if (n < buffer.size()) return fs::path(buffer.substr(0, n));
      buffer.resize(buffer.size() * 2);
    }
#else
    // A missing /proc sets ec and the search carries on.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self;
    // A bare name: the first match on PATH.
    if (!given.has_parent_path() && !given.empty()) {
      if (const char* path = std::getenv("PATH")) {
        std::string list(path);
        std::size_t start = 0;
        while (start <= list.size()) {
          std::size_t end = list.find(':', start);
          if (end == std::string::npos) end = list.size();
          fs::path dir(list.substr(start, end - start));
          // An empty PATH entry stands for the current folder.
          if (dir.empty()) dir = ".";
          fs::path candidate = dir / given;
          // Both execute permission and a regular file are required, so a folder of the same name
          // is passed over.
          if (access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate, ec))
            return fs::absolute(candidate, ec).lexically_normal();
          start = end + 1;
        }
      }
    }
#endif
    fs::path p = fs::absolute(given, ec);
    if (!ec) return p.lexically_normal();
  } catch (...) {
  }
  // Reached when absolute() fails or anything throws.
  return given;
}

}  // namespace pelmorant
