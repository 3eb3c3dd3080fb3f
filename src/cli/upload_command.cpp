// pelmorant upload: sends a RAW file to the cloud service of the settings
// file, and stores the service's address and the account key there.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/program.h"
#if PELMORANT_CLOUD
#include "cloud/cloud_settings.h"
#include "cloud/cloud_upload.h"
#endif
#include "core/console.h"
#include "core/files.h"

namespace pelmorant::cli {
namespace {

namespace fs = std::filesystem;

// Same value as kExitUsage in program.h.
constexpr int kUsageError = 2;

// addressGiven is filled in the callback from the option's count, since the address string alone
// cannot tell an empty --set-address from none.
struct UploadArgs {
  std::string file;
  std::string settingsFile;
  std::string address;
  bool addressGiven = false;
  bool setKey = false;
};

#if PELMORANT_CLOUD

// The Enter that was not echoed.
class NoEcho {
 public:
  // A newline is printed only when echo was actually off, standing in for the Enter the terminal
  // did not show.
  ~NoEcho() {
    if (echoOff_.Active()) std::cerr << '\n';
  }

 private:
  InputEchoOff echoOff_;
};

// The key is read from standard input, never from the command line, where
// other users could see it in the process list.
bool ReadKey(std::string& key) {
  // The prompt goes to standard error and only at a terminal, so piped keys get no prompt and
  // standard output stays free for results.
  if (IsTerminal(0)) std::cerr << "Account key of the cloud service: " << std::flush;
  NoEcho noEcho;
  // End of input before any line fails; an empty line is taken as an empty key.
  if (!std::getline(std::cin, key)) return false;
  // Drops the CR of a CR LF line end, so the stored key does not end with it.
  if (!key.empty() && key.back() == '\r') key.pop_back();
  return true;
}

int StoreSettings(const UploadArgs& args, const fs::path& file) {
  // The address is checked before the key is read, so a bad address fails without consuming
  // standard input; an empty address skips the check.
  if (args.addressGiven && !args.address.empty()) {
    try {
      ParseCloudAddress(args.address);
    } catch (const CloudError& e) {
      return Fail(e.what());
    }
  }
  std::string key;
  if (args.setKey && !ReadKey(key))
    return Fail("--set-key reads the account key from standard input, and none came");
  try {
    // The address is stored first; if storing the key then throws, the address stays stored.
    if (args.addressGiven) StoreCloudAddress(file, args.address);
    if (args.setKey) StoreCloudAccountKey(file, key);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  std::cout << "Cloud settings stored in " << file.string() << '\n';
  return 0;
}

int RunUpload(const UploadArgs& args, const Context& ctx) {
  const fs::path settingsFile = SettingsFileFor(args.settingsFile, ctx.programPath);
  const bool storing = args.addressGiven || args.setKey;
  // Neither storing nor a file means nothing to do, which is a usage error.
  if (!storing && args.file.empty()) {
    Fail("name the file to send (see pelmorant upload --help)");
    return kUsageError;
  }
  if (storing) {
    if (const int rc = StoreSettings(args, settingsFile); rc != 0) return rc;
    // Storing alone, with no file, ends here.
    if (args.file.empty()) return 0;
  } else if (!args.settingsFile.empty() && !fs::is_regular_file(settingsFile)) {
    return Fail("Cannot read '" + args.settingsFile + "': no such settings file");
  }

  const CloudResult result = SendRawToCloud(LoadCloudSettings(settingsFile), PathFromUtf8(args.file));
  // Exit 0 only when the service result is ok; its message goes to standard output.
  if (!result.ok()) return Fail(result.message);
  std::cout << result.message << '\n';
  return 0;
}

#else

// A build without libcurl (the Windows build) has the command, to say so.
int RunUpload(const UploadArgs&, const Context&) {
  // Exits 2, as a usage error, in every call.
  return UsageError("the cloud upload is not available in this build of the program");
}

#endif

}  // namespace

void AddUploadCommand(CLI::App& app, Context& ctx) {
  auto args = std::make_shared<UploadArgs>();
  auto* cmd = app.add_subcommand(
      "upload",
      "Send a measurement file, as it is on disk, to the cloud service of the settings file\n"
      "(section [Cloud]: Address, AccountKey). Exits with 0 only when the service took it.\n"
      "--set-address and --set-key store the service's address and the account key.");
  cmd->add_option("FILE", args->file, "Measurement file to send (RAW, CSV or job file)")
      ->type_name("");
  cmd->add_option("--settings", args->settingsFile,
                  "Settings file to take the service's address and key from (default: the "
                  "user's, shared with the desktop program)")
      ->type_name("FILE");
  cmd->add_option("--set-address", args->address,
                  "Store the service's address (https://host[:port][/folder]; without a scheme "
                  "https is meant)")
      ->type_name("URL");
  cmd->add_flag("--set-key", args->setKey,
                "Store the account key read from standard input (typed without echo at a "
                "terminal); the settings file becomes readable by its owner only");
  cmd->callback([args, cmd, &ctx] {
    args->addressGiven = cmd->count("--set-address") > 0;
    ctx.exitCode = RunUpload(*args, ctx);
  });
}

}  // namespace pelmorant::cli
