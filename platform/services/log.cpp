/*
 * Fans each message out to the registered sinks, in the order they were added, and builds one
 * entry that they share. A LogCapture is fed by such a sink, which co-owns the vector and so stays
 * valid after the capture is gone.
 */
#include "platform/services/log.h"

#include <cstdio>

namespace eng {

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::write(LogLevel level, std::string_view message) {
  if (sinks_.empty()) return;
  LogEntry entry{level, std::string(message)};
  // A sink must not add or clear sinks, since that would invalidate this loop.
  for (auto& s : sinks_)
    if (level >= s.minLevel) s.sink(entry);
}

void Log::addSink(Sink sink, LogLevel minLevel) { sinks_.push_back({std::move(sink), minLevel}); }

Log::Sink Log::standardError() {
  return [](const LogEntry& e) {
    std::fprintf(stderr, "[%s] %s\n", logLevelName(e.level), e.message.c_str());
  };
}

LogCapture::LogCapture(Log& log, LogLevel minLevel) : entries_(std::make_shared<std::vector<LogEntry>>()) {
  auto entries = entries_;
  log.addSink([entries](const LogEntry& e) { entries->push_back(e); }, minLevel);
}

std::vector<LogEntry> LogCapture::take() {
  std::vector<LogEntry> out;
  // Swapping the contents keeps the shared vector itself, so the sink goes on filling it.
  out.swap(*entries_);
  return out;
}

bool LogCapture::contains(std::string_view fragment) const {
  for (auto& e : *entries_)
    if (e.message.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace eng
