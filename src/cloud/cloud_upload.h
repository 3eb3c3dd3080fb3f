// Sending a RAW file to the cloud service, where the user's account collects
// measurement files. Two requests: the token request gives an upload token
// for the account, the upload sends the file with it.
//
// Any front end calls SendRawToCloud and shows the message it returns. It
// blocks for as long as the exchange takes (bounded by the timeouts of
// CloudSettings), touches no shared state and may run on a worker thread;
// several uploads may run at once.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "cloud/cloud_post.h"
#include "cloud/cloud_settings.h"

namespace pelmorant {

// The application identifier sent with the token request.
inline constexpr std::string_view kCloudAppId = "pelmorant1";
// The name under which the service receives every file.
inline constexpr std::string_view kCloudCopyName = "!!!_shared_report_raw";
// The service's paths, after the configured address.
inline constexpr std::string_view kCloudTokenPath = "/cloud/info.php";
inline constexpr std::string_view kCloudUploadPath = "/cloud/upload.php";

struct CloudResult {
  CloudOutcome outcome = CloudOutcome::kFailed;
  // What to show the user: one of the service's messages, or a failure
  // naming the service's address or the file. Never holds the account key.
  std::string message;
  bool ok() const { return outcome == CloudOutcome::kSent; }
};

// Sends `file` as it is on disk (an export or job file unconverted):
// 1. no address configured, or no network (not asked for a service on this
//    machine): the matching message, nothing sent;
// 2. the file is copied as "!!!_shared_report_raw" into a folder created
//    for this upload in the temporary folder, readable by the user only;
//    when it is gone or unreadable: a message naming it, nothing sent;
// 3. the token request; no token: "Konto usługi Cloud nie istnieje.";
// 4. the upload of the copy; exactly "ok" is success ("Wysłano do Tarvik
//    Cloud."), any other answer failure ("Nie wysłano do Tarvik Cloud.").
// The folder of the copy is removed whatever happens. Never throws for a
// failure of the network or the service; each ends in its message.
CloudResult SendRawToCloud(const CloudSettings& settings, const std::filesystem::path& file);

// The upload token for the account of `settings.accountKey` (an empty key is
// sent as it is): the value of the "token" entry of the answer, entries
// separated by "|"; empty when the answer has none. Throws CloudError.
std::string GetCloudToken(const CloudSettings& settings);

// Sends the file at `file` under its own file name with `token`; returns the
// service's answer. Throws CloudError (kFileUnreadable when it cannot be read).
std::string UploadRawFile(const CloudSettings& settings, std::string_view token,
                          const std::filesystem::path& file);

}  // namespace pelmorant
