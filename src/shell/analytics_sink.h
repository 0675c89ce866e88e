#pragma once
// Where the game's analytics events go: one JSON object per line in "analytics-events.jsonl" in
// the persistent data folder, kept under a size cap (a full file becomes
// "analytics-events.jsonl.1", replacing the older one). When the player has opted in and a
// collector address is set, the events recorded from then on are also sent there in batches
// (a JSON POST through the HTTP service), at most one batch in flight; a failed batch is kept
// and tried again later, up to a cap, the oldest dropped first.
//
// A line holds the event's name, its parameters, the UTC time and the game's version; nothing
// that names the player or the device.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/http.h"

namespace ks {

class World;

class AnalyticsSink {
 public:
  static constexpr std::string_view kFileName = "analytics-events.jsonl";
  struct Options {
    std::string folder;  ///< where the file lives
    uint64_t maxFileBytes = 256 * 1024;
    std::string collectorUrl;  ///< empty: nothing is ever sent
    std::string gameVersion;
    double batchSeconds = 30;  ///< real seconds between two sends
    size_t batchSize = 50;     ///< most events in one POST
    size_t maxQueued = 1000;   ///< unsent events kept while the collector is away
  };

  explicit AnalyticsSink(Options options);

  using Parameter = std::pair<std::string, std::string>;  ///< name, value as JSON
  /// Records one event. `params` values are JSON texts (a quoted text, a number).
  void Record(double utcSeconds, std::string_view event, const std::vector<Parameter>& params);
  /// Sends a batch when one is due and sending is allowed (call once a frame or so).
  void Tick(World& world, double realSeconds);

  /// Whether the player allows sending (AnalyticsOptIn, a stored flag).
  static bool OptedIn();
  static void SetOptIn(bool allowed);

  const std::string& FilePath() const { return path_; }
  size_t Queued() const { return queue_.size(); }
  bool Sending() const { return inFlight_.started() && !inFlight_.done(); }

 private:
  void Rotate();
  void Finish();

  Options options_;
  std::string path_;
  bool writeFailed_ = false;       // logged once
  std::deque<std::string> queue_;  // lines to send, oldest first
  size_t sendingCount_ = 0;        // the first lines of queue_ in the batch in flight
  HttpCall inFlight_;
  double nextSend_ = 0;
};

}  // namespace ks
