/*
 * Runs OutputFile against real file-system objects: regular files, a symlink, a FIFO, a directory,
 * a socket, /dev/null and a pseudo-terminal. The fixture gives each test an empty directory, and
 * Read fetches what was written without going through OutputFile. Refusals are checked along three
 * routes, Check, Open and WriteWhole, and calls that could wait on the FIFO run inside
 * WithoutBlockingOn. FileSizeLimit stands in for a full disk, so write errors can be provoked at a
 * known byte.
 */
#include "engine/platform/OutputFile.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/engine/platform/OutputTestSupport.h"

namespace showroom {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory;
    // the next line clears what an earlier process with the same id may have left.
    dir_ = fs::temp_directory_path() / ("showroom_output_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
};

TEST_F(OutputFileTest, WritesARegularFileFromTheStart) {
  const fs::path file = dir_ / "out.txt";
  // These 27 characters are longer than the 7 of "one two", so a file opened without truncation
  // would keep a tail and fail the comparison.
  std::ofstream(file) << "an older and longer content";
  fs::create_symlink(file, dir_ / "link.txt");  // a link to a regular file is that file
  for (const fs::path& name : {file, dir_ / "link.txt", dir_ / "new.txt"}) {
    SCOPED_TRACE(name);
    OutputFile out;
    ASSERT_TRUE(out.Open(name.string())) << out.error();
    EXPECT_TRUE(out.Write("one "));
    EXPECT_TRUE(out.Write("two"));
    EXPECT_TRUE(out.Close()) << out.error();
    EXPECT_EQ(Read(name), "one two");
  }
  std::string error;
  // The length 3 is passed because a string built from the literal alone would stop at the zero
  // byte; the check shows that binary data is written by size.
  EXPECT_TRUE(OutputFile::WriteWhole((dir_ / "whole.bin").string(), std::string("a\0b", 3), error)) << error;
  EXPECT_EQ(Read(dir_ / "whole.bin"), std::string("a\0b", 3));
}

TEST_F(OutputFileTest, RefusesWhatIsNotARegularFileWithoutWaiting) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(dir_ / "directory");
  const fs::path socketPath = dir_ / "socket";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // addr was zeroed above, so copying at most size - 1 bytes leaves a terminating zero. The bind
  // that follows creates the socket's file at this path.
  std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  struct Case {
    fs::path path;
    const char* found;
  };
  const std::vector<Case> cases = {
      {fifo, "found a FIFO"},
      {dir_ / "directory", "found a directory"},
      {"/dev/null", "found a character device"},  // a device, and not a terminal
      {socketPath, "found a socket"},
  };
  for (const Case& c : cases) {
    // Both kinds must refuse every row. /dev/null is a character device like a terminal, so it
    // shows that RegularFileOrTerminal looks further than the device type.
    for (auto kind : {OutputFile::Kind::RegularFile, OutputFile::Kind::RegularFileOrTerminal}) {
      SCOPED_TRACE(c.path.string() + (kind == OutputFile::Kind::RegularFile ? " (file)" : " (file or terminal)"));
      std::string error;
      EXPECT_FALSE(OutputFile::Check(c.path.string(), kind, error));
      // The text stops before the "or a terminal" that the message for the second kind adds, so
      // one check serves both kinds.
      EXPECT_NE(error.find(c.path.string() + ": expected a regular file"), std::string::npos) << error;
      EXPECT_NE(error.find(c.found), std::string::npos) << error;

      OutputFile out;
      test::WithoutBlockingOn(fifo, [&] { EXPECT_FALSE(out.Open(c.path.string(), kind)); });
      EXPECT_NE(out.error().find(c.found), std::string::npos) << out.error();
      EXPECT_FALSE(out.Write("x"));
      EXPECT_FALSE(out.Close());
      // Emptied so that the text found below can only come from WriteWhole and not from the Check
      // above.
      error.clear();
      test::WithoutBlockingOn(fifo, [&] { EXPECT_FALSE(OutputFile::WriteWhole(c.path.string(), "x", error)); });
      EXPECT_NE(error.find(c.found), std::string::npos) << error;
    }
  }
  ::close(sock);
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));  // left as it was
  EXPECT_TRUE(fs::is_directory(dir_ / "directory"));

  // Missing files pass the look; so do names that only the open can judge.
  std::string error;
  EXPECT_TRUE(OutputFile::Check((dir_ / "later.png").string(), OutputFile::Kind::RegularFile, error)) << error;
  std::ofstream(dir_ / "plain") << "x";
  EXPECT_TRUE(OutputFile::Check((dir_ / "plain" / "a.png").string(), OutputFile::Kind::RegularFile, error));
  OutputFile under;
  EXPECT_FALSE(under.Open((dir_ / "plain" / "a.png").string()));
  EXPECT_NE(under.error().find("cannot open for writing: Not a directory"), std::string::npos) << under.error();
}

TEST_F(OutputFileTest, ATerminalIsAcceptedOnlyWhereAsked) {
  test::PseudoTerminal terminal;
  if (!terminal.ok()) GTEST_SKIP() << "no pseudo-terminal";
  std::string error;
  // A terminal is itself a character device, hence the same wording as for /dev/null.
  EXPECT_FALSE(OutputFile::Check(terminal.path(), OutputFile::Kind::RegularFile, error));
  EXPECT_NE(error.find("found a character device"), std::string::npos) << error;
  EXPECT_TRUE(OutputFile::Check(terminal.path(), OutputFile::Kind::RegularFileOrTerminal, error)) << error;

  OutputFile out;
  ASSERT_TRUE(out.Open(terminal.path(), OutputFile::Kind::RegularFileOrTerminal)) << out.error();
  EXPECT_TRUE(out.Write("to the terminal"));
  EXPECT_TRUE(out.Close()) << out.error();
  EXPECT_NE(terminal.Read().find("to the terminal"), std::string::npos);
}

TEST_F(OutputFileTest, WriteFailuresAreKeptAndReported) {
  const fs::path file = dir_ / "full.txt";
  {
    test::FileSizeLimit limit(16);
    OutputFile out;
    ASSERT_TRUE(out.Open(file.string())) << out.error();
    EXPECT_TRUE(out.Write("0123456789"));
    EXPECT_FALSE(out.Write("0123456789"));  // six bytes fit, then the "disk" is full
    EXPECT_TRUE(out.failed());
    EXPECT_NE(out.error().find(file.string() + ": cannot write: File too large"), std::string::npos) << out.error();
    EXPECT_FALSE(out.Write("more"));
    EXPECT_FALSE(out.Close());
    EXPECT_NE(out.error().find("cannot write"), std::string::npos) << out.error();  // the first error stays

    // A whole file that does not fit is not left behind half written.
    std::string error;
    EXPECT_FALSE(OutputFile::WriteWhole((dir_ / "half.png").string(), std::string(100, 'p'), error));
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir_ / "half.png"));
  }
  // An object that was never opened reports failure from both calls instead of treating nothing to
  // do as success.
  OutputFile never;
  EXPECT_FALSE(never.Close());
  EXPECT_FALSE(never.Write("x"));
}

}  // namespace
}  // namespace showroom
