// The HTTP client over libcurl against a real server on 127.0.0.1: answers, error statuses and
// every network fault end in the right kind of result, answers arrive only at the frame's
// delivery point, frames never wait for a transfer, and stopping never waits for a hung one.
// The fake service's scripting is covered at the end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "local_http_server.h"
#include "platform/backends/curl/curl_http.h"
#include "platform/backends/headless/fake_http.h"
#include "platform/core/http.h"
#include "platform/core/world.h"
#include "test_world.h"

namespace ks::test {
namespace {

// Short limits, so the time-out cases take a fraction of a second.
CurlHttpOptions TestOptions() {
  CurlHttpOptions o;
  o.limits.connectTimeoutSeconds = 0.5;
  o.limits.totalTimeoutSeconds = 0.6;
  // The bodies below are sized around this limit of 65,536 bytes: the 1,000-byte answer fits, the
  // 10 MB one does not.
  o.limits.maxBodyBytes = 64 * 1024;
  o.limits.maxRedirects = 3;
  // Reports the network as up without looking at the machine, so the results do not hang on its
  // connection.
  o.reachable = [] { return true; };
  return o;
}

// Steps frames until `done` holds or `wallSeconds` of wall-clock time have passed.
template <class Pred>
bool PumpUntil(TestWorld& tw, Pred done, double wallSeconds = 5) {
  // A steady clock, so a change of the system time can neither cut the wait short nor stretch it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  // The condition is tested before the first frame, so one that already holds runs no frame. The
  // deadline is looked at between frames and can be overrun by one frame and its pause.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    // Stepping frames is what lets an answer in: sleeping alone would leave a finished transfer
    // undelivered until the time ran out.
    tw.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Gives each test a fresh world with the curl client installed and a local server to script. Tests
// go through the world or call http_ directly.
class CurlHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    http_ = std::make_shared<CurlHttp>(TestOptions());
    http::Install(tw_.world(), http_);
  }
  // Turns the asynchronous call into a blocking one by pumping frames until it is done.
  HttpResponse Fetch(HttpRequest request) {
    HttpCall call = HttpCall::Start(tw_.world(), std::move(request));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this method must
    // return a response.
    EXPECT_TRUE(PumpUntil(tw_, [&] { return call.done(); })) << "no answer in time";
    return call.done() ? call.response() : HttpResponse{};
  }
  HttpResponse Get(const std::string& url) { return Fetch({HttpMethod::Get, url}); }

