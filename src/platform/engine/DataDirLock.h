#pragma once
// One game per data directory: an advisory lock (flock) on "<dir>/tazu.lock",
// held while the object lives and dropped by the system when the process
// ends, however it ends (a SIGKILL included), so a lock is never left stale.
// The game takes it at start; the tools that write the profile (`tazu prefs
// set`, `tazu save import`) take it for their write and refuse while the game
// holds it. In the browser there is one page's storage and no second process:
// the lock always succeeds there.
//
//   tz::DataDirLock lock;
//   if (lock.Acquire(dir, why) == tz::DataDirLock::Result::HeldElsewhere) refuse(why);
#include <string>

namespace tz {

class DataDirLock {
 public:
  static constexpr const char* kFileName = "tazu.lock";
  enum class Result {
    Locked,         // this process holds the directory
    HeldElsewhere,  // another process (a running game) holds it
    Unavailable,    // no lock file can be made there (read-only folder, ...): nothing can be saved either
  };

  DataDirLock() = default;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

  // Tries once, without waiting; `why` says what stood in the way.
  Result Acquire(const std::string& dir, std::string& why);
  bool Held() const { return _fd >= 0; }
  void Release();

 private:
  int _fd = -1;
};

}  // namespace tz
