#pragma once
// The HTTP service of the real game, over libcurl: one worker thread drives every transfer
// through curl's multi interface, so no request ever blocks a frame; answers go back through the
// service's delivery queue to the main thread. Only http and https are spoken (redirects
// included), TLS peers and host names are verified, redirects, body sizes and time-outs are
// capped (HttpOptions; a request may ask for less, never more).
//
// Destroying the service stops the worker: running transfers are dropped. A transfer stuck in a
// name lookup cannot hold the game: after `shutdownWaitSeconds` the worker is left to finish on
// its own and the destructor returns.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/http.h"

namespace ks {

struct CurlHttpOptions {
  HttpOptions limits;
  /// The device's network check; by default HasNetworkInterface.
  std::function<bool()> reachable;
  std::string userAgent = "KitchenShift";
  double shutdownWaitSeconds = 2;
};

class CurlHttp final : public HttpService {
 public:
  explicit CurlHttp(CurlHttpOptions options = {});
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  HttpTicket Send(HttpRequest request, Callback done) override;
  void Cancel(HttpTicket ticket) override;
  void Deliver() override;
  bool NetworkReachable() const override;

  /// Transfers the worker is running or about to start (for tests and the benchmark).
  size_t Running() const;

 private:
  struct Worker;
  CurlHttpOptions options_;
  std::shared_ptr<Worker> worker_;  // shared with its thread, which may outlive a stuck stop
};

/// Whether any network interface other than loopback is up and running with an address: the
/// desktop's answer to "does the device have network reachability" (no traffic is sent).
bool HasNetworkInterface();

}  // namespace ks
