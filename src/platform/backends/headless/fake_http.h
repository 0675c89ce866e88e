#pragma once
// An HTTP service that sends nothing: answers are scripted per address, with a delay in frames
// or held until the test lets them go, and every request is recorded. For unit tests of the
// parts that talk to servers; the real client is tested against a local server.
//
//   auto http = std::make_shared<FakeHttp>();
//   http->Answer("https://probe.test/204", FakeHttp::Status(204));
//   http->Answer("https://files.test/v.json", FakeHttp::Body(200, R"({"version":"1.6"})"), 3);
//   http->Hang("https://slow.test/");           // never answers until Release
//   http::Install(world, http);
#include <map>
#include <string>
#include <vector>

#include "platform/core/http.h"

namespace ks {

class FakeHttp final : public HttpService {
 public:
  static HttpResponse Status(long status);
  static HttpResponse Body(long status, std::string body);
  static HttpResponse Failure(HttpFailure failure, std::string error = "scripted failure");

  /// Requests to `url` get `response` after `delayFrames` deliveries (0: the next one).
  void Answer(const std::string& url, HttpResponse response, int delayFrames = 0);
  /// Requests to `url` wait until Release(url).
  void Hang(const std::string& url);
  /// Lets the held requests of `url` go with `response` (they arrive with the next delivery).
  void Release(const std::string& url, HttpResponse response);
  /// Unscripted addresses fail with CannotConnect.
  void SetReachable(bool reachable) { reachable_ = reachable; }

  struct Sent {
    HttpMethod method;
    std::string url;
    std::string body;
    std::string contentType;
  };
  const std::vector<Sent>& sent() const { return sent_; }
  size_t SentTo(std::string_view url) const;
  /// Requests sent and neither answered nor cancelled yet.
  size_t InFlight() const { return queue_.Pending(); }

  HttpTicket Send(HttpRequest request, Callback done) override;
  void Cancel(HttpTicket ticket) override;
  void Deliver() override;
  bool NetworkReachable() const override { return reachable_; }

 private:
  struct Script {
    HttpResponse response;
    int delayFrames = 0;
    bool hang = false;
  };
  struct Waiting {
    HttpTicket ticket;
    std::string url;
    HttpResponse response;
    int framesLeft;
    bool held;
  };
  std::map<std::string, Script, std::less<>> scripts_;
  std::vector<Waiting> waiting_;
  std::vector<Sent> sent_;
  HttpDeliveryQueue queue_;
  bool reachable_ = true;
};

}  // namespace ks
