// The special folders and the program's path on Windows.
#include "core/folders.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <cwchar>
#include <string>
#include <system_error>

#include "core/windows_text.h"

namespace fs = std::filesystem;

namespace pelmorant {
namespace {

fs::path WithoutTrailingDelimiter(fs::path p) {
  std::wstring s = p.native();
  while (s.size() > 1 && (s.back() == L'/' || s.back() == L'\\') &&
         !(s.size() == 3 && s[1] == L':'))  // keep "C:\"
    s.pop_back();
  return fs::path(s);
}

fs::path KnownFolder(const KNOWNFOLDERID& id) {
  PWSTR raw = nullptr;
  fs::path result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &raw)) && raw)
    result = fs::path(raw);
  CoTaskMemFree(raw);
  return result;
}

// The folder an environment variable names when it is an absolute path (as
// the XDG variables on Linux, so that a test or a portable set-up can move
// it), else the known folder.
fs::path FromEnvOr(const wchar_t* name, const KNOWNFOLDERID& id) {
  if (const wchar_t* value = _wgetenv(name); value != nullptr && *value != L'\0') {
    fs::path p(value);
    if (p.is_absolute()) return p;
  }
  return KnownFolder(id);
}

}  // namespace

fs::path GetSpecialFolder(int id) {
  fs::path folder;
  try {
    switch (id) {
      case kFolderUserData: folder = FromEnvOr(L"APPDATA", FOLDERID_RoamingAppData); break;
      case kFolderUserConfig: folder = FromEnvOr(L"LOCALAPPDATA", FOLDERID_LocalAppData); break;
      case kFolderSystemData: folder = FromEnvOr(L"ProgramData", FOLDERID_ProgramData); break;
      default: break;
    }
  } catch (...) {
    return {};
  }
  return folder.empty() ? folder : WithoutTrailingDelimiter(folder);
}

std::vector<fs::path> SystemDataFolders() {
  fs::path folder = GetSpecialFolder(kFolderSystemData);
  if (folder.empty()) return {};
  return {folder};
}

fs::path RunningProgramPath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return fs::path(buffer.substr(0, n));
    buffer.resize(buffer.size() * 2);
  }
}

fs::path ResolveProgramPath(std::string_view argv0) {
  std::error_code ec;
  try {
    const fs::path given(windows::Wide(argv0));
    // A path given with a folder is taken as it stands, made absolute.
    if (given.has_parent_path()) {
      fs::path p = fs::absolute(given, ec);
      if (!ec && fs::is_regular_file(p, ec)) return p.lexically_normal();
    }
    if (fs::path self = RunningProgramPath(); !self.empty()) return self;
    fs::path p = fs::absolute(given, ec);
    if (!ec) return p.lexically_normal();
    return given;
  } catch (...) {
  }
  return {};
}

}  // namespace pelmorant
