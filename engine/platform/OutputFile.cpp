#include "engine/platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace showroom {

namespace {

const char* WhatIsThere(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

std::string Refusal(const std::string& path, OutputFile::Kind kind, mode_t mode) {
  return path + ": expected a regular file" +
         std::string(kind == OutputFile::Kind::RegularFileOrTerminal ? " or a terminal" : "") + ", found " +
         WhatIsThere(mode);
}

// A character device is accepted only when it is a terminal; opening one does not wait.
bool IsTerminalDevice(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool tty = ::isatty(fd) == 1;
  ::close(fd);
  return tty;
}

}  // namespace

bool OutputFile::Check(const std::string& path, Kind kind, std::string& error) {
  struct stat st {};
  // Missing, or not reachable (a file where a directory should be): Open says what went wrong.
  if (::stat(path.c_str(), &st) != 0) return true;
  if (S_ISREG(st.st_mode)) return true;
  if (kind == Kind::RegularFileOrTerminal && S_ISCHR(st.st_mode) && IsTerminalDevice(path)) return true;
  error = Refusal(path, kind, st.st_mode);
  return false;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void OutputFile::Fail(const std::string& what, int err) {
  if (error_.empty()) error_ = path_ + ": " + what + ": " + std::strerror(err);
}

bool OutputFile::Open(const std::string& path, Kind kind) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_ = path;
  error_.clear();
  if (!Check(path, kind, error_)) return false;
  // Without O_TRUNC and without waiting: what was opened is checked before anything changes,
  // since the name may have been replaced since the look above.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    Fail("cannot open for writing", errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    Fail("cannot open for writing", errno);
    ::close(fd);
    return false;
  }
  regular_ = S_ISREG(st.st_mode);
  if (!regular_ && !(kind == Kind::RegularFileOrTerminal && ::isatty(fd) == 1)) {
    error_ = Refusal(path, kind, st.st_mode);
    ::close(fd);
    return false;
  }
  if (regular_ && ::ftruncate(fd, 0) != 0) {
    Fail("cannot truncate", errno);
    ::close(fd);
    return false;
  }
  // Writes wait as usual from here on (a terminal would otherwise refuse a full buffer).
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  return true;
}

bool OutputFile::Write(std::string_view data) {
  if (fd_ < 0 || failed()) {
    if (!failed()) error_ = path_ + ": not open";
    return false;
  }
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail("cannot write", n < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool OutputFile::Close() {
  if (fd_ < 0) {
    if (!failed()) error_ = path_ + ": not open";
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  // Some file systems (NFS, full quotas) report a failed write only here.
  if (::close(fd) != 0) Fail("cannot close", errno);
  return !failed();
}

bool OutputFile::WriteWhole(const std::string& path, std::string_view data, std::string& error) {
  OutputFile file;
  if (!file.Open(path)) {
    error = file.error();
    return false;
  }
  const bool written = file.Write(data);
  if (file.Close() && written) return true;
  error = file.error();
  // A truncated PNG would pass for a screenshot.
  ::unlink(path.c_str());
  return false;
}

}  // namespace showroom
