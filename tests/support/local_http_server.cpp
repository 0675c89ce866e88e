/*
 * Accepts loopback connections on one thread and gives each connection a thread of its own, which
 * reads a single request, looks up the route scripted for its path, records the request and then
 * behaves as the route's kind says. One mutex guards the routes, the record and the thread list,
 * and it is not held while a socket is read or written. Stopping relies on a flag and a pipe: the
 * byte written to the pipe is never read, so the pipe stays readable and wakes every thread that
 * polls it.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ks::test {

namespace {

int ListenOnLoopback(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below, so servers
  // running side by side do not collide.
  addr.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    throw std::runtime_error("bind");
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // With MSG_NOSIGNAL a client that has hung up gives an error here instead of a SIGPIPE that
    // would end the test program. A send may also take only part of the data, hence the loop.
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string_view Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
  listenFd_ = ListenOnLoopback(port_);
  ::listen(listenFd_, 64);
  // The pipe must exist before the acceptor starts, since its first poll already watches it.
  if (::pipe2(wakePipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
  // The flag is set before the byte is written, so a thread woken by the pipe finds it true.
  stop_ = true;
  (void)!::write(wakePipe_[1], "x", 1);
  // Once the acceptor has ended, no more threads can join the list.
  acceptor_.join();
  std::vector<std::thread> threads;
  {
    // The list is moved out under the lock but joined without it: a thread still serving may need
    // the mutex to finish, and joining under the lock would deadlock.
    std::lock_guard lock(mutex_);
    threads.swap(threads_);
  }
  for (auto& t : threads)
    t.join();
  ::close(listenFd_);
  ::close(wakePipe_[0]);
  ::close(wakePipe_[1]);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::Answer(const std::string& path, int status, std::string body,
                             std::vector<std::string> headers) {
  std::lock_guard lock(mutex_);
  Route r;
  r.path = path;
  r.status = status;
  r.body = std::move(body);
  r.headers = std::move(headers);
  routes_.push_back(std::move(r));
}

void LocalHttpServer::Hang(const std::string& path) {
  std::lock_guard lock(mutex_);
  Route r;
  r.path = path;
  r.kind = Route::Kind::Hang;
  routes_.push_back(std::move(r));
}

void LocalHttpServer::Drip(const std::string& path, int bytes) {
  std::lock_guard lock(mutex_);
  Route r;
  r.path = path;
  r.kind = Route::Kind::Drip;
  r.bytes = bytes;
  routes_.push_back(std::move(r));
}

void LocalHttpServer::RedirectLoop(const std::string& path) {
  std::lock_guard lock(mutex_);
  Route r;
  r.path = path;
  r.kind = Route::Kind::RedirectLoop;
  routes_.push_back(std::move(r));
}

std::vector<LocalHttpServer::Received> LocalHttpServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

size_t LocalHttpServer::ReceivedCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(received_.begin(), received_.end(),
                                           [&](const Received& r) { return r.path == path; }));
}

std::string LocalHttpServer::RefusingUrl(const std::string& path) {
  int port = 0;
  int fd = ListenOnLoopback(port);  // bound but never listening: connections are refused
  ::close(fd);
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

// Returns a copy, so the caller can go on using the route unlocked while a test scripts more
// paths.
LocalHttpServer::Route LocalHttpServer::RouteFor(const std::string& path) const {
  std::lock_guard lock(mutex_);
  // The latest script of a path wins.
  for (auto it = routes_.rbegin(); it != routes_.rend(); ++it)
    if (it->path == path) return *it;
  Route none;
  none.status = 404;
  none.body = "not here";
  return none;
}

bool LocalHttpServer::WaitStop(double seconds) {
  pollfd p{wakePipe_[0], POLLIN, 0};
  ::poll(&p, 1, static_cast<int>(seconds * 1000));
  return stop_;
}

void LocalHttpServer::AcceptLoop() {
  while (!stop_) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    // No timeout: only a connection or the pipe's byte ends the wait, and an interrupted poll is
    // tried again.
    if (::poll(fds, 2, -1) < 0) continue;
    if (stop_) break;
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    // The lambda closes the socket, so Serve can return from anywhere. Finished threads stay in
    // the list until the destructor joins them.
    threads_.emplace_back([this, fd] {
      Serve(fd);
      ::close(fd);
    });
  }
}

void LocalHttpServer::Serve(int fd) {
  // One request per connection (the answer says "Connection: close").
  std::string data;
  char buf[4096];
  size_t headerEnd = std::string::npos;
  while (headerEnd == std::string::npos) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    ::poll(fds, 2, 5000);
    // Five seconds of silence before the headers are complete drops the connection, with nothing
    // recorded or answered.
    if (stop_ || !(fds[0].revents & (POLLIN | POLLHUP))) return;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    data.append(buf, static_cast<size_t>(n));
    headerEnd = data.find("\r\n\r\n");
  }
  Received req;
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the method is "GET" and the path is the
  // two characters from 4, "/a".
  const size_t sp1 = data.find(' ');
  const size_t sp2 = data.find(' ', sp1 + 1);
  req.method = data.substr(0, sp1);
  req.path = data.substr(sp1 + 1, sp2 - sp1 - 1);
  size_t contentLength = 0;
  {
    // Header names may come in any case, so the search runs on a lowered copy.
    std::string lower = data.substr(0, headerEnd);
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (auto at = lower.find("content-length:"); at != std::string::npos)
      contentLength = std::stoul(lower.substr(at + 15));
  }
  // The last read may already have brought the start of the body along with the headers.
  std::string body = data.substr(headerEnd + 4);
  while (body.size() < contentLength) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    ::poll(fds, 2, 5000);
    // A body that stops short is still recorded and answered with what arrived.
    if (stop_ || !(fds[0].revents & POLLIN)) break;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    body.append(buf, static_cast<size_t>(n));
  }
  req.body = body;
  const bool head = req.method == "HEAD";
  const Route route = RouteFor(req.path);
  {
    // Recorded before anything is sent, so a client holding its answer can already find its
    // request in the record.
    std::lock_guard lock(mutex_);
    received_.push_back(req);
  }
  switch (route.kind) {
    case Route::Kind::Hang:
      WaitStop(3600);
      return;
    case Route::Kind::Drip: {
      SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(route.bytes) +
                      "\r\nConnection: close\r\n\r\n");
      for (int i = 0; i < route.bytes; ++i) {
        // Ends early when the client has gone or the server is stopping.
        if (!SendAll(fd, "x") || WaitStop(1.0)) return;
      }
      return;
    }
    case Route::Kind::RedirectLoop:
      SendAll(fd, "HTTP/1.1 302 Found\r\nLocation: " + req.path +
                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    case Route::Kind::Answer: {
      std::string out = "HTTP/1.1 " + std::to_string(route.status) + " " +
                        std::string(Reason(route.status)) + "\r\n";
      for (const auto& h : route.headers)
        out += h + "\r\n";
      if (route.status != 204)
        out += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
      out += "Connection: close\r\n\r\n";
      // HEAD gets the length of the body but not the body: for "hello", Content-Length: 5 and
      // nothing after the blank line.
      if (!head && route.status != 204) out += route.body;
      SendAll(fd, out);
      return;
    }
  }
}

}  // namespace ks::test
