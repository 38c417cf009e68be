#pragma once
#include <functional>
#include <string>
#include <vector>

namespace showroom {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

// The system reports failures only as log lines; sinks decide where they go.
class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Info(const std::string& text) { Write(LogLevel::Info, text); }
  static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
  static void Error(const std::string& text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, const std::string& text);

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // The console sink (stderr) is on by default; tests and quiet runs turn it off.
  static void SetConsoleEnabled(bool on);
  static bool ConsoleEnabled();
  static const char* LevelName(LogLevel level);
};

// Collects log lines while it lives; used by tests and the harness.
class LogCapture {
 public:
  explicit LogCapture(bool silenceConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  std::vector<std::string> Lines(LogLevel level) const;
  std::vector<std::string> Lines() const;
  bool Contains(const std::string& text) const;
  bool Contains(LogLevel level, const std::string& text) const;
  size_t Count(const std::string& text) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int sinkId_;
  bool restoreConsole_;
};

}  // namespace showroom