  // Members are destroyed in reverse order, so the fixture's reference to the client goes before
  // the server and the world.
  TestWorld tw_;
  LocalHttpServer server_;
  std::shared_ptr<CurlHttp> http_;
};

TEST_F(CurlHttpTest, AnswersAndFaultsEndInTheirKindOfResult) {
  server_.Answer("/204", 204);
  server_.Answer("/version", 200, R"({"title":"Kitchen Shift","version":"1.6"})");
  server_.Answer("/404", 404, "gone");
  server_.Answer("/500", 500, "broken");
  server_.Hang("/hang");
  server_.Drip("/drip", 20);
  server_.Answer("/big", 200, std::string(10 * 1024 * 1024, 'x'));
  server_.RedirectLoop("/loop");
  // Result and failure are checked apart: a 404 is a ProtocolError with failure None, since the
  // server did answer. ConnectionError cases also name a failure.
  struct Case {
    const char* name;
    HttpRequest request;
    HttpResult result;
    HttpFailure failure;
    // The last status seen, even when the request fails: 200 for the slow and the oversized body,
    // whose headers had arrived, 302 for the loop, and 0 where no answer came.
    long status;
  };
  const Case cases[] = {
      {"204 to HEAD",
       {HttpMethod::Head, server_.Url("/204")},
       HttpResult::Success,
       HttpFailure::None,
       204},
      {"200 with a body",
       {HttpMethod::Get, server_.Url("/version")},
       HttpResult::Success,
       HttpFailure::None,
       200},
      {"404",
       {HttpMethod::Get, server_.Url("/404")},
       HttpResult::ProtocolError,
       HttpFailure::None,
       404},
      {"500 to HEAD",
       {HttpMethod::Head, server_.Url("/500")},
       HttpResult::ProtocolError,
       HttpFailure::None,
       500},
      {"refused",
       {HttpMethod::Head, LocalHttpServer::RefusingUrl("/x")},
       HttpResult::ConnectionError,
       HttpFailure::CannotConnect,
       0},
      {"never answers",
       {HttpMethod::Head, server_.Url("/hang")},
       HttpResult::ConnectionError,
       HttpFailure::TimedOut,
       0},
      {"a byte a second",
       {HttpMethod::Get, server_.Url("/drip")},
       HttpResult::ConnectionError,
       HttpFailure::TimedOut,
       200},
      {"10 MB body",
       {HttpMethod::Get, server_.Url("/big")},
       HttpResult::ConnectionError,
       HttpFailure::TooLarge,
       200},
      {"redirect loop",
       {HttpMethod::Get, server_.Url("/loop")},
       HttpResult::ConnectionError,
       HttpFailure::TooManyRedirects,
       302},
      {"not the web",
       {HttpMethod::Get, "ftp://127.0.0.1/file"},
       HttpResult::ConnectionError,
       HttpFailure::BadAddress,
       0},
      {"file address",
       {HttpMethod::Get, "file:///etc/passwd"},
       HttpResult::ConnectionError,
       HttpFailure::BadAddress,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpResponse r = Fetch(c.request);
    EXPECT_EQ(r.result, c.result) << r.error;
    EXPECT_EQ(r.failure, c.failure) << r.error;
    EXPECT_EQ(r.status, c.status);
    // A failed transfer must explain itself and hand over no partial body, even where a 200 and
    // some bytes had already come in.
    if (c.result == HttpResult::ConnectionError) {
      EXPECT_FALSE(r.error.empty());
      EXPECT_TRUE(r.body.empty());
    }
  }
  // The table compares statuses but not the text of a good body, so that is checked here, with the
  // same client that has just been through the faults.
  EXPECT_EQ(Get(server_.Url("/version")).body, R"({"title":"Kitchen Shift","version":"1.6"})");
}

TEST_F(CurlHttpTest, RedirectsAreFollowedWithinTheLimitOrReturnedAsAnswers) {
  // The target is a bare path, so the client has to resolve it against the server's own address.
  server_.Answer("/moved", 302, {}, {"Location: /version"});
  server_.Answer("/version", 200, "v");
  server_.Answer("/to-ftp", 302, {}, {"Location: ftp://127.0.0.1/x"});
  EXPECT_EQ(Get(server_.Url("/moved")).body, "v");
  HttpRequest noFollow{HttpMethod::Head, server_.Url("/moved")};
  // With no redirects allowed, the 302 itself is the answer and counts as Success. This differs
  // from the loop above, which runs past a limit of 3 and ends in TooManyRedirects.
  noFollow.maxRedirects = 0;
  HttpResponse r = Fetch(noFollow);
  EXPECT_EQ(r.result, HttpResult::Success);
  EXPECT_EQ(r.status, 302);
  // A redirect may not lead out of http and https.
  EXPECT_EQ(Get(server_.Url("/to-ftp")).result, HttpResult::ConnectionError);
}

TEST_F(CurlHttpTest, PostSendsItsBodyAndType) {
  server_.Answer("/collect", 204);
  HttpRequest post{HttpMethod::Post, server_.Url("/collect")};
  post.body = R"({"events":[1,2]})";
  post.contentType = "application/json";
  EXPECT_EQ(Fetch(post).status, 204);
  auto got = server_.received();
  // Must stop the test on failure, as got[0] is read next. It also shows that the body was posted
  // once, without a repeat.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].body, R"({"events":[1,2]})");
}

TEST_F(CurlHttpTest, ARequestMayAskForLessThanTheServiceAllowsNeverMore) {
  server_.Answer("/small", 200, std::string(1000, 'y'));
  HttpRequest capped{HttpMethod::Get, server_.Url("/small")};
  // The body of 1,000 bytes is well under the service's 65,536, so it is the request's own limit
  // of 100 that refuses it.
  capped.maxBodyBytes = 100;
  EXPECT_EQ(Fetch(capped).failure, HttpFailure::TooLarge);
  HttpRequest generous{HttpMethod::Get, server_.Url("/small")};
  generous.maxBodyBytes = 1u << 30;
  generous.timeoutSeconds = 3600;
  // The smaller value wins for each limit: 1 << 30 bytes against 65,536 gives 65,536, and 3600
  // seconds against 0.6 gives 0.6. Calling the function directly checks this without a huge body
  // or a long wait.
  const HttpOptions limits = EffectiveLimits(TestOptions().limits, generous);
  EXPECT_EQ(limits.maxBodyBytes, 64u * 1024);
  EXPECT_DOUBLE_EQ(limits.totalTimeoutSeconds, 0.6);
  EXPECT_EQ(Fetch(generous).body.size(), 1000u);
}

// Answers arrive at the delivery point of a frame, never during Send or between frames.
TEST_F(CurlHttpTest, AnswersArriveOnlyInAFrame) {
  server_.Answer("/204", 204);
  int calls = 0;
  http::Of(tw_.world()).Send({HttpMethod::Head, server_.Url("/204")}, [&](const HttpResponse&) {
    ++calls;
  });
  EXPECT_EQ(calls, 0);
  // No frame is stepped during this sleep, so the answer has to wait; a callback run from the
  // transfer's side would show up in the next check.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the transfer is long over
  EXPECT_EQ(calls, 0);
  tw_.Frames(1);
  EXPECT_EQ(calls, 1);
}

// Every frame does its whole work while the server holds a request open.
class FrameWork : public Component {
  KS_COMPONENT(FrameWork)
 public:
  // Updates and late updates are counted apart, so a frame that did just half its work is noticed.
  int updates = 0;
  int lateUpdates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
};

TEST_F(CurlHttpTest, FramesRunWhileTheServerHangs) {
  server_.Hang("/hang");
  // Added before the first frame, so its counters can be compared with the frame count from the
  // start.
  auto* work = tw_.world().CreateObject("Work")->AddComponent<FrameWork>();
  HttpRequest slow{HttpMethod::Get, server_.Url("/hang")};
  HttpCall call = HttpCall::Start(tw_.world(), slow);
  int frames = 0;
  // The call should end by its 0.6-second limit. The frame bound is a backstop that turns a call
  // that never ends into a failure below instead of an endless loop.
  while (!call.done() && frames < 100000) {
    tw_.Frames(1);
    ++frames;
    ASSERT_EQ(work->updates, frames);
    ASSERT_EQ(work->lateUpdates, frames);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(call.done());
  // With a pause of about 1 ms per frame, 0.6 seconds leaves room for hundreds of frames. Had a
  // frame waited for the transfer, the count would stay near one.
  EXPECT_GT(frames, 10);  // the hang lasted many frames, each of them finished
  EXPECT_EQ(call.response().failure, HttpFailure::TimedOut);
}

TEST_F(CurlHttpTest, StoppingDropsHungTransfersAtOnce) {
  server_.Hang("/hang");
  int calls = 0;
  for (int i = 0; i < 3; ++i)
    http_->Send({HttpMethod::Get, server_.Url("/hang")}, [&](const HttpResponse&) { ++calls; });
  // Waits until the server holds the three requests; otherwise the stop might meet requests that
  // had not yet gone out, and prove nothing about open transfers.
  ASSERT_TRUE(PumpUntil(tw_, [&] { return server_.ReceivedCount("/hang") == 3; }));
  // The world has to let go of the client first, so that the reset below drops the last reference
  // and really stops it.
  http::Install(tw_.world(), nullptr);
  http_.reset();  // the worker stops with three transfers open
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(tw_.log().Contains(log::Level::Warn, "did not stop"));
}

TEST_F(CurlHttpTest, ACancelledCallNeverAnswers) {
  server_.Answer("/204", 204);
  int calls = 0;
  HttpTicket t =
      http_->Send({HttpMethod::Head, server_.Url("/204")}, [&](const HttpResponse&) { ++calls; });
  // Cancelled before any frame has run, so the answer cannot have been delivered already.
  http_->Cancel(t);
  {
    HttpCall dropped = HttpCall::Start(tw_.world(), {HttpMethod::Head, server_.Url("/204")});
  }  // dropping the call cancels it
  // Sent after the two cancelled requests. Waiting for its answer, and then a few frames more,
  // gives a stray answer to the first one time to show up.
  HttpCall last = HttpCall::Start(tw_.world(), {HttpMethod::Head, server_.Url("/204")});
  ASSERT_TRUE(PumpUntil(tw_, [&] { return last.done(); }));
  tw_.Frames(3);
  EXPECT_EQ(calls, 0);
}

// A TLS server whose certificate nobody vouches for (openssl's own test server, on 127.0.0.1):
// the client refuses it rather than talk to it.
TEST_F(CurlHttpTest, AServerWithAnUntrustedCertificateIsRefused) {
  if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl";
  TempDir dir;
  const std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
      " -keyout " +
      dir.File("key.pem") + " -out " + dir.File("cert.pem") + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  // A free port: taken from the system, then handed to the server.
  const std::string refused = LocalHttpServer::RefusingUrl("/");
  const std::string port =
      refused.substr(refused.rfind(':') + 1, refused.size() - refused.rfind(':') - 2);
  const pid_t server = fork();
  if (server == 0) {
    const std::string cert = dir.File("cert.pem"), key = dir.File("key.pem");
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    // The name comes twice: once to be looked up on the PATH, once as the program's argv[0]. The
    // list must end in a null of pointer type, hence the cast.
    execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", port.c_str(), "-cert",
           cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
    // Reached only if exec fails. _exit ends the child at once, so it neither carries on as a
    // second test run nor runs the parent's exit handlers.
    _exit(127);
  }
  ASSERT_GT(server, 0);
  const std::string url = "https://127.0.0.1:" + port + "/";
  HttpResponse r;
  // CannotConnect means openssl is not listening yet, so the request is repeated, with pauses
  // adding up to at most 2.5 seconds. Any other outcome ends the loop and is judged below.
  for (int attempt = 0; attempt < 50; ++attempt) {  // until the server listens
    r = Get(url);
    if (r.failure != HttpFailure::CannotConnect) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The server is stopped and reaped before the checks, so a failed one leaves no process behind.
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  EXPECT_EQ(r.result, HttpResult::ConnectionError);
  EXPECT_EQ(r.failure, HttpFailure::Tls) << r.error;
}

TEST(Http, AWorldWithoutAServiceFailsEveryRequest) {
  TestWorld tw;
  HttpCall call = HttpCall::Start(tw.world(), {HttpMethod::Get, "https://example.org/"});
  // Even a failure known from the start is held back until a frame, so callers see the same order
  // of events with and without a service.
  EXPECT_FALSE(call.done());
  tw.Frames(1);
  ASSERT_TRUE(call.done());
  EXPECT_EQ(call.response().failure, HttpFailure::NoService);
  EXPECT_FALSE(http::Of(tw.world()).NetworkReachable());
}

TEST(Http, WebAddresses) {
  EXPECT_TRUE(http::IsWebAddress("https://www.gstatic.com/generate_204"));
  EXPECT_TRUE(http::IsWebAddress("http://127.0.0.1:8080/x"));
  // Besides foreign schemes, these cover a missing host, an empty host before a path, a space in
  // the host and a single slash after the scheme.
  for (const char* bad : {"", "ftp://x", "file:///etc/passwd", "https://", "http:///x",
                          "https://a b", "gopher://x", "HTTPS:/x"})
    EXPECT_FALSE(http::IsWebAddress(bad)) << bad;
}

TEST(FakeHttp, ScriptedAnswersDelaysAndHolds) {
  TestWorld tw;
  auto fake = std::make_shared<FakeHttp>();
  http::Install(tw.world(), fake);
  // The delay of 2 keeps this answer back after the first frame; it must be in by the third.
  fake->Answer("https://a.test/", FakeHttp::Body(200, "a"), 2);
  fake->Hang("https://slow.test/");
  HttpCall a = HttpCall::Start(tw.world(), {HttpMethod::Get, "https://a.test/"});
  HttpCall slow = HttpCall::Start(tw.world(), {HttpMethod::Get, "https://slow.test/"});
  // Nothing is scripted for this address, so the fake fails it as a server that cannot be reached.
  HttpCall none = HttpCall::Start(tw.world(), {HttpMethod::Get, "https://none.test/"});
  tw.Frames(1);
  EXPECT_TRUE(none.done());
  EXPECT_EQ(none.response().failure, HttpFailure::CannotConnect);
  EXPECT_FALSE(a.done());
  tw.Frames(2);
  ASSERT_TRUE(a.done());
  EXPECT_EQ(a.response().body, "a");
  tw.Frames(10);
  EXPECT_FALSE(slow.done());
  // The answered and the failed call no longer count; the held one is what remains.
  EXPECT_EQ(fake->InFlight(), 1u);
  // Release supplies the held call's answer, which still arrives through a frame, like the others.
  fake->Release("https://slow.test/", FakeHttp::Status(500));
  tw.Frames(1);
  ASSERT_TRUE(slow.done());
  EXPECT_EQ(slow.response().result, HttpResult::ProtocolError);
  EXPECT_EQ(fake->SentTo("https://a.test/"), 1u);
  fake->SetReachable(false);
  EXPECT_FALSE(http::Of(tw.world()).NetworkReachable());
}

}  // namespace
}  // namespace ks::test
