// Where the cloud service is and whose account receives the files: read from
// and stored in the settings file, never built into the program.
//
//   [Cloud]
//   Address=https://cloud.example.com      (no scheme means https://)
//   AccountKey=...                          (the account's key; a secret)
//
// A settings file that holds a key is kept readable by its owner only.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace pelmorant {

inline constexpr std::string_view kCloudSection = "Cloud";
inline constexpr std::string_view kCloudAddressKey = "Address";
inline constexpr std::string_view kCloudAccountKeyKey = "AccountKey";

struct CloudSettings {
  // The service's address: "https://host[:port][/folder]". Without a scheme
  // https is meant; plain http only when the address says "http://".
  std::string address;
  // The account key sent with the token request. Never shown or logged.
  std::string accountKey;
  // The settings file these came from, named in the message that asks for a
  // missing address (empty when they came from elsewhere).
  std::filesystem::path settingsFile;

  // Bounds of one request, so a stalled service cannot hang the program:
  // the time to connect, the time the transfer may stay below one byte per
  // second (waiting for an answer included), and the whole request.
  std::chrono::milliseconds connectTimeout{std::chrono::seconds(15)};
  std::chrono::seconds stallTimeout{30};
  std::chrono::seconds totalTimeout{600};
};

// The [Cloud] entries of the settings file (a missing file or entry reads as
// empty). When the file holds a key and others may read it, it is made
// readable by its owner only (where that cannot be done it is left as it is).
CloudSettings LoadCloudSettings(const std::filesystem::path& settingsFile);

// Store the address, or the key, in the settings file. The key is written
// only after the file has been made readable by its owner only. Throw
// std::runtime_error naming the file when it cannot be written.
void StoreCloudAddress(const std::filesystem::path& settingsFile, std::string_view address);
void StoreCloudAccountKey(const std::filesystem::path& settingsFile, std::string_view key);

}  // namespace pelmorant
