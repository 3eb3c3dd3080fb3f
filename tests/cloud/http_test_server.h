// A small HTTP/1.1 server for the cloud tests, on 127.0.0.1 only, at a port
// the system picks. Each connection carries one request; the server answers
// it as the test's handler says (or never answers, to stand for a stalled
// service) and closes it. It serves a bounded number of connections and
// stops by itself after a bounded time, so a faulty test cannot leave it
// running.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pelmorant::test {

struct HttpRequest {
  std::string method;
  std::string target;   // the path as sent
  std::string headers;  // the header lines as received, CR LF included
  std::string body;
  // The value of a header (name without letter case), empty when missing.
  std::string Header(std::string_view name) const;
};

struct HttpReply {
  int status = 200;
  std::string body;
  bool silent = false;  // keep the connection open and never answer
};

class HttpTestServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  // Listens at once; serves at most `maxConnections`, for at most `lifetime`.
  explicit HttpTestServer(Handler handler, int maxConnections = 8,
                          std::chrono::seconds lifetime = std::chrono::seconds(30));
  // Answers each request with the next of `answers` (status 200); serves as
  // many connections as there are answers.
  explicit HttpTestServer(std::vector<std::string> answers);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT"
  std::string Address() const;
  // The requests received so far, in order.
  std::vector<HttpRequest> Requests() const;

 private:
  void Run();
  void Serve(int fd);

  Handler handler_;
  int maxConnections_;
  std::chrono::steady_clock::time_point deadline_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<HttpRequest> requests_;
  std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens: bound, never listening, held
// for the object's life so no one else takes it. Connections are refused.
class ClosedPort {
 public:
  ClosedPort();
  ~ClosedPort();
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;
  std::string Address() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A TLS server on 127.0.0.1 with a certificate made up for it (self-signed,
// trusted by no one). It only counts the handshakes that a client completed;
// a client that verifies certificates completes none. Bounded like the HTTP
// server.
class UntrustedTlsServer {
 public:
  UntrustedTlsServer();
  ~UntrustedTlsServer();
  UntrustedTlsServer(const UntrustedTlsServer&) = delete;
  UntrustedTlsServer& operator=(const UntrustedTlsServer&) = delete;
  // "https://127.0.0.1:PORT"
  std::string Address() const;
  int Handshakes() const { return handshakes_; }

 private:
  void Run();

  void* context_ = nullptr;  // SSL_CTX
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> handshakes_{0};
  std::thread thread_;
};

}  // namespace pelmorant::test
