/*
 * Drives one RAW upload: SendRawToCloud checks the address and the network, then copies the file
 * into a private temporary folder through UploadCopy. It then asks GetCloudToken for a token and
 * sends the copy through UploadRawFile; both requests go through CloudPost. Every CloudError and
 * other exception is caught there and turned into a CloudResult whose message has the account key
 * removed. The copy's folder lives as long as the UploadCopy in that call, so it is removed on
 * every return or throw.
 */
#include "cloud/cloud_upload.h"


#include <system_error>

#include "core/files.h"
#include "core/network.h"
#include "core/text.h"
#include "lang/lang.h"

namespace fs = std::filesystem;

namespace pelmorant {
namespace {

CloudError FileError(const fs::path& file) {
  return {CloudOutcome::kFileUnreadable,
          FormatMessage(Msg("msgCloudFileUnreadable",
                            "Nie można odczytać pliku %s (czy nie został usunięty lub "
                            "przeniesiony?); nic nie wysłano."),
                        {file.string()})};
}

// A folder of its own in the temporary folder (mode 0700, unpredictable
// name), removed with everything in it when the object goes.
class PrivateFolder {
 public:
  PrivateFolder() {
    path_ = MakeTempFolder("pelmorant-cloud-");
    if (path_.empty())
      throw CloudError(CloudOutcome::kFailed,
                       FormatMessage(Msg("msgCloudNoTempFolder",
                                         "Nie można utworzyć folderu tymczasowego w %s."),
                                     {GetTempFolder()}));
  }
  ~PrivateFolder() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    fs::remove_all(path_, ec);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The file copied under the name the service receives, in a private folder.
class UploadCopy {
 public:
  // folder_ is declared before copy_, so it is built first and its path is ready here. If the copy
  // then fails, the already built folder_ is destroyed and removed. Swapping the two members would
  // read a path not yet set.
  explicit UploadCopy(const fs::path& source) : copy_(folder_.path() / kCloudCopyName) {
    std::error_code ec;
    // A directory or missing path fails is_regular_file, and a failed copy fails copy_file; both
    // report the source path, not the copy.
    if (!fs::is_regular_file(source, ec) || !fs::copy_file(source, copy_, ec))
      throw FileError(source);
  }
  const fs::path& path() const { return copy_; }

 private:
  PrivateFolder folder_;
  fs::path copy_;
};

std::string NoAddressMessage(const CloudSettings& settings, const std::string& message) {
  // Settings not read from a file carry no path, so the message is left as it is.
  if (settings.settingsFile.empty()) return message;
  return message + " " +
         FormatMessage(Msg("msgCloudSettingsFile", "Plik ustawień: %s"),
                       {settings.settingsFile.string()});
}

}  // namespace

std::string GetCloudToken(const CloudSettings& settings) {
  const std::string answer =
      CloudPost(settings, kCloudTokenPath,
                {{"app", std::string(kCloudAppId)}, {"key", settings.accountKey}});
  return FindParamValue(answer, "token", '|', false).value;
}

std::string UploadRawFile(const CloudSettings& settings, std::string_view token,
                          const fs::path& file) {
  const auto bytes = ReadFileBytes(file);
  if (!bytes) throw FileError(file);
  // Called with the copy, so the filename field carries kCloudCopyName rather than the user's file
  // name.
  return CloudPost(settings, kCloudUploadPath,
                   {{"token", std::string(token)},
                    {"filename", file.filename().string()},
                    {"filecontent", EncodeFileContent(*bytes)}});
}

CloudResult SendRawToCloud(const CloudSettings& settings, const fs::path& file) {
  CloudResult result;
  try {
    const CloudAddress address = ParseCloudAddress(settings.address);
    // A service on this machine is tried even without a network; only other hosts are turned away
    // early.
    if (!address.loopback && !IsOnline()) {
      result.outcome = CloudOutcome::kNoConnection;
      result.message = Msg("msgNoInternet", "Brak połączenia z internetem") + " (" +
                       address.shown + ")";
      return result;
    }
    // The copy comes before the token request, so a file that is gone
    // sends nothing at all.
    const UploadCopy copy(file);
    const std::string token = GetCloudToken(settings);
    if (token.empty()) {
      result.outcome = CloudOutcome::kNoAccount;
      result.message = Msg("msgCloudAccountNotExist", "Konto usługi Cloud nie istnieje.");
      // The hint on where to write the key is added only when no key is configured.
      if (settings.accountKey.empty())
        result.message += " " + FormatMessage(Msg("msgCloudNoKey",
                                                  "Nie podano klucza konta: wpisz go w sekcji "
                                                  "[%s] pliku ustawień jako %s=..."),
                                              {kCloudSection, kCloudAccountKeyKey});
      return result;
    }
    // Only the exact answer "ok" counts as sent; an empty, padded or different answer gives
    // kNotSent.
    if (UploadRawFile(settings, token, copy.path()) == "ok") {
      result.outcome = CloudOutcome::kSent;
      result.message = Msg("msgSentToCloud", "Wysłano do Tarvik Cloud.");
    } else {
      result.outcome = CloudOutcome::kNotSent;
      result.message = Msg("msgNotSentToCloud", "Nie wysłano do Tarvik Cloud.");
    }
  } catch (const CloudError& e) {
    result.outcome = e.outcome();
    result.message = e.outcome() == CloudOutcome::kNoAddress
                         ? NoAddressMessage(settings, e.what())
                         : std::string(e.what());
  } catch (const std::exception& e) {
    result.outcome = CloudOutcome::kFailed;
    result.message = e.what();
  }
  // Redaction is applied again here because messages from other exceptions, or built in this
  // function, did not pass through CloudPost's redaction.
  result.message = RedactSecret(std::move(result.message), settings.accountKey);
  return result;
}

}  // namespace pelmorant
