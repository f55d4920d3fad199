#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };
const char* logLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
};

// Messages go to every sink at or above its level. Owned by the shell, reached
// through the scene's services.
class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  void debug(std::string_view m) { write(LogLevel::Debug, m); }
  void info(std::string_view m) { write(LogLevel::Info, m); }
  void warn(std::string_view m) { write(LogLevel::Warning, m); }
  void error(std::string_view m) { write(LogLevel::Error, m); }
  void write(LogLevel level, std::string_view message);

  void addSink(Sink sink, LogLevel minLevel = LogLevel::Debug);
  void clearSinks() { sinks_.clear(); }

  // A sink that prints "[level] message" on standard error.
  static Sink standardError();

 private:
  struct Entry {
    Sink sink;
    LogLevel minLevel;
  };
  std::vector<Entry> sinks_;
};

// Keeps every entry; for tests and the headless runner's event list.
class LogCapture {
 public:
  explicit LogCapture(Log& log, LogLevel minLevel = LogLevel::Debug);
  const std::vector<LogEntry>& entries() const { return *entries_; }
  std::vector<LogEntry> take();
  bool contains(std::string_view fragment) const;

 private:
  std::shared_ptr<std::vector<LogEntry>> entries_;
};

}  // namespace eng
