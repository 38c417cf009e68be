/*
 * Sends each log entry to stderr, when the console is on, and then to the registered sinks in the
 * order they were added. The sink list and console switch are shared by the whole process.
 * LogCapture builds on both: it adds a sink that stores entries and can silence the console while
 * it lives.
 */
#include "Log.h"

#include <cstdio>
#include <utility>

namespace showroom {
namespace {
struct SinkSlot {
  int id;
  Log::Sink sink;
};
// Created on first use, so logging also works from the initializers of other static objects.
std::vector<SinkSlot>& Sinks() {
  static std::vector<SinkSlot> sinks;
  return sinks;
}
bool g_console = true;
int g_nextId = 1;
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, const std::string& text) {
  LogEntry entry{level, text};
  if (g_console) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
  // A sink may add or remove sinks; iterate over a copy.
  auto sinks = Sinks();
  // A sink removed during this loop still receives the current entry; one added waits for the
  // next.
  for (auto& s : sinks) s.sink(entry);
}

int Log::AddSink(Sink sink) {
  // Ids only count up, so removing with an old id does not hit a newer sink.
  int id = g_nextId++;
  Sinks().push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = Sinks();
  for (auto it = s.begin(); it != s.end(); ++it)
    if (it->id == id) {
      s.erase(it);
      // The erase invalidated the iterator, so the loop must not go on.
      return;
    }
}

void Log::SetConsoleEnabled(bool on) { g_console = on; }
bool Log::ConsoleEnabled() { return g_console; }

// The console state is saved before it is silenced, so nested captures restore it correctly when
// destroyed in reverse order.
LogCapture::LogCapture(bool silenceConsole) : restoreConsole_(Log::ConsoleEnabled()) {
  if (silenceConsole) Log::SetConsoleEnabled(false);
  sinkId_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() {
  // The sink holds a pointer to this capture and must go before the entries do.
  Log::RemoveSink(sinkId_);
  Log::SetConsoleEnabled(restoreConsole_);
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.text);
  return out;
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
  for (auto& e : entries_)
    if (e.level == level && e.text.find(text) != std::string::npos) return true;
  return false;
}

// Counts entries containing the text, not occurrences: an entry with it twice adds one.
size_t LogCapture::Count(const std::string& text) const {
  size_t n = 0;
  for (auto& e : entries_)
    if (e.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace showroom
