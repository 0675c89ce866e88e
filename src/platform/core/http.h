#pragma once
// The game's HTTP client, behind a narrow interface: GET, HEAD and POST of small bodies, run off
// the main thread, with every answer handed back on the main thread at one fixed point of the
// frame (the "http" system of the AfterUpdate phase: after Update, before routines, so a
// routine waiting for an answer resumes in the frame it arrived).
//
//   HttpRequest head{HttpMethod::Head, url};
//   head.timeoutSeconds = 5;
//   HttpCall call = HttpCall::Start(world(), std::move(head));
//   co_await WaitUntil{[&call] { return call.done(); }};
//   if (call.response().result == HttpResult::Success) ...
//
// The window build uses the libcurl backend (platform/backends/curl); tests and the headless
// program use FakeHttp (platform/backends/headless/fake_http.h) or that same backend against a
// local server. A world without a service answers every request with a connection error.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class World;

enum class HttpMethod { Get, Head, Post };

/// What the caller wants. Limits of 0 take the service's own; a limit above the service's is
/// held to the service's (so tests can make every time-out short).
struct HttpRequest {
  HttpRequest() = default;
  HttpRequest(HttpMethod m, std::string address) : method(m), url(std::move(address)) {}

  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::string body;         ///< POST only
  std::string contentType;  ///< POST only, e.g. "application/json"
  double timeoutSeconds = 0;
  size_t maxBodyBytes = 0;
  /// Redirects followed at most; -1 takes the service's, 0 follows none (a redirect is then an
  /// answer like any other).
  int maxRedirects = -1;
};

/// How a request ended, in the three kinds the game tells apart: a server answered with a
/// status below 400; the request failed before a usable answer (no route, refused, time-out,
/// too large, too many redirects, TLS); or the server answered with an error status.
enum class HttpResult { Success, ConnectionError, ProtocolError };

/// Why a connection error happened (for log lines and tests).
enum class HttpFailure {
  None,
  BadAddress,        ///< not an http or https address, or a malformed one
  CannotResolve,     ///< the host name is unknown
  CannotConnect,     ///< refused, unreachable
  TimedOut,          ///< the connect or total time-out ran out
  TooLarge,          ///< the body was longer than the cap
  TooManyRedirects,  ///< more redirects than allowed (a loop)
  Tls,               ///< certificate or handshake failure
  NoService,         ///< this world has no HTTP service
  Other,
};

struct HttpResponse {
  HttpResult result = HttpResult::ConnectionError;
  HttpFailure failure = HttpFailure::Other;
  long status = 0;    ///< HTTP status of the last answer, 0 when none came
  std::string body;   ///< the body as received (empty for HEAD and on failures)
  std::string error;  ///< a readable reason, empty on success

  bool ok() const { return result == HttpResult::Success; }
  /// True when no server could be reached at all (offline, unknown host, refused, timed out,
  /// no HTTP service): normal for a player without network, unlike a server that answers
  /// with a fault.
  bool unreachable() const {
    return result == HttpResult::ConnectionError &&
           (failure == HttpFailure::CannotResolve || failure == HttpFailure::CannotConnect ||
            failure == HttpFailure::TimedOut || failure == HttpFailure::NoService);
  }
};

/// The limits a service applies to every request: time-outs, the body cap and redirects.
struct HttpOptions {
  double connectTimeoutSeconds = 5;
  double totalTimeoutSeconds = 15;
  size_t maxBodyBytes = 256 * 1024;
  int maxRedirects = 3;
};

/// The effective limits of `request` under `options`.
HttpOptions EffectiveLimits(const HttpOptions& options, const HttpRequest& request);

/// Identifies a sent request; zero means none.
using HttpTicket = uint64_t;

/// Finished requests waiting for the main thread, filled from any thread. Backends keep one and
/// call Run from Deliver. Cancelled tickets are dropped.
class HttpDeliveryQueue {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  /// The next ticket (thread-safe).
  HttpTicket NewTicket() { return nextTicket_.fetch_add(1) + 1; }
  /// Remembers the callback of a ticket (main thread).
  void Expect(HttpTicket ticket, Callback done);
  /// The request of `ticket` finished (any thread).
  void Push(HttpTicket ticket, HttpResponse response);
  /// Forgets the callback: the answer, when it comes, is dropped (main thread).
  void Cancel(HttpTicket ticket);
  /// Runs the callbacks of every finished request (main thread). Cheap when none finished.
  void Run();
  /// Callbacks still waiting for their answer.
  size_t Pending() const;

 private:
  std::atomic<HttpTicket> nextTicket_{0};
  std::atomic<bool> anyReady_{false};
  mutable std::mutex mutex_;
  std::vector<std::pair<HttpTicket, HttpResponse>> ready_;
  std::vector<std::pair<HttpTicket, HttpResponse>> running_;  // Run's buffer, main thread
  std::vector<std::pair<HttpTicket, Callback>> waiting_;      // main thread
};

class HttpService {
 public:
  using Callback = HttpDeliveryQueue::Callback;
  virtual ~HttpService() = default;
  /// Starts a request. `done` runs once, on the main thread, from Deliver in a later frame
  /// (never inside Send), unless the ticket is cancelled first.
  virtual HttpTicket Send(HttpRequest request, Callback done) = 0;
  /// Drops the request's answer (and stops the transfer when it still runs).
  virtual void Cancel(HttpTicket ticket) = 0;
  /// Hands finished answers to their callbacks. Called by the world once a frame.
  virtual void Deliver() = 0;
  /// Whether the device has any network at all (a cheap local check, no traffic).
  virtual bool NetworkReachable() const { return true; }
};

namespace http {
/// The HTTP service of `world`: the one installed, else one that answers every request with a
/// connection error ("no HTTP service").
HttpService& Of(World& world);
/// Installs `service` on `world` and hooks its delivery into the frame (the "http" system of the
/// AfterUpdate phase). Null removes it.
void Install(World& world, std::shared_ptr<HttpService> service);
/// "GET", "HEAD", "POST".
std::string_view MethodName(HttpMethod method);
/// True for an address with the http or https scheme and a host.
bool IsWebAddress(std::string_view url);
}  // namespace http

/// One request owned by its caller: the answer lands in it; dropping it (a routine ended with
/// its owner) cancels the request.
class HttpCall {
 public:
  HttpCall() = default;
  static HttpCall Start(World& world, HttpRequest request);
  HttpCall(HttpCall&& other) noexcept;
  HttpCall& operator=(HttpCall&& other) noexcept;
  HttpCall(const HttpCall&) = delete;
  HttpCall& operator=(const HttpCall&) = delete;
  ~HttpCall();

  bool started() const { return state_ != nullptr; }
  bool done() const { return state_ && state_->done; }
  /// The answer; valid once done().
  const HttpResponse& response() const { return state_->response; }
  /// Drops the request.
  void Cancel();

 private:
  struct State {
    bool done = false;
    HttpResponse response;
  };
  std::shared_ptr<State> state_;
  std::weak_ptr<HttpService> service_;
  HttpTicket ticket_ = 0;
};

}  // namespace ks
