#pragma once
// Debug log: one line per call. Lines are part of the game's behaviour and are
// written exactly as given. Sinks receive every line (stderr, a file, tests).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tz {

class Debug {
 public:
  using Sink = std::function<void(std::string_view line)>;

  // Writes one line to every sink.
  static void Log(std::string_view line);
  // Writes one line prefixed with "warning: ".
  static void LogWarning(std::string_view line);
  // Writes one line prefixed with "error: ".
  static void LogError(std::string_view line);
  // Writes a line prefixed with the unscaled game time in seconds, "[12.345] ".
  static void TimedLog(std::string_view line);

  // Adds a sink; returns its id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Sink that writes to stderr (installed by the app, not by default).
  static int AddStderrSink();
  // Sink that appends to a file; returns -1 when the file cannot be opened.
  static int AddFileSink(const std::string& path);
  // Clock used by TimedLog (set by the engine).
  static void SetClock(std::function<double()> clock);
};

// Collects log lines while alive; for tests and the script runner.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& Lines() const { return _lines; }
  // True when some line equals `line` exactly.
  bool Has(std::string_view line) const;
  // True when some line contains `text`.
  bool Contains(std::string_view text) const;
  // Number of lines equal to `line`.
  int Count(std::string_view line) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<std::string> _lines;
  int _id;
};

}  // namespace tz
