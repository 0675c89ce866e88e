#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of the network parts: each path has a scripted
// behaviour (an answer, silence, a slow drip, a redirect loop), and every request it receives is
// recorded. It runs on its own threads and stops (dropping hung connections) when destroyed.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ks::test {

class LocalHttpServer {
 public:
  struct Received {
    std::string method;
    std::string path;
    std::string body;
  };

  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  /// "http://127.0.0.1:PORT" followed by `path`.
  std::string Url(const std::string& path) const;

  /// `path` answers with this status and body (and the extra header lines, "Name: value").
  void Answer(const std::string& path, int status, std::string body = {},
              std::vector<std::string> headers = {});
  /// `path` reads the request and then says nothing until the server stops.
  void Hang(const std::string& path);
  /// `path` sends a header promising `bytes` bytes, then one byte a second.
  void Drip(const std::string& path, int bytes);
  /// `path` redirects to itself for ever.
  void RedirectLoop(const std::string& path);
  /// Unscripted paths answer 404.

  std::vector<Received> received() const;
  size_t ReceivedCount(const std::string& path) const;

  /// An address on 127.0.0.1 where nothing listens (connection refused).
  static std::string RefusingUrl(const std::string& path);

 private:
  struct Route {
    std::string path;
    enum class Kind { Answer, Hang, Drip, RedirectLoop } kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::vector<std::string> headers;
    int bytes = 0;
  };
  void AcceptLoop();
  void Serve(int fd);
  Route RouteFor(const std::string& path) const;
  bool WaitStop(double seconds);  // true when stopping

  int listenFd_ = -1;
  int wakePipe_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Route> routes_;
  std::vector<Received> received_;
  std::vector<std::thread> threads_;  // under mutex_
  std::thread acceptor_;
};

}  // namespace ks::test
