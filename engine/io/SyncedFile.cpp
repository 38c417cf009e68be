/*
 * Creates a file from scratch, writes a string to it and flushes it to disk, and flushes
 * directories as a separate step. Syncing a file does not cover its directory entry, so a caller
 * that renames the new file calls SyncDirectory after the rename.
 */
#include "engine/io/SyncedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace showroom {

namespace {
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }
}  // namespace

bool WriteSyncedFile(const std::filesystem::path& file, const std::string& data, std::string& error) {
  ::unlink(file.c_str());
  // O_EXCL makes the open fail if anything takes the name again after the unlink.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Errno("cannot create " + file.string());
    return false;
  }
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    // A signal came before any byte was written, so the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = Errno("cannot write " + file.string());
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    // The message is built before close, which may change errno.
    error = Errno("cannot sync " + file.string());
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    error = Errno("cannot close " + file.string());
    return false;
  }
  return true;
}

void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace showroom
