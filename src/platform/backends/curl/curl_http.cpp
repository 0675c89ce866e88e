/*
 * Runs HTTP requests on one background thread and hands the answers back on the thread that calls
 * Deliver. Send registers the callback with the delivery queue, adds the job to `incoming` under
 * the mutex and wakes the worker. Run turns new jobs into curl transfers, drives them and pushes a
 * response for each one that ends. Cancel tells the queue first, then has the worker drop the
 * transfer. The destructor sets `stop` and waits a bounded time for the loop to end.
 */
#include "platform/backends/curl/curl_http.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/base/log.h"

namespace ks {

namespace {

std::once_flag curlGlobalOnce;

// One transfer on the worker thread.
struct Transfer {
  HttpTicket ticket = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string url;
  std::string postBody;
  std::string body;
  size_t cap = 0;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};

  // The easy handle goes first: libcurl holds plain pointers to the header list, the error buffer
  // and the POST body, so these must outlive it.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

// Takes a piece whole or not at all: with a cap of 1000 and 900 bytes held, a piece of 100 fits
// and one of 101 is refused. `tooLarge` lets ResponseOf tell this stop from other write errors.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > t->cap) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// Rounds to the nearest millisecond: 2.5 s gives 2500.
long Millis(double seconds) {
  return static_cast<long>(seconds * 1000.0 + 0.5);
}

// Moves the body out of the transfer, so call it once per transfer, while the easy handle is still
// alive to give its status.
HttpResponse ResponseOf(Transfer& t, CURLcode code, const HttpOptions& limits) {
  HttpResponse r;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  // The exchange itself worked, so a 404 is a ProtocolError that keeps its body and has no failure
  // kind. With redirects turned off, a 302 is below 400 and counts as Success.
  if (code == CURLE_OK) {
    r.failure = HttpFailure::None;
    if (status >= 400) {
      r.result = HttpResult::ProtocolError;
      r.error = "HTTP " + std::to_string(status);
    } else {
      r.result = HttpResult::Success;
    }
    r.body = std::move(t.body);
    return r;
  }
  r.result = HttpResult::ConnectionError;
  std::string detail = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code));
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      r.failure = HttpFailure::BadAddress;
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      r.failure = HttpFailure::CannotResolve;
      break;
    case CURLE_COULDNT_CONNECT:
      r.failure = HttpFailure::CannotConnect;
      break;
    case CURLE_OPERATION_TIMEDOUT:
      r.failure = HttpFailure::TimedOut;
      break;
    case CURLE_TOO_MANY_REDIRECTS:
      r.failure = HttpFailure::TooManyRedirects;
      break;
    case CURLE_FILESIZE_EXCEEDED:
      r.failure = HttpFailure::TooLarge;
      break;
    // A body over the cap can end in two ways: libcurl refuses an announced length with
    // CURLE_FILESIZE_EXCEEDED, and WriteBody stops one that grows past the cap, which arrives
    // here.
    case CURLE_WRITE_ERROR:
      r.failure = t.tooLarge ? HttpFailure::TooLarge : HttpFailure::Other;
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      r.failure = HttpFailure::Tls;
      break;
    default:
      r.failure = HttpFailure::Other;
      break;
  }
  if (r.failure == HttpFailure::TooLarge)
    detail = "the body is larger than " + std::to_string(t.cap) + " bytes";
  else if (r.failure == HttpFailure::TimedOut)
    detail = "no complete answer within " + std::to_string(limits.totalTimeoutSeconds) + " s (" +
             detail + ")";
  r.error = detail;
  return r;
}

}  // namespace

// The worker and everything it shares with the main thread. Held by shared pointer from both
// sides, so a worker left behind at shutdown still owns what it touches.
struct CurlHttp::Worker {
  struct Job {
    HttpTicket ticket;
    HttpRequest request;
  };

  // Made by the constructor before the thread starts and destroyed by the worker at the end of
  // Run; Wake may be called only until then.
  CURLM* multi = nullptr;
  HttpDeliveryQueue queue;
  // Set before the thread starts and only read afterwards, as is `userAgent`, so neither needs the
  // mutex.
  HttpOptions limits;
  std::string userAgent;

  std::mutex mutex;
  std::condition_variable stopped;
  std::vector<Job> incoming;       // under mutex
  std::vector<HttpTicket> cancel;  // under mutex
  bool stop = false;               // under mutex
  bool finished = false;           // under mutex
  size_t running = 0;              // under mutex: jobs not yet finished

  // Worker thread only.
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;

  // The one multi call that libcurl allows from another thread. A wake-up sent while the worker is
  // not polling makes its next poll return at once, so it is not lost.
  void Wake() { curl_multi_wakeup(multi); }

  void Fail(HttpTicket ticket, HttpFailure failure, std::string error) {
    HttpResponse r;
    r.failure = failure;
    r.error = std::move(error);
    queue.Push(ticket, std::move(r));
  }

