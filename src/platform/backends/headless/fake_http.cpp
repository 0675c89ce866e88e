/*
 * Stands in for a server by matching each request's address against scripted answers. Send fixes
 * the answer at once from the script as it is then and parks it in waiting_; Deliver counts the
 * frames down, moves what is due to the queue and runs it. Hang parks requests without a countdown
 * until Release, and Cancel takes a ticket out of both queue and list.
 */
#include "platform/backends/headless/fake_http.h"

#include <algorithm>

namespace ks {

HttpResponse FakeHttp::Status(long status) {
  return Body(status, {});
}

HttpResponse FakeHttp::Body(long status, std::string body) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  // 404 gives ProtocolError and "HTTP 404" with failure None, since a server did answer; 399 is
  // still a success.
  r.result = status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
  r.failure = HttpFailure::None;
  if (status >= 400) r.error = "HTTP " + std::to_string(status);
  return r;
}

HttpResponse FakeHttp::Failure(HttpFailure failure, std::string error) {
  HttpResponse r;
  r.result = HttpResult::ConnectionError;
  r.failure = failure;
  r.error = std::move(error);
  return r;
}

void FakeHttp::Answer(const std::string& url, HttpResponse response, int delayFrames) {
  scripts_[url] = Script{std::move(response), std::max(0, delayFrames), false};
}

void FakeHttp::Hang(const std::string& url) {
  scripts_[url] = Script{{}, 0, true};
}

void FakeHttp::Release(const std::string& url, HttpResponse response) {
  for (Waiting& w : waiting_)
    if (w.held && w.url == url) {
      w.held = false;
      w.framesLeft = 0;
      w.response = response;
    }
  // Later requests to this address find no script and fail with CannotConnect until Answer or Hang
  // is called again.
  scripts_.erase(url);
}

size_t FakeHttp::SentTo(std::string_view url) const {
  return static_cast<size_t>(
      std::count_if(sent_.begin(), sent_.end(), [url](const Sent& s) { return s.url == url; }));
}

HttpTicket FakeHttp::Send(HttpRequest request, Callback done) {
  sent_.push_back({request.method, request.url, request.body, request.contentType});
  HttpTicket ticket = queue_.NewTicket();
  queue_.Expect(ticket, std::move(done));
  Waiting w{ticket, request.url, {}, 0, false};
  if (!reachable_) {
    w.response = Failure(HttpFailure::CannotConnect, "no network");
  } else if (!http::IsWebAddress(request.url)) {
    w.response = Failure(HttpFailure::BadAddress, "not a web address: " + request.url);
  } else if (auto it = scripts_.find(request.url); it != scripts_.end()) {
    w.response = it->second.response;
    w.framesLeft = it->second.delayFrames;
    w.held = it->second.hang;
  } else {
    w.response = Failure(HttpFailure::CannotConnect, "nothing answers at " + request.url);
  }
  if (request.method == HttpMethod::Head) w.response.body.clear();
  waiting_.push_back(std::move(w));
  return ticket;
}

void FakeHttp::Cancel(HttpTicket ticket) {
  queue_.Cancel(ticket);
  std::erase_if(waiting_, [ticket](const Waiting& w) { return w.ticket == ticket; });
}

void FakeHttp::Deliver() {
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    // A delay of 3 is seen as 3, 2, 1 and then 0, so the answer leaves with the fourth delivery; a
    // held entry does not count down.
    if (!it->held && it->framesLeft-- <= 0) {
      queue_.Push(it->ticket, std::move(it->response));
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
  queue_.Run();
}

}  // namespace ks
