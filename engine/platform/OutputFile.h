#pragma once

#include <string>
#include <string_view>

namespace showroom {

// A file the program writes for the user: a log, a screenshot. Only a regular file (or, where
// allowed, a terminal) is written; a FIFO would block the run for ever and a device would
// swallow the output, so both are refused without being opened in a way that waits. Every
// write and the close are checked: the first failure is kept and every later call fails.
class OutputFile {
 public:
  enum class Kind {
    RegularFile,
    RegularFileOrTerminal,  // also a terminal (a log shown as it is written)
  };

  OutputFile() = default;
  ~OutputFile();  // closes without reporting; call Close() to learn whether all went well
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Whether `path` is missing (an output will be created) or of an accepted kind. Looks, does
  // not open (but for a character device, to ask whether it is a terminal). False with
  // `error` naming the path and what is there.
  static bool Check(const std::string& path, Kind kind, std::string& error);

  // Creates or truncates `path`. False with error() set; nothing is truncated unless the thing
  // opened is of an accepted kind.
  bool Open(const std::string& path, Kind kind = Kind::RegularFile);
  // All of `data`, or false (the first error stays in error()).
  bool Write(std::string_view data);
  // False when it was never opened, a write failed or the close itself failed.
  bool Close();

  bool isOpen() const { return fd_ >= 0; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

  // Open, write all, close; a file left half written is removed. False with `error` set.
  static bool WriteWhole(const std::string& path, std::string_view data, std::string& error);

 private:
  void Fail(const std::string& what, int err);

  int fd_ = -1;
  bool regular_ = false;
  std::string path_;
  std::string error_;
};

}  // namespace showroom
