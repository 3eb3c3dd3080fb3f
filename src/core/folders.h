// The platform's special folders, by the numbers the settings and catalogue
// code asks for, and the program's own path.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace pelmorant {

enum SpecialFolderId : int {
  kFolderUserData = 26,    // per-user data (Linux: $XDG_DATA_HOME, default ~/.local/share;
                           // Windows: %APPDATA%, default the roaming application-data folder)
  kFolderUserConfig = 28,  // per-user configuration (Linux: $XDG_CONFIG_HOME, default ~/.config;
                           // Windows: %LOCALAPPDATA%, default the local application-data folder)
  kFolderSystemData = 35,  // system-wide data (Linux: the first of $XDG_DATA_DIRS, default
                           // /usr/share; Windows: %ProgramData%, default the application data
                           // of all users)
};

// The folder for `id`, without a trailing delimiter. Never fails: an unset or
// relative environment variable falls back to the documented default; the
// empty path means the folder cannot be found (an unknown id, no home folder).
std::filesystem::path GetSpecialFolder(int id);

// Every system data folder that the platform's variable names, in its
// order (Linux: the entries of $XDG_DATA_DIRS as they stand, none when it is
// unset; Windows: the folder of kFolderSystemData).
std::vector<std::filesystem::path> SystemDataFolders();

// The running program's file as the system knows it (Linux /proc/self/exe,
// links resolved; Windows the module file name); empty when it cannot tell.
std::filesystem::path RunningProgramPath();

// The full path of the running program, from the platform when it can tell
// (Linux /proc/self/exe, Windows the module file name), else from `argv0`
// made absolute or found on PATH. Never fails: at worst `argv0` as given.
std::filesystem::path ResolveProgramPath(std::string_view argv0);

}  // namespace pelmorant
