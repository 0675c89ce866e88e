/*
 * Writes each analytics event as a JSON line to a size-capped file and, if the player has opted
 * in, posts it to a collector in batches. Record does the file write and queues the same text;
 * Tick, called regularly, collects the last answer and starts the next batch. Both share the
 * queue, whose first `sendingCount_` lines belong to the batch in flight and must stay in place
 * until Finish has run.
 */
#include "shell/analytics_sink.h"

#include <fmt/format.h>

#include <ctime>
#include <nlohmann/json.hpp>

#include "game/analytics_opt_in.h"
#include "platform/base/files.h"
#include "platform/base/log.h"

namespace ks {

namespace {

std::string UtcText(double utcSeconds) {
  const auto whole = static_cast<std::time_t>(utcSeconds);
  std::tm tm{};
  gmtime_r(&whole, &tm);
  // Cut off, not rounded: a fraction of 0.3456 gives 345, so the field cannot reach 1000.
  const int millis = static_cast<int>((utcSeconds - static_cast<double>(whole)) * 1000.0);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                     tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
}

}  // namespace

AnalyticsSink::AnalyticsSink(Options options)
    : options_(std::move(options)), path_(files::Join(options_.folder, kFileName)) {}

bool AnalyticsSink::OptedIn() {
  return AnalyticsOptIn::Get();
}

void AnalyticsSink::SetOptIn(bool allowed) {
  AnalyticsOptIn::Set(allowed);
}

void AnalyticsSink::Record(double utcSeconds, std::string_view event,
                           const std::vector<Parameter>& params) {
  nlohmann::json line;
  line["time"] = UtcText(utcSeconds);
  line["event"] = std::string(event);
  nlohmann::json p = nlohmann::json::object();
  for (const auto& [name, value] : params) {
    // Parsing without exceptions: the text 12 is stored as a number, while a value that is not
    // valid JSON is kept as a plain string.
    nlohmann::json v = nlohmann::json::parse(value, nullptr, false);
    p[name] = v.is_discarded() ? nlohmann::json(value) : v;
  }
  line["params"] = std::move(p);
  line["version"] = options_.gameVersion;
  // Invalid UTF-8 is replaced, where the default handler would throw and lose the event.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  // The extra 1 is the newline. Moving the file aside before the write keeps a line from pushing
  // it over the cap.
  if (files::SizeOf(path_) + text.size() + 1 > options_.maxFileBytes) Rotate();
  std::string error;
  if (!files::AppendAll(path_, text + "\n", &error)) {
    if (!writeFailed_) log::Warn("Analytics events are not kept: {}", error);
    writeFailed_ = true;
  } else {
    writeFailed_ = false;
  }
  // Only what happens while the player allows it is ever sent.
  if (OptedIn() && !options_.collectorUrl.empty()) {
    queue_.push_back(std::move(text));
    // The oldest go first; never what is being sent (Finish trims after the answer).
    if (sendingCount_ == 0)
      while (queue_.size() > options_.maxQueued)
        queue_.pop_front();
  }
}

void AnalyticsSink::Rotate() {
  if (!files::MoveAside(path_, ".1")) log::Warn("Cannot move {} aside", path_);
}

void AnalyticsSink::Tick(World& world, double realSeconds) {
  if (inFlight_.started()) {
    if (!inFlight_.done()) return;
    Finish();
  }
  if (queue_.empty() || options_.collectorUrl.empty() || realSeconds < nextSend_) return;
  if (!OptedIn()) {
    queue_.clear();  // the player withdrew: what was waiting stays on the machine
    return;
  }
  sendingCount_ = std::min(queue_.size(), options_.batchSize);
  std::string body = "{\"events\":[";
  for (size_t i = 0; i < sendingCount_; ++i) {
    if (i) body += ',';
    body += queue_[i];
  }
  body += "]}";
  HttpRequest post(HttpMethod::Post, options_.collectorUrl);
  post.body = std::move(body);
  post.contentType = "application/json";
  post.maxBodyBytes = 4096;
  post.maxRedirects = 0;  // a batch is not sent on to another address
  inFlight_ = HttpCall::Start(world, std::move(post));
  // Set when the batch starts, whatever its outcome, so a failed one also waits for the interval
  // before its lines go out again.
  nextSend_ = realSeconds + options_.batchSeconds;
}

void AnalyticsSink::Finish() {
  const HttpResponse& r = inFlight_.response();
  if (r.ok() && r.status < 300) {
    // Record adds only at the back and does not trim during a send, so the first `sendingCount_`
    // lines are still the ones that were posted.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(sendingCount_));
  } else {
    log::Info("Analytics batch not sent ({} events kept): {}", queue_.size(), r.error);
    while (queue_.size() > options_.maxQueued)
      queue_.pop_front();
  }
  sendingCount_ = 0;
  inFlight_ = HttpCall();
}

}  // namespace ks
