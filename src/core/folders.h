// The platform's special folders, by the numbers the settings and catalogue
// code asks for, and the program's own path.
#pragma once

#include <filesystem>
#include <string_view>

namespace pelmorant {

enum SpecialFolderId : int {
  kFolderUserData = 26,    // per-user data (Linux: $XDG_DATA_HOME, default ~/.local/share;
                           // Windows: the roaming application-data folder)
  kFolderUserConfig = 28,  // per-user configuration (Linux: $XDG_CONFIG_HOME, default ~/.config;
                           // Windows: the local application-data folder)
  kFolderSystemData = 35,  // system-wide data (Linux: the first of $XDG_DATA_DIRS, default
                           // /usr/share; Windows: the application data of all users)
};

// The folder for `id`, without a trailing delimiter. Never fails: an unset or
// relative environment variable falls back to the documented default; the
// empty path means the folder cannot be found (an unknown id, no home folder).
std::filesystem::path GetSpecialFolder(int id);

// The full path of the running program, from the platform when it can tell
// (Linux /proc/self/exe, Windows the module file name), else from `argv0`
// made absolute or found on PATH. Never fails: at worst `argv0` as given.
std::filesystem::path ResolveProgramPath(std::string_view argv0);

}  // namespace pelmorant
