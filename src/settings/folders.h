// The platform's special folders, by the numbers the settings and catalogue
// code asks for.
#pragma once

#include <filesystem>

namespace pelmorant {

enum SpecialFolderId : int {
  kFolderUserData = 26,    // per-user data (Linux: $XDG_DATA_HOME, default ~/.local/share)
  kFolderUserConfig = 28,  // per-user configuration (Linux: $XDG_CONFIG_HOME, default ~/.config)
  kFolderSystemData = 35,  // system-wide data (Linux: the first of $XDG_DATA_DIRS, default /usr/share)
};

// The folder for `id`, without a trailing delimiter. Never fails: an unknown
// id or an unset environment falls back to the documented defaults.
std::filesystem::path GetSpecialFolder(int id);

}  // namespace pelmorant
