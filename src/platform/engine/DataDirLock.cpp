/*
 * Holds a data directory through an flock on a file inside it. The open descriptor is the lock:
 * _fd is set only after flock succeeds, and a failed Acquire leaves it at -1.
 */
#include "platform/engine/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tz {

DataDirLock::~DataDirLock() { Release(); }

void DataDirLock::Release() {
  if (_fd < 0) return;
  ::close(_fd);  // closing the last descriptor drops the lock
  _fd = -1;
}

DataDirLock::Result DataDirLock::Acquire(const std::string& dir, std::string& why) {
  Release();
#ifdef __EMSCRIPTEN__
  (void)dir;
  why.clear();
  return Result::Locked;
#else
  const std::string path = (std::filesystem::path(dir.empty() ? "." : dir) / kFileName).string();
  // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and with it the lock;
  // O_NOFOLLOW makes the open fail if the file name is a symbolic link.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    why = "cannot make the lock file " + path + ": " + std::strerror(errno);
    return Result::Unavailable;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Kept because close() may overwrite errno before it is tested.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      why = "the game is running on " + (dir.empty() ? std::string(".") : dir) + " (it holds " + path + ")";
      return Result::HeldElsewhere;
    }
    why = "cannot lock " + path + ": " + std::strerror(err);
    return Result::Unavailable;
  }
  _fd = fd;
  why.clear();
  return Result::Locked;
#endif
}

}  // namespace tz
