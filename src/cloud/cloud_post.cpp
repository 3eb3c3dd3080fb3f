/*
 * Sends one form POST to the cloud service through libcurl, which is opened at run time and
 * reached only through the table that Curl() returns. CloudPost parses the configured address with
 * ParseCloudAddress and encodes the fields. It then sets up an easy handle with verified TLS, no
 * redirects and time bounds, and collects the answer through CollectAnswer into an Answer capped
 * at kMaxAnswerBytes. Each failure becomes a CloudError whose outcome is picked by TransferError
 * or by the status check, and every message passes through RedactSecret with the account key
 * before it is thrown. InitCurl must succeed before any handle is made.
 */
#include "cloud/cloud_post.h"

#include <curl/curl.h>

#include <cerrno>
#include <memory>
#include <mutex>

#include "core/shared_library.h"
#include "core/text.h"
#include "lang/lang.h"

namespace pelmorant {
namespace {

// The longest answer taken; the service's answers are a few words.
constexpr std::size_t kMaxAnswerBytes = 1 << 20;

// libcurl is loaded at the first request, so that no other run loads it and
// the libraries it brings. Its functions are called as Curl().easy_init().
#define PELMORANT_CURL_FUNCTIONS(X) \
  X(easy_cleanup) \
  X(easy_getinfo) \
  X(easy_init) \
  X(easy_perform) \
  X(easy_setopt) \
  X(easy_strerror) \
  X(free) \
  X(global_init) \
  X(slist_append) \
  X(slist_free_all) \
  X(url) \
  X(url_cleanup) \
  X(url_get) \
  X(url_set)

// Declares one pointer member per listed name, each typed from libcurl's own declaration of
// curl_<name>, so a mismatched signature fails to compile. All members start null until LoadCurl
// fills them.
struct CurlFunctions {
#define PELMORANT_DECLARE_FUNCTION(name) decltype(&::curl_##name) name = nullptr;
  PELMORANT_CURL_FUNCTIONS(PELMORANT_DECLARE_FUNCTION)
#undef PELMORANT_DECLARE_FUNCTION
};

// Looks up every listed curl_ symbol in the library. A missing library or symbol surfaces as
// SharedLibraryError and is rethrown as CloudError kFailed, with the package names appended so the
// message says what to install.
CurlFunctions LoadCurl() {
  try {
    const SharedLibrary library("libcurl.so.4");
    CurlFunctions functions;
#define PELMORANT_TAKE_FUNCTION(name) \
  functions.name = library.Function<decltype(functions.name)>("curl_" #name);
    PELMORANT_CURL_FUNCTIONS(PELMORANT_TAKE_FUNCTION)
#undef PELMORANT_TAKE_FUNCTION
    return functions;
  } catch (const SharedLibraryError& e) {
    throw CloudError(CloudOutcome::kFailed,
                     std::string(e.what()) + " (Debian package libcurl4 or libcurl4t64)");
  }
}

// Loaded once for all threads; throws CloudError when libcurl cannot be
// loaded (and tries again at the next call).
const CurlFunctions& Curl() {
  static const CurlFunctions functions = LoadCurl();
  return functions;
}

// The overload is chosen by pointer type, so one deleter serves the three unique_ptr aliases
// below; Curl() has already loaded by the time any of these objects holds a pointer.
struct CurlCleanup {
  void operator()(CURL* h) const { Curl().easy_cleanup(h); }
  void operator()(CURLU* u) const { Curl().url_cleanup(u); }
  void operator()(curl_slist* l) const { Curl().slist_free_all(l); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCleanup>;
using CurlUrl = std::unique_ptr<CURLU, CurlCleanup>;
using CurlList = std::unique_ptr<curl_slist, CurlCleanup>;

// libcurl's global set-up is not thread-safe; it runs once, whichever
// thread asks first.
bool InitCurl() {
  // If Curl() throws inside the lambda, call_once is not marked done and the next request tries
  // again; a global_init result other than CURLE_OK, however, stays in result and fails every
  // later call.
  static std::once_flag once;
  static CURLcode result = CURLE_OK;
  std::call_once(once, [] { result = Curl().global_init(CURL_GLOBAL_DEFAULT); });
  return result == CURLE_OK;
}

// One part of a parsed URL, empty when it is not there.
std::string UrlPart(CURLU* url, CURLUPart part) {
  // The string libcurl hands out must be released with its own free, so it is copied into a
  // std::string first; a part that is absent or cannot be read yields "".
  char* text = nullptr;
  if (Curl().url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
  std::string result(text);
  Curl().free(text);
  return result;
}

// The whole URL without its trailing "/".
std::string UrlWithoutSlash(CURLU* url) {
  std::string text = UrlPart(url, CURLUPART_URL);
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

bool IsLoopbackHost(std::string host) {
  host = ToLowerAscii(host);
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8 written as a dotted address.
  if (!StartsWith(host, "127.")) return false;
  return host.find_first_not_of("0123456789.") == std::string::npos;
}

std::string Format1(std::string_view key, std::string_view text, std::string_view argument) {
  return FormatMessage(Msg(key, text), {argument});
}

// The message of a transfer that libcurl could not complete.
CloudError TransferError(CURLcode code, long osErrno, const CloudAddress& address,
                         const char* detail) {
  // The text libcurl wrote into its error buffer is more specific than the generic text for the
  // code, so it is preferred whenever one was written.
  const std::string reason = detail && *detail ? detail : Curl().easy_strerror(code);
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return {CloudOutcome::kHostNotFound,
              Format1("msgCloudHostNotFound", "Nie znaleziono serwera usługi Cloud %s.",
                      address.shown)};
    // A failed connect is split by the socket errno: ECONNREFUSED means nothing listens
    // (kRefused), an unreachable or down network gets the no-internet message, and any other errno
    // keeps libcurl's reason.
    case CURLE_COULDNT_CONNECT:
      if (osErrno == ECONNREFUSED)
        return {CloudOutcome::kRefused,
                Format1("msgCloudRefused", "Serwer usługi Cloud %s odmówił połączenia.",
                        address.shown)};
      if (osErrno == ENETUNREACH || osErrno == ENETDOWN || osErrno == EHOSTUNREACH)
        return {CloudOutcome::kNoConnection,
                Msg("msgNoInternet", "Brak połączenia z internetem") + " (" + address.shown +
                    ")"};
      return {CloudOutcome::kNoConnection,
              FormatMessage(Msg("msgCloudCannotConnect",
                                "Nie można połączyć się z usługą Cloud %s: %s"),
                            {address.shown, reason})};
    case CURLE_OPERATION_TIMEDOUT:
      return {CloudOutcome::kTimeout,
              Format1("msgCloudTimeout",
                      "Usługa Cloud %s nie odpowiedziała w wyznaczonym czasie.",
                      address.shown)};
    // All these TLS and certificate failures share kInsecure, so the user sees one kind of message
    // carrying libcurl's reason.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return {CloudOutcome::kInsecure,
              FormatMessage(Msg("msgCloudInsecure",
                                "Nie można nawiązać bezpiecznego połączenia z usługą Cloud %s: %s"),
                            {address.shown, reason})};
    default:
      return {CloudOutcome::kFailed,
              FormatMessage(Msg("msgCloudFailed", "Błąd połączenia z usługą Cloud %s: %s"),
                            {address.shown, reason})};
  }
}

struct Answer {
  std::string body;
  bool tooLong = false;
};

// libcurl may call this several times per answer, and size * count is the chunk length. For
// example, with 1,048,000 bytes held, a 1,000-byte chunk would reach 1,049,000, which is over
// 1,048,576. So tooLong is set and 0 is returned, which libcurl treats as a write error and
// aborts.
size_t CollectAnswer(char* data, size_t size, size_t count, void* user) {
  auto* answer = static_cast<Answer*>(user);
  const std::size_t n = size * count;
  if (answer->body.size() + n > kMaxAnswerBytes) {
    answer->tooLong = true;
    return 0;  // ends the transfer
  }
  answer->body.append(data, n);
  return n;
}

}  // namespace

// Each argument replaces the next "%s" after the previous insertion, so a "%s" inside an argument
// stays: "a %s b %s" with {"%s", "x"} gives "a %s b x". Extra arguments are dropped, and a "%s"
// with no argument left stays as it is.
std::string FormatMessage(std::string text, std::initializer_list<std::string_view> arguments) {
  std::size_t from = 0;
  for (const std::string_view argument : arguments) {
    const std::size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, argument);
    from = at + argument.size();
  }
  return text;
}

std::string RedactSecret(std::string text, std::string_view secret) {
  if (secret.empty()) return text;
  ReplaceAll(text, secret, "***");
  // The key travels percent-encoded in the request body, so its encoded form is hidden too: for "a
  // b", both "a b" and "a%20b" become "***".
  if (const std::string encoded = PercentEncodeForm(secret); encoded != secret)
    ReplaceAll(text, encoded, "***");
  return text;
}

CloudAddress ParseCloudAddress(std::string_view configured) {
  std::string text = Trim(configured);
  if (text.empty())
    throw CloudError(CloudOutcome::kNoAddress,
                     FormatMessage(Msg("msgCloudNoAddress",
                                       "Nie podano adresu usługi Cloud: wpisz go w sekcji [%s] "
                                       "pliku ustawień jako %s=https://..."),
                                   {kCloudSection, kCloudAddressKey}));
  if (text.find("://") == std::string::npos) text = "https://" + text;
  const auto bad = [&configured] {
    return CloudError(CloudOutcome::kBadAddress,
                      Format1("msgCloudBadAddress",
                              "Nieprawidłowy adres usługi Cloud: %s (oczekiwano https://...).",
                              Trim(configured)));
  };
  CurlUrl url(Curl().url());
  // url_set rejects text libcurl cannot parse. The scheme is then checked separately, because
  // libcurl also parses schemes other than http and https.
  if (!url || Curl().url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) throw bad();
  const std::string scheme = ToLowerAscii(UrlPart(url.get(), CURLUPART_SCHEME));
  if (scheme != "https" && scheme != "http") throw bad();
  // Query and fragment are cleared before base is taken, so the request path appended later lands
  // on the path and not after a "?" or "#".
  Curl().url_set(url.get(), CURLUPART_QUERY, nullptr, 0);
  Curl().url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);

  CloudAddress address;
  address.base = UrlWithoutSlash(url.get());
  address.loopback = IsLoopbackHost(UrlPart(url.get(), CURLUPART_HOST));
  // base keeps any user name, password and options, which libcurl reads from the URL for the
  // request. shown is rendered only after they are removed, so messages never carry them.
  Curl().url_set(url.get(), CURLUPART_USER, nullptr, 0);
  Curl().url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0);
  Curl().url_set(url.get(), CURLUPART_OPTIONS, nullptr, 0);
  address.shown = UrlWithoutSlash(url.get());
  return address;
}

std::string CloudPost(const CloudSettings& settings, std::string_view path,
                      const FormFields& fields) {
  // The address is parsed again on each call, so a bad setting throws kNoAddress or kBadAddress
  // here, before any transfer is attempted.
  const CloudAddress address = ParseCloudAddress(settings.address);
  const std::string url = address.base + std::string(path);
  const std::string body = EncodeForm(fields);
  // Every error thrown below goes through this lambda, so the account key, which sits in body,
  // cannot appear in a thrown message.
  const auto fail = [&](CloudOutcome outcome, const std::string& message) {
    return CloudError(outcome, RedactSecret(message, settings.accountKey));
  };

  // InitCurl runs first because libcurl's global set-up must come before any easy handle; a
  // failure of either gives the same kFailed message naming libcurl.
  CurlHandle curl(InitCurl() ? Curl().easy_init() : nullptr);
  if (!curl)
    throw fail(CloudOutcome::kFailed,
               FormatMessage(Msg("msgCloudFailed", "Błąd połączenia z usługą Cloud %s: %s"),
                             {address.shown, "libcurl"}));
  CURL* h = curl.get();
  CurlList headers(Curl().slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"));
  // No "Expect: 100-continue" round trip before a large body.
  if (headers) Curl().slist_append(headers.get(), "Expect:");
  // libcurl writes its detailed error text here on failure; starting empty lets TransferError tell
  // whether anything was written.
  char errorText[CURL_ERROR_SIZE] = "";
  Answer answer;

  Curl().easy_setopt(h, CURLOPT_URL, url.c_str());
  Curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // With redirects off, a 3xx answer reaches the status check below and fails as kHttpStatus.
  Curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  Curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 makes libcurl check that the certificate names the host; a mismatch, like a failed
  // peer check, ends in one of the kInsecure codes.
  Curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // Timeouts without signals: the only way libcurl is safe in threads.
  Curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings.connectTimeout.count()));
  // With a limit of 1 and a stallTimeout of 30, a transfer below 1 byte per second for 30 seconds
  // is aborted as CURLE_OPERATION_TIMEDOUT, and so becomes kTimeout.
  Curl().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  Curl().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.stallTimeout.count()));
  Curl().easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(settings.totalTimeout.count()));
  // An environment proxy would otherwise receive requests meant for this machine.
  if (address.loopback) Curl().easy_setopt(h, CURLOPT_NOPROXY, "*");
  Curl().easy_setopt(h, CURLOPT_USERAGENT, "Pelmorant");
  Curl().easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  Curl().easy_setopt(h, CURLOPT_POST, 1L);
  // libcurl does not copy POSTFIELDS, so body must outlive easy_perform, which it does as a local
  // of this call; the explicit size means libcurl does not measure body with strlen.
  Curl().easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
  Curl().easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  // CollectAnswer receives &answer as its user pointer through WRITEDATA.
  Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, CollectAnswer);
  Curl().easy_setopt(h, CURLOPT_WRITEDATA, &answer);
  Curl().easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

  const CURLcode code = Curl().easy_perform(h);
  // This is checked before code, because an answer stopped for its length also ends in a libcurl
  // write error and would otherwise read as a generic failure.
  if (answer.tooLong)
    throw fail(CloudOutcome::kFailed,
               FormatMessage(Msg("msgCloudFailed", "Błąd połączenia z usługą Cloud %s: %s"),
                             {address.shown, "answer longer than 1 MiB"}));
  if (code != CURLE_OK) {
    long osErrno = 0;
    Curl().easy_getinfo(h, CURLINFO_OS_ERRNO, &osErrno);
    const CloudError error = TransferError(code, osErrno, address, errorText);
    // The message is rebuilt through fail so the key is redacted, while the outcome TransferError
    // picked is kept.
    throw fail(error.outcome(), error.what());
  }
  long status = 0;
  Curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  // Only 2xx passes; for example, 404 or 302 throws kHttpStatus with the number written out as
  // text.
  if (status < 200 || status > 299)
    throw fail(CloudOutcome::kHttpStatus,
               FormatMessage(Msg("msgCloudHttpStatus",
                                 "Usługa Cloud %s odpowiedziała błędem HTTP %s."),
                             {address.shown, std::to_string(status)}));
  return std::move(answer.body);
}

}  // namespace pelmorant
