/*
 * Passes log lines to the registered sinks in the order they were added. Warnings, errors and
 * timed lines put a prefix in front and then go through Log. The sink list, the id counter and the
 * clock are shared by the whole process. LogCapture is itself a sink, registered for as long as it
 * lives, that stores lines for later checks.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace tz {
namespace {

struct SinkEntry {
  int id;
  Debug::Sink sink;
};

// The sinks (stderr, the log file) are the process's, shared by every engine.
std::vector<SinkEntry>& Sinks() {
  static std::vector<SinkEntry> sinks;
  return sinks;
}
int g_nextId = 1;
std::function<double()> g_clock;

}  // namespace

void Debug::Log(std::string_view line) {
  // Copy: a sink may add or remove sinks while it runs.
  auto& sinks = Sinks();
  for (size_t i = 0; i < sinks.size(); ++i) sinks[i].sink(line);
}

void Debug::LogWarning(std::string_view line) { Log(std::string("warning: ").append(line)); }
void Debug::LogError(std::string_view line) { Log(std::string("error: ").append(line)); }

void Debug::TimedLog(std::string_view line) {
  // Built on the stack: spells log a timed line on every cast.
  if (Sinks().empty()) return;
  char buf[256];
  int n = std::snprintf(buf, sizeof buf, "[%.3f] ", g_clock ? g_clock() : 0.0);
  // snprintf returns the length it wanted to write, so cap it at the 255 characters the buffer can
  // hold before the terminator.
  size_t head = n > 0 ? std::min(static_cast<size_t>(n), sizeof buf - 1) : 0;
  // With the clock at 12.5 the stamp "[12.500] " takes 9 bytes, so lines of up to 247 characters
  // stay on the stack. The view carries its length and needs no terminator.
  if (head + line.size() <= sizeof buf) {
    std::memcpy(buf + head, line.data(), line.size());
    Log(std::string_view(buf, head + line.size()));
  } else {
    Log(std::string(buf, head).append(line));
  }
}

int Debug::AddSink(Sink sink) {
  int id = g_nextId++;
  Sinks().push_back({id, std::move(sink)});
  return id;
}

void Debug::RemoveSink(int id) {
  auto& sinks = Sinks();
  for (auto it = sinks.begin(); it != sinks.end(); ++it) {
    if (it->id == id) {
      sinks.erase(it);
      return;
    }
  }
}

int Debug::AddStderrSink() {
  return AddSink([](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  });
}

int Debug::AddFileSink(const std::string& path) {
  // Shared because std::function needs a copyable callable and a stream cannot be copied.
  auto file = std::make_shared<std::ofstream>(path, std::ios::app);
  if (!*file) return -1;
  return AddSink([file](std::string_view line) {
    *file << line << '\n';
    file->flush();
  });
}

void Debug::SetClock(std::function<double()> clock) { g_clock = std::move(clock); }

LogCapture::LogCapture() {
  // The sink holds this, so the destructor has to remove it. Lines arrive with their prefix: after
  // LogError("x"), Has matches "error: x".
  _id = Debug::AddSink([this](std::string_view line) { _lines.emplace_back(line); });
}
LogCapture::~LogCapture() { Debug::RemoveSink(_id); }

bool LogCapture::Has(std::string_view line) const {
  for (auto& l : _lines)
    if (l == line) return true;
  return false;
}
bool LogCapture::Contains(std::string_view text) const {
  for (auto& l : _lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}
int LogCapture::Count(std::string_view line) const {
  int n = 0;
  for (auto& l : _lines)
    if (l == line) ++n;
  return n;
}

}  // namespace tz
