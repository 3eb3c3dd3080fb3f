/*
 * Reads the [Cloud] address and account key through SettingsStore and writes either one back,
 * narrowing the file's permissions whenever it holds a key.
 */
#include "cloud/cloud_settings.h"

#include <system_error>

#include "settings/settings_store.h"

namespace fs = std::filesystem;

namespace pelmorant {

CloudSettings LoadCloudSettings(const fs::path& settingsFile) {
  CloudSettings settings;
  settings.settingsFile = settingsFile;
  SettingsStore store(settingsFile);
  store.OpenSettings();
  settings.address = store.ReadSetting(kCloudSection, kCloudAddressKey, "");
  settings.accountKey = store.ReadSetting(kCloudSection, kCloudAccountKeyKey, "");
  store.DiscardSettings();

  // Only a file holding a key is checked, and any group or others bit counts. So mode 0644 is
  // narrowed while 0600 is left alone, and a failed status call, as for a missing file, skips the
  // step.
  if (!settings.accountKey.empty()) {
    std::error_code ec;
    const fs::perms perms = fs::status(settingsFile, ec).permissions();
    const fs::perms others = fs::perms::group_all | fs::perms::others_all;
    if (!ec && (perms & others) != fs::perms::none) {
      try {
        MakeSettingsFilePrivate(settingsFile);
      } catch (const std::exception&) {
        // Not the owner, or not a regular file: reading the key still works.
      }
    }
  }
  return settings;
}

void StoreCloudAddress(const fs::path& settingsFile, std::string_view address) {
  SettingsStore(settingsFile).WriteSetting(kCloudSection, kCloudAddressKey, address);
}

void StoreCloudAccountKey(const fs::path& settingsFile, std::string_view key) {
  // Permissions are narrowed first so the key is never written into a file others can read; if
  // narrowing throws, nothing is written.
  MakeSettingsFilePrivate(settingsFile);
  SettingsStore(settingsFile).WriteSetting(kCloudSection, kCloudAccountKeyKey, key);
}

}  // namespace pelmorant
