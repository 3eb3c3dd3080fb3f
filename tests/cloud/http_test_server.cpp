#include "http_test_server.h"

#include <arpa/inet.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/time.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace pelmorant::test {
namespace {

using Clock = std::chrono::steady_clock;

// The longest a connection is served, and the step at which a wait looks at
// the stop flag.
constexpr auto kConnectionLimit = std::chrono::seconds(10);
// Each poll in the accept and read loops waits at most this long, so stop_ and the deadlines are
// checked at least every 50 ms; the destructor's join waits about this long.
constexpr int kPollStepMs = 50;

// The cast to unsigned char keeps std::tolower defined for bytes above 127; header names are
// compared through this copy.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A socket bound to 127.0.0.1 at a port the system picks; fills `port`.
int BindLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  // Port 0 lets bind choose a free port, and getsockname writes the chosen one back into address.
  // On failure the socket is closed before the throw, so the caller owns fd only on success.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("bind to 127.0.0.1 failed");
  }
  port = ntohs(address.sin_port);
  return fd;
}

// Only the phrase in the status line; a status not listed, e.g. 418, is sent as "418 Status".
const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

}  // namespace

// Walks headers one CR LF line at a time and returns the value of the first line whose name before
// ':' matches without letter case. Leading spaces are stripped but trailing ones are kept, so
// "Content-Length: 12" gives "12". Lines without a colon are skipped.
std::string HttpRequest::Header(std::string_view name) const {
  const std::string wanted = Lower(name);
  for (std::size_t start = 0; start < headers.size();) {
    std::size_t end = headers.find("\r\n", start);
    if (end == std::string::npos) end = headers.size();
    const std::string_view line(headers.data() + start, end - start);
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && Lower(line.substr(0, colon)) == wanted) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      return std::string(value);
    }
    // Skips the CR LF; on a last line without one, end is size() and start goes past it, which
    // ends the loop.
    start = end + 2;
  }
  return {};
}

// deadline_ counts from construction, not from the first connection.
HttpTestServer::HttpTestServer(Handler handler, int maxConnections, std::chrono::seconds lifetime)
    : handler_(std::move(handler)),
      maxConnections_(maxConnections),
      deadline_(Clock::now() + lifetime) {
  listenFd_ = BindLoopback(port_);
  if (::listen(listenFd_, 16) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("listen failed");
  }
  // The thread starts last because Run reads listenFd_, handler_ and the limits set above.
  thread_ = std::thread([this] { Run(); });
}

// The lambda owns its own copy of answers and a counter. With {"token=t", "ok"}, two connections
// get those bodies in order, and since maxConnections is the answer count, a third client is
// refused.
HttpTestServer::HttpTestServer(std::vector<std::string> answers)
    : HttpTestServer(
          [answers, next = std::size_t{0}](const HttpRequest&) mutable {
            if (next >= answers.size()) return HttpReply{404, "", false};
            return HttpReply{200, answers[next++], false};
          },
          static_cast<int>(answers.size())) {}

// stop_ is set before the join so Run, and a silent reply still reading, leave within one poll
// step.
HttpTestServer::~HttpTestServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
}

std::string HttpTestServer::Address() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

