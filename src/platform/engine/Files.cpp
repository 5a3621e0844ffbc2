#include "platform/engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tz {

FileText ReadWholeFile(const std::string& path, size_t maxBytes) {
  FileText f;
  // Non-blocking, so that a pipe or a device is refused rather than waited on.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    f.missing = errno == ENOENT;
    f.why = path + (f.missing ? ": no such file" : ": cannot open: " + std::string(std::strerror(errno)));
    return f;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    f.why = path + ": cannot read: " + std::strerror(errno);
    return f;
  }
  if (!S_ISREG(st.st_mode)) {
    f.why = path + (S_ISDIR(st.st_mode) ? ": is a directory, not a file" : ": not a regular file");
    return f;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    f.why = path + ": larger than " + std::to_string(maxBytes) + " bytes";
    return f;
  }
  // The size is only a hint: the file may grow or lie (/proc), so reading
  // stops one byte past the limit.
  std::string text;
  text.resize(std::min<size_t>(static_cast<size_t>(st.st_size), maxBytes) + 1);
  size_t used = 0;
  for (;;) {
    if (used == text.size()) {
      if (text.size() > maxBytes) break;
      text.resize(std::min(maxBytes + 1, std::max<size_t>(text.size() * 2, 4096)));
    }
    ssize_t n = ::read(fd, text.data() + used, text.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      f.why = path + ": cannot read: " + std::strerror(errno);
      return f;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  if (used > maxBytes) {
    f.why = path + ": larger than " + std::to_string(maxBytes) + " bytes";
    return f;
  }
  text.resize(used);
  f.text = std::move(text);
  f.ok = true;
  return f;
}

}  // namespace tz