  // libcurl keeps raw pointers into the Transfer, which is why it lives on the heap: moving the
  // unique_ptr into the map leaves its address unchanged. On an early return the same pointer
  // frees everything.
  void Begin(Job& job) {
    const HttpOptions l = EffectiveLimits(limits, job.request);
    auto t = std::make_unique<Transfer>();
    t->ticket = job.ticket;
    t->url = job.request.url;
    t->cap = l.maxBodyBytes;
    t->easy = curl_easy_init();
    if (!t->easy) return Fail(job.ticket, HttpFailure::Other, "cannot start a transfer");
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    // Without this, libcurl may use signals for name lookup time-outs, which does not work with
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(l.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(l.totalTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, l.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(l.maxRedirects));
    curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    switch (job.request.method) {
      case HttpMethod::Get:
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        break;
      case HttpMethod::Head:
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        break;
      case HttpMethod::Post:
        // libcurl does not copy POSTFIELDS, so the body moves into the Transfer. The explicit size
        // lets it contain zero bytes.
        t->postBody = std::move(job.request.body);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t->postBody.size()));
        if (!job.request.contentType.empty())
          t->headers =
              curl_slist_append(t->headers, ("Content-Type: " + job.request.contentType).c_str());
        // No "Expect: 100-continue" round trip for a small batch.
        t->headers = curl_slist_append(t->headers, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        break;
    }
    if (curl_multi_add_handle(multi, e) != CURLM_OK)
      return Fail(job.ticket, HttpFailure::Other, "cannot start a transfer");
    transfers.emplace(e, std::move(t));
  }

  // Pushes no answer. A ticket that has already finished is not in the map and is ignored.
  void Drop(HttpTicket ticket) {
    for (auto it = transfers.begin(); it != transfers.end(); ++it)
      if (it->second->ticket == ticket) {
        curl_multi_remove_handle(multi, it->first);
        transfers.erase(it);
        return;
      }
  }

  // The status and error text are read after the handle leaves the multi but before the erase
  // destroys it. `code` comes by value because removing the handle invalidates curl's message.
  void Finished(CURL* easy, CURLcode code) {
    auto it = transfers.find(easy);
    if (it == transfers.end()) return;
    curl_multi_remove_handle(multi, easy);
    queue.Push(it->second->ticket, ResponseOf(*it->second, code, limits));
    transfers.erase(it);
  }

  void Run() {
    std::vector<Job> jobs;
    std::vector<HttpTicket> drops;
    while (true) {
      {
        std::lock_guard lock(mutex);
        if (stop) break;
        jobs.swap(incoming);
        drops.swap(cancel);
      }
      for (Job& job : jobs) {
        if (!http::IsWebAddress(job.request.url))
          Fail(job.ticket, HttpFailure::BadAddress,
               "not an http or https address: " + job.request.url);
        else
          Begin(job);
      }
      jobs.clear();
      // Drops come after the new jobs: a ticket sent and cancelled between two rounds is in both
      // lists, and dropping it first would find nothing and leave it running.
      for (HttpTicket t : drops)
        Drop(t);
      drops.clear();
      int active = 0;
      curl_multi_perform(multi, &active);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE) Finished(msg->easy_handle, msg->data.result);
      {
        // Recounted instead of decremented: with 2 transfers left and 1 job sent since the swap,
        // this gives 3.
        std::lock_guard lock(mutex);
        running = transfers.size() + incoming.size();
      }
      // Sleeps until a socket is ready, a time-out is due or Wake is called.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // libcurl wants easy handles removed from the multi before they are cleaned up, and the multi
    // cleaned up last.
    for (auto& [easy, t] : transfers)
      curl_multi_remove_handle(multi, easy);
    transfers.clear();
    curl_multi_cleanup(multi);
    multi = nullptr;
    std::lock_guard lock(mutex);
    finished = true;
    stopped.notify_all();
  }
};

CurlHttp::CurlHttp(CurlHttpOptions options) : options_(std::move(options)) {
  std::call_once(curlGlobalOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (!options_.reachable) options_.reachable = &HasNetworkInterface;
  worker_ = std::make_shared<Worker>();
  worker_->limits = options_.limits;
  worker_->userAgent = options_.userAgent;
  worker_->multi = curl_multi_init();
  // The lambda's copy of the pointer keeps the Worker alive if the destructor gives up waiting.
  std::thread([w = worker_] { w->Run(); }).detach();
}

CurlHttp::~CurlHttp() {
  std::unique_lock lock(worker_->mutex);
  worker_->stop = true;
  worker_->Wake();  // under the lock: the worker cannot have cleaned up the multi handle yet
  const auto wait = std::chrono::duration<double>(options_.shutdownWaitSeconds);
  if (!worker_->stopped.wait_for(lock, wait, [this] { return worker_->finished; }))
    log::Warn("HTTP: a transfer did not stop within {} s; left to end on its own",
              options_.shutdownWaitSeconds);
}

HttpTicket CurlHttp::Send(HttpRequest request, Callback done) {
  HttpTicket ticket = worker_->queue.NewTicket();
  // Registered before the job is visible to the worker, which could otherwise answer a ticket that
  // has no callback yet.
  worker_->queue.Expect(ticket, std::move(done));
  std::lock_guard lock(worker_->mutex);
  worker_->incoming.push_back({ticket, std::move(request)});
  ++worker_->running;
  worker_->Wake();
  return ticket;
}

void CurlHttp::Cancel(HttpTicket ticket) {
  worker_->queue.Cancel(ticket);
  std::lock_guard lock(worker_->mutex);
  worker_->cancel.push_back(ticket);
  worker_->Wake();
}

void CurlHttp::Deliver() {
  worker_->queue.Run();
}

bool CurlHttp::NetworkReachable() const {
  return options_.reachable();
}

size_t CurlHttp::Running() const {
  std::lock_guard lock(worker_->mutex);
  return worker_->running;
}

bool HasNetworkInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return true;  // cannot tell: let the probe decide
  bool any = false;
  for (ifaddrs* i = list; i && !any; i = i->ifa_next) {
    // getifaddrs may list an interface without an address, with a null pointer here.
    if (!i->ifa_addr) continue;
    const int family = i->ifa_addr->sa_family;
    const unsigned flags = i->ifa_flags;
    any = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
          !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return any;
}

}  // namespace ks
