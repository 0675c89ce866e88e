/*
 * Takes a request to the world's service and brings its answer back to the main thread.
 * HttpCall::Start sends a callback that fills state shared with the call; the finished response is
 * pushed into a delivery queue, and the frame's system calls Deliver to run the callback. The
 * ticket joins both halves: Expect has to register it before Run meets its response, or that
 * response is dropped.
 */
#include "platform/core/http.h"

#include <algorithm>

#include "platform/core/world.h"

namespace ks {

HttpOptions EffectiveLimits(const HttpOptions& options, const HttpRequest& request) {
  HttpOptions out = options;
  if (request.timeoutSeconds > 0)
    out.totalTimeoutSeconds = std::min(out.totalTimeoutSeconds, request.timeoutSeconds);
  // Comes after the total is settled, so connecting never gets longer than the whole request:
  // limits of 5 and 15 with a request of 2 seconds become 2 and 2; a request of 60 leaves 5 and
  // 15.
  out.connectTimeoutSeconds = std::min(out.connectTimeoutSeconds, out.totalTimeoutSeconds);
  if (request.maxBodyBytes > 0) out.maxBodyBytes = std::min(out.maxBodyBytes, request.maxBodyBytes);
  if (request.maxRedirects >= 0)
    out.maxRedirects = std::min(out.maxRedirects, request.maxRedirects);
  return out;
}

// ---- delivery ----

void HttpDeliveryQueue::Expect(HttpTicket ticket, Callback done) {
  waiting_.emplace_back(ticket, std::move(done));
}

void HttpDeliveryQueue::Push(HttpTicket ticket, HttpResponse response) {
  std::lock_guard lock(mutex_);
  ready_.emplace_back(ticket, std::move(response));
  // Set while the lock is held, so Run, which clears the flag under the same lock, cannot clear it
  // for a response it has not taken.
  anyReady_.store(true, std::memory_order_release);
}

void HttpDeliveryQueue::Cancel(HttpTicket ticket) {
  // A response already in ready_ stays there; Run finds no callback for it and skips it.
  std::erase_if(waiting_, [ticket](const auto& w) { return w.first == ticket; });
}

void HttpDeliveryQueue::Run() {
  // Most frames nothing finished: one atomic read, no lock.
  if (!anyReady_.load(std::memory_order_acquire)) return;
  {
    std::lock_guard lock(mutex_);
    // running_ is empty here, so ready_ gets an empty buffer back. Callbacks then run without the
    // lock, and a response pushed meanwhile waits for the next Run.
    running_.swap(ready_);
    anyReady_.store(false, std::memory_order_relaxed);
  }
  for (auto& [ticket, response] : running_) {
    auto it = std::find_if(waiting_.begin(), waiting_.end(),
                           [t = ticket](const auto& w) { return w.first == t; });
    if (it == waiting_.end()) continue;  // cancelled
    Callback done = std::move(it->second);
    waiting_.erase(it);
    // A callback may send again or cancel others: it runs on its own copy, after the erase.
    if (done) done(response);
  }
  running_.clear();
}

size_t HttpDeliveryQueue::Pending() const {
  return waiting_.size();
}

// ---- the world's service ----

namespace {

// Every request fails at once (delivered in the next frame, as any answer would be).
class NoHttpService final : public HttpService {
 public:
  HttpTicket Send(HttpRequest request, Callback done) override {
    HttpTicket ticket = queue_.NewTicket();
    queue_.Expect(ticket, std::move(done));
    HttpResponse failed;
    failed.failure = HttpFailure::NoService;
    failed.error = "no HTTP service for " + request.url;
    queue_.Push(ticket, std::move(failed));
    return ticket;
  }
  void Cancel(HttpTicket ticket) override { queue_.Cancel(ticket); }
  void Deliver() override { queue_.Run(); }
  bool NetworkReachable() const override { return false; }

 private:
  HttpDeliveryQueue queue_;
};

// The world's slot: the service by shared pointer, so a call can tell that it is gone.
struct HttpSlot {
  std::shared_ptr<HttpService> service;
};

constexpr std::string_view kSystemName = "http";

std::shared_ptr<HttpService> SharedOf(World& world) {
  if (auto* slot = world.Service<HttpSlot>(); slot && slot->service) return slot->service;
  // Installing the fallback, not just returning it, gives it a frame system; without one its
  // queued failures would not be delivered.
  http::Install(world, std::make_shared<NoHttpService>());
  return world.Service<HttpSlot>()->service;
}

}  // namespace

namespace http {

// The reference is good only while the world's slot or another owner keeps the service, so don't
// hold it across Install.
HttpService& Of(World& world) {
  return *SharedOf(world);
}

void Install(World& world, std::shared_ptr<HttpService> service) {
  world.RemoveSystem(kSystemName);
  if (!service) {
    world.SetService<HttpSlot>(nullptr);
    return;
  }
  world.SetService(std::make_shared<HttpSlot>(HttpSlot{service}));
  world.AddSystem(FramePhase::AfterUpdate, std::string(kSystemName), [](World& w) {
    if (auto* slot = w.Service<HttpSlot>(); slot && slot->service) {
      // Held for the delivery: a callback may install another service.
      std::shared_ptr<HttpService> keep = slot->service;
      keep->Deliver();
    }
  });
}

std::string_view MethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Head:
      return "HEAD";
    case HttpMethod::Post:
      return "POST";
  }
  return "GET";
}

bool IsWebAddress(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("http://"))
    rest = url.substr(7);
  else if (url.starts_with("https://"))
    rest = url.substr(8);
  else
    return false;
  return !rest.empty() && rest.front() != '/' && rest.find_first_of(" \t\r\n") == rest.npos;
}

}  // namespace http

// ---- one call ----

HttpCall HttpCall::Start(World& world, HttpRequest request) {
  HttpCall call;
  std::shared_ptr<HttpService> service = SharedOf(world);
  call.state_ = std::make_shared<State>();
  call.service_ = service;
  // Weak, so an answer that comes after the call is gone does nothing. The callback holds no
  // pointer to the HttpCall, which may therefore move while waiting.
  std::weak_ptr<State> state = call.state_;
  call.ticket_ = service->Send(std::move(request), [state](const HttpResponse& response) {
    if (auto s = state.lock()) {
      s->response = response;
      s->done = true;
    }
  });
  return call;
}

HttpCall::HttpCall(HttpCall&& other) noexcept
    : state_(std::move(other.state_)), service_(std::move(other.service_)), ticket_(other.ticket_) {
  other.ticket_ = 0;
}

HttpCall& HttpCall::operator=(HttpCall&& other) noexcept {
  if (this != &other) {
    Cancel();
    state_ = std::move(other.state_);
    service_ = std::move(other.service_);
    ticket_ = other.ticket_;
    other.ticket_ = 0;
  }
  return *this;
}

HttpCall::~HttpCall() {
  Cancel();
}

// Keeps state_, so a finished answer stays readable. A request cancelled before its answer never
// becomes done(), so a routine waiting on that alone would not resume.
void HttpCall::Cancel() {
  if (ticket_ != 0 && state_ && !state_->done)
    if (auto service = service_.lock()) service->Cancel(ticket_);
  ticket_ = 0;
}

}  // namespace ks
