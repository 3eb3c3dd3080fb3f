// One request to the cloud service: a form POST over libcurl, bounded in
// time, with certificates verified, and its failures sorted into the cases a
// person can act on. Safe to call from several threads at once.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "cloud/cloud_settings.h"
#include "cloud/form_encoding.h"

namespace pelmorant {

// How an upload ended; every case but kSent is a failure.
enum class CloudOutcome {
  kSent,            // the service answered "ok" to the upload
  kNotSent,         // the service refused the upload (any other answer)
  kNoAccount,       // the token request gave no token
  kNoAddress,       // no service address in the settings
  kBadAddress,      // an address that is neither http:// nor https://
  kFileUnreadable,  // the file is gone or cannot be read; nothing was sent
  kNoConnection,    // no network, or the service's host cannot be reached
  kHostNotFound,    // the service's host name is not known
  kRefused,         // nothing listens at the service's address
  kTimeout,         // the service did not connect or answer in time
  kInsecure,        // the secure connection failed (certificate, TLS)
  kHttpStatus,      // the service answered with an HTTP error status
  kFailed,          // any other failure of the exchange
};

// A failure of the exchange with the message to show (in the language of
// Msg, naming the service's address; the account key never appears in it).
class CloudError : public std::runtime_error {
 public:
  CloudError(CloudOutcome outcome, const std::string& message)
      : std::runtime_error(message), outcome_(outcome) {}
  CloudOutcome outcome() const { return outcome_; }

 private:
  CloudOutcome outcome_;
};

// A configured address made ready for requests.
struct CloudAddress {
  std::string base;   // scheme://[user@]host[:port][/folder], no trailing "/"
  std::string shown;  // the same without user name or password, for messages
  bool loopback = false;  // the host is this machine (localhost, 127.x.x.x, ::1)
};

// Reads the configured address: surrounding blanks dropped, "https://" put
// in front when it has no scheme, a query or fragment dropped. Throws
// CloudError kNoAddress when it is empty and kBadAddress when it is not an
// http or https address.
CloudAddress ParseCloudAddress(std::string_view configured);

// POSTs the form to the service's address + `path` and returns the answer's
// body as text. No redirect is followed; a proxy of the environment is used
// except for a service on this machine. Throws CloudError for a failed
// connection, a timeout, an HTTP status other than 2xx, an answer over
// 1 MiB, or an unusable address.
std::string CloudPost(const CloudSettings& settings, std::string_view path,
                      const FormFields& fields);

// `text` with every occurrence of `secret`, plain or form-encoded, replaced
// by "***"; unchanged for an empty secret.
std::string RedactSecret(std::string text, std::string_view secret);

// Replaces the first "%s" of `text` by each argument in turn.
std::string FormatMessage(std::string text, std::initializer_list<std::string_view> arguments);

}  // namespace pelmorant
