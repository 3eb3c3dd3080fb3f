// The special folders and the program's path on POSIX systems (XDG base
// directories, /proc).
#include "core/folders.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pelmorant {
namespace {

// Strips trailing delimiters but keeps a lone "/" and a three-character drive root such as "C:\";
// "/var/lib//" becomes "/var/lib".
fs::path WithoutTrailingDelimiter(fs::path p) {
  std::string s = p.string();
  while (s.size() > 1 && (s.back() == '/' || s.back() == '\\') &&
         !(s.size() == 3 && s[1] == ':'))  // keep "C:\"
    s.pop_back();
  return fs::path(s);
}


// An environment variable that holds an absolute path; the XDG rules ignore
// relative ones.
fs::path AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  fs::path p(value);
  return p.is_absolute() ? p : fs::path();
}

// An absolute $HOME first, then the home field of the real user's password entry when it starts
// with '/'; empty otherwise.
fs::path HomeFolder() {
  fs::path home = AbsoluteFromEnv("HOME");
  if (!home.empty()) return home;
  // No usable $HOME (a service, a cleared environment): the password database.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // A negative sysconf result means no fixed limit, so 16384 bytes are tried.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/')
    return fs::path(found->pw_dir);
  return {};
}

// Empty rather than relative when no home folder is known.
fs::path UnderHome(const char* relative) {
  const fs::path home = HomeFolder();
  return home.empty() ? fs::path() : home / relative;
}

// SystemDataFolders keeps relative entries, so they are skipped here; with none absolute, or the
// variable unset, the result is /usr/share.
fs::path FirstDataDir() {
  for (const fs::path& p : SystemDataFolders())
    if (p.is_absolute()) return p;
  return fs::path("/usr/share");
}

}  // namespace

fs::path GetSpecialFolder(int id) {
  fs::path folder;
  try {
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
  } catch (...) {
    return {};
  }
  return folder.empty() ? folder : WithoutTrailingDelimiter(folder);
}

// Empty entries are dropped and the rest kept in order as written, relative ones included:
// "a::/usr/share" gives "a" and "/usr/share".
std::vector<fs::path> SystemDataFolders() {
  std::vector<fs::path> folders;
  if (const char* value = std::getenv("XDG_DATA_DIRS"); value != nullptr) {
    std::string_view rest(value);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string_view one = rest.substr(0, colon);
      if (!one.empty()) folders.emplace_back(one);
      // npos means that was the last entry; the view after a trailing colon is empty and ends the
      // loop.
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  return folders;
}

fs::path RunningProgramPath() {
  std::error_code ec;
  // canonical resolves every link on the way; any error, such as no /proc, gives the empty path.
  fs::path self = fs::canonical("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

// Order of attempts: an argv0 with a folder that names a regular file, then /proc/self/exe, then
// the first PATH match for a bare name, then argv0 made absolute.
fs::path ResolveProgramPath(std::string_view argv0) {
  std::error_code ec;
  const fs::path given{std::string(argv0)};
  try {
    // A path given with a folder is taken as it stands, made absolute.
    if (given.has_parent_path()) {
      fs::path p = fs::absolute(given, ec);
      if (!ec && fs::is_regular_file(p, ec)) return p.lexically_normal();
    }
    // Reads the link's target; failure moves on to the PATH search.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self;
    // A bare name: the first match on PATH.
    if (!given.has_parent_path() && !given.empty()) {
      if (const char* path = std::getenv("PATH")) {
        std::string list(path);
        std::size_t start = 0;
        // The <= test visits the text after the final colon too.
        while (start <= list.size()) {
          std::size_t end = list.find(':', start);
          if (end == std::string::npos) end = list.size();
          fs::path dir(list.substr(start, end - start));
          // An empty PATH entry stands for the current folder.
          if (dir.empty()) dir = ".";
          fs::path candidate = dir / given;
          // Both execute permission and a regular file are required, so a folder of the same name
          // is skipped.
          if (access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate, ec))
            return fs::absolute(candidate, ec).lexically_normal();
          start = end + 1;
        }
      }
    }
    fs::path p = fs::absolute(given, ec);
    if (!ec) return p.lexically_normal();
  } catch (...) {
  }
  // Reached when absolute() fails or anything throws.
  return given;
}

}  // namespace pelmorant