// Returns a copy under the lock, so a test can read while the server thread appends.
std::vector<HttpRequest> HttpTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void HttpTestServer::Run() {
  for (int served = 0; served < maxConnections_ && !stop_ && Clock::now() < deadline_;) {
    pollfd p{listenFd_, POLLIN, 0};
    // A timeout, or an error such as EINTR, just goes round to recheck the loop's three
    // conditions.
    if (::poll(&p, 1, kPollStepMs) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Serve(fd);
    ::close(fd);
    // A connection counts even when its request was never complete, so a client that drops early
    // uses up one of maxConnections_.
    ++served;
  }
  // Done: later connections are refused rather than left waiting.
  ::close(listenFd_);
  listenFd_ = -1;
}

void HttpTestServer::Serve(int fd) {
  // The earlier of the server deadline and ten seconds from now.
  const auto until = std::min(deadline_, Clock::now() + kConnectionLimit);
  std::string data;
  // Reads more into `data`; false at the end of the stream, a failure, the
  // stop flag or the time limit.
  const auto readMore = [&]() {
    // Returns after the first successful read, so callers loop until their own condition holds;
    // end of stream or a read error gives false.
    while (!stop_ && Clock::now() < until) {
      pollfd p{fd, POLLIN, 0};
      const int ready = ::poll(&p, 1, kPollStepMs);
      if (ready < 0 && errno != EINTR) return false;
      if (ready <= 0) continue;
      char buffer[8192];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) return false;
      data.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    return false;
  };

  std::size_t headerEnd;
  // Body bytes that arrived with the headers stay in data for the body step.
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    if (!readMore()) return;
  }
  HttpRequest request;
  const std::size_t lineEnd = data.find("\r\n");
  const std::string requestLine = data.substr(0, lineEnd);
  // For "POST /token HTTP/1.1", space1 is 4 and space2 is 11, giving method "POST" and target
  // "/token".
  const std::size_t space1 = requestLine.find(' ');
  const std::size_t space2 = requestLine.find(' ', space1 + 1);
  request.method = requestLine.substr(0, space1);
  request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
  // Keeps the last header's CR LF: for "GET / HTTP/1.1\r\nHost: x\r\n\r\n", lineEnd is 14,
  // headerEnd is 23, and headers is "Host: x\r\n".
  request.headers = data.substr(lineEnd + 2, headerEnd + 2 - (lineEnd + 2));
  // A missing or non-numeric Content-Length parses as 0, so no body is awaited.
  const std::size_t length = std::strtoul(request.Header("Content-Length").c_str(), nullptr, 10);
  while (data.size() < headerEnd + 4 + length) {
    if (!readMore()) return;
  }
  request.body = data.substr(headerEnd + 4, length);

  // The handler runs on the server thread; the request shows in Requests() only after it returns.
  const HttpReply reply = handler_(request);
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  // Read and discard until the client closes, fails, or the time limit passes; nothing is sent.
  if (reply.silent) {
    while (readMore()) {
    }
    return;
  }
  std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                         "\r\nContent-Type: text/plain\r\nContent-Length: " +
                         std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                         reply.body;
  std::string_view rest = response;
  while (!rest.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; the loop covers
    // partial sends.
    const ssize_t n = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

ClosedPort::ClosedPort() { fd_ = BindLoopback(port_); }
ClosedPort::~ClosedPort() { ::close(fd_); }
std::string ClosedPort::Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

UntrustedTlsServer::UntrustedTlsServer() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  bool ready = key && cert && context;
  if (ready) {
    // Version value 2 means X.509 v3. The certificate is valid from now for 3600 seconds, and
    // issuer equals subject, so it is self-signed.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    ready = X509_sign(cert, key, EVP_sha256()) > 0 && SSL_CTX_use_certificate(context, cert) == 1 &&
            SSL_CTX_use_PrivateKey(context, key) == 1;
  }
  // The context holds its own references after SSL_CTX_use_certificate and SSL_CTX_use_PrivateKey,
  // so these are freed in every case.
  X509_free(cert);
  EVP_PKEY_free(key);
  if (!ready) {
    SSL_CTX_free(context);
    throw std::runtime_error("cannot make the test certificate");
  }
  context_ = context;
  listenFd_ = BindLoopback(port_);
  if (::listen(listenFd_, 16) != 0) {
    ::close(listenFd_);
    SSL_CTX_free(context);
    throw std::runtime_error("listen failed");
  }
  thread_ = std::thread([this] { Run(); });
}

UntrustedTlsServer::~UntrustedTlsServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  ::close(listenFd_);
  // Freed only after the join, since Run uses the context.
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string UntrustedTlsServer::Address() const {
  return "https://127.0.0.1:" + std::to_string(port_);
}

void UntrustedTlsServer::Run() {
  // A 30-second limit of its own, counted from the thread's start.
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  for (int served = 0; served < 4 && !stop_ && Clock::now() < deadline;) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, kPollStepMs) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // A client that stops in the middle of the handshake cannot hold it.
    timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(ssl, fd);
    // SSL_accept returns 1 only for a finished handshake; a client that rejects the certificate
    // aborts it, and nothing is counted.
    if (SSL_accept(ssl) == 1) {
      ++handshakes_;
      // One shutdown call sends close_notify without waiting for the peer's.
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ::close(fd);
    ++served;
  }
}

}  // namespace pelmorant::test
