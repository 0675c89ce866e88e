#pragma once
// The log file's sink (log.cpp), declared here so the benchmarks can weigh it against others.
//
// Every line reaches the file in one write call of its own, with no buffer in the process: once
// the call that logged it returns, the line is the kernel's, so a run that is killed (or that
// crashes) still has its last lines in the file. The file is opened for appending through
// files::OpenForAppend, which refuses a symbolic link.
#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <string>

namespace ks::log {

class AppendFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  /// Opens `path` for appending; null with `error` set when it cannot be opened.
  static std::shared_ptr<AppendFileSink> Open(const std::string& path, std::string* error);
  ~AppendFileSink() override;
  AppendFileSink(const AppendFileSink&) = delete;
  AppendFileSink& operator=(const AppendFileSink&) = delete;

  explicit AppendFileSink(int fd) : fd_(fd) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override;
  void flush_() override {}

 private:
  int fd_;
};

}  // namespace ks::log
