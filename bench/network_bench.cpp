// The main thread while the network hangs: a busy donut shift with the real HTTP client, once
// idle and once with the connectivity watch probing and eight requests held open by a server on
// 127.0.0.1 that accepts and never answers (each sent again when its time-out ends it). The
// figure is the longest frame of each run ("longest_frame_us"): a request must never hold one.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "headless_shift.h"
#include "platform/backends/curl/curl_http.h"
#include "platform/core/http.h"
#include "shell/internet_checker.h"

namespace {

using ks::bench::HeadlessShift;

// At the shift's step of 1/60 s these are five seconds of play, stepped before any timing starts.
constexpr int kWarmUpFrames = 300;
constexpr int kMeasuredFrames = 3000;
constexpr int kHungRequests = 8;

// Accepts connections and holds them, saying nothing, until it goes.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port is left at zero, so the kernel picks a free one; getsockname then reads it back for
    // Url.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(fd_, 64);
    // Started last, once the socket is listening, because the loop uses fd_ and held_ straight
    // away.
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // Waiting at most 50 ms at a time lets the loop see stop_ soon; a plain blocking accept
        // could keep the destructor's join waiting.
        if (::poll(&p, 1, 50) > 0)
          if (int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); c >= 0) held_.push_back(c);
      }
    });
  }
  // The join must come before the closes: it ends the thread's use of fd_ and held_, so held_ can
  // be read here without a lock.
  ~SilentServer() {
    stop_ = true;
    thread_.join();
    for (int c : held_)
      ::close(c);
    ::close(fd_);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<int> held_;  // the accepting thread's only
  std::thread thread_;
};

// Shared by both runs. The idle one passes null for calls and server; server is read only when
// calls is set.
void RunFrames(benchmark::State& state, HeadlessShift& shift, std::vector<ks::HttpCall>* calls,
               const SilentServer* server) {
  double longest = 0, total = 0;
  int frames = 0;
  for (auto _ : state) {
    // Finished calls are replaced in their slot before the frame's clock starts, so the longest
    // frame covers the shift's step and not the resend.
    if (calls)
      for (ks::HttpCall& call : *calls)
        if (call.done())
          call = ks::HttpCall::Start(shift.world(), {ks::HttpMethod::Get, server->Url("/version")});
    const auto start = std::chrono::steady_clock::now();
    shift.Step();
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    longest = std::max(longest, us);
    total += us;
    ++frames;
  }
  state.counters["longest_frame_us"] = longest;
  state.counters["mean_frame_us"] = frames ? total / frames : 0;
}

std::shared_ptr<ks::CurlHttp> Client() {
  ks::CurlHttpOptions options;
  options.limits.connectTimeoutSeconds = 1;
  // The silent server does accept, so a request gets past the connect limit and it is this total
  // limit that ends it.
  options.limits.totalTimeoutSeconds = 1;
  options.reachable = [] { return true; };
  return std::make_shared<ks::CurlHttp>(options);
}

void BM_FrameNetworkIdle(benchmark::State& state) {
  HeadlessShift shift(1, true);
  if (!shift.ok()) {
    state.SkipWithError(shift.error().c_str());
    return;
  }
  ks::http::Install(shift.world(), Client());
  for (int i = 0; i < kWarmUpFrames; ++i)
    shift.Step();
  RunFrames(state, shift, nullptr, nullptr);
}
BENCHMARK(BM_FrameNetworkIdle)
    ->Name("Network/Frame/Idle")
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

void BM_FrameRequestsHanging(benchmark::State& state) {
  // Declared before the shift so that it is destroyed after it: the world goes while the held
  // connections are still open.
  SilentServer server;
  HeadlessShift shift(1, true);
  if (!shift.ok()) {
    state.SkipWithError(shift.error().c_str());
    return;
  }
  ks::http::Install(shift.world(), Client());
  ks::InternetChecker* checker = ks::InternetChecker::Create(shift.world(), server.Url("/204"));
  if (!checker) {
    state.SkipWithError("no connectivity watch");
    return;
  }
  checker->checkInterval = 0.1f;
  std::vector<ks::HttpCall> calls;
  // Begun before the warm-up; RunFrames later swaps finished calls in place, so the number stays
  // at eight.
  for (int i = 0; i < kHungRequests; ++i)
    calls.push_back(
        ks::HttpCall::Start(shift.world(), {ks::HttpMethod::Get, server.Url("/version")}));
  for (int i = 0; i < kWarmUpFrames; ++i)
    shift.Step();
  RunFrames(state, shift, &calls, &server);
  // The printed ratio compares the benchmark's time per iteration, resends included; the longest
  // frames are compared through the counters.
  state.SetLabel("vs Network/Frame/Idle");
}
BENCHMARK(BM_FrameRequestsHanging)
    ->Name("Network/Frame/RequestsHanging")
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
