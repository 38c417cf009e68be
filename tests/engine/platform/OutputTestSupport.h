#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include <gtest/gtest.h>

namespace showroom::test {

// Files written by this process may not grow past `bytes` while it lives: writes beyond fail
// with EFBIG, as they would with ENOSPC on a full disk, without needing one.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);  // the error, not the signal's default kill
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

// Runs `call`. Should it hang on the FIFO at `fifo` (opening one waits for the other end), the
// other end is opened after a grace period, and closed again for a reader still waiting for
// data, so the test ends, and fails, instead of hanging.
inline void WithoutBlockingOn(const std::filesystem::path& fifo, const std::function<void()>& call) {
  auto done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
    done.get();
    return;
  }
  ADD_FAILURE() << "blocked on the FIFO " << fifo;
  const sighandler_t oldPipe = ::signal(SIGPIPE, SIG_IGN);  // a writer left without a reader gets an error
  int both = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // both ends: releases a writer and a reader
  if (done.wait_for(std::chrono::seconds(2)) != std::future_status::ready && both >= 0) {
    ::close(both);  // a reader waiting for data sees the end
    both = -1;
  }
  done.get();
  if (both >= 0) ::close(both);
  ::signal(SIGPIPE, oldPipe);
}

// A pseudo-terminal: `path` is the terminal side a program may write to, Read() takes what
// arrived on the other side.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    if (const char* name = ::ptsname(master_)) path_ = name;
    // Held open so the terminal stays up between a program's open and close.
    if (!path_.empty()) slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return slave_ >= 0; }
  const std::string& path() const { return path_; }
  // What is waiting on the other side now.
  std::string Read() {
    std::string out;
    const int flags = ::fcntl(master_, F_GETFL);
    ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    char buf[4096];
    for (ssize_t n; (n = ::read(master_, buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    ::fcntl(master_, F_SETFL, flags);
    return out;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

}  // namespace showroom::test
