#include "engine/io/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Files.h"
#include "TempDir.h"
#include "engine/io/JsonText.h"

namespace showroom {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // A store at `file` that records what it reports instead of printing it.
  PreferenceStore Make(const fs::path& file) {
    PreferenceStore store(file);
    store.SetReporter([this](const std::string& m) { reports.push_back(m); });
    return store;
  }

  std::vector<fs::path> Corrupt() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(tmp.path())) {
      if (e.path().filename().string().starts_with("preferences.json.corrupt-")) found.push_back(e.path());
    }
    return found;
  }

  TempDir tmp;
  fs::path file = tmp.path() / "preferences.json";
  std::vector<std::string> reports;
};

TEST_F(PreferenceStoreTest, MissingFileAndKeyReadEmpty) {
  PreferenceStore store = Make(file);
  EXPECT_EQ(store.Load(), "");
  EXPECT_EQ(store.GetString("REGION"), "");
  EXPECT_FALSE(store.HasKey("REGION"));
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(fs::exists(file));  // reading creates nothing
}

TEST_F(PreferenceStoreTest, ValuesRoundTripThroughTheFile) {
  const fs::path nested = tmp.path() / "config/showroom/preferences.json";
  {
    PreferenceStore store = Make(nested);
    store.Load();
    EXPECT_TRUE(store.SetString("REGION", "EU"));
    EXPECT_TRUE(store.SetString("odd \"key\"", "line\nbreak \xc3\xa9"));
    EXPECT_TRUE(store.SetString("gone", "soon"));
    EXPECT_TRUE(store.DeleteKey("gone"));
  }
  PreferenceStore again = Make(nested);
  EXPECT_EQ(again.Load(), "");
  EXPECT_EQ(again.GetString("REGION"), "EU");
  EXPECT_EQ(again.GetString("odd \"key\""), "line\nbreak \xc3\xa9");
  EXPECT_FALSE(again.HasKey("gone"));
  EXPECT_EQ(again.values().size(), 2u);
  EXPECT_FALSE(fs::exists(nested.string() + ".tmp"));
  EXPECT_TRUE(reports.empty());
}

TEST_F(PreferenceStoreTest, ChangeBeforeLoadKeepsOtherKeys) {
  WriteText(file, R"({"REGION": "EU", "other": "kept"})");
  PreferenceStore store = Make(file);
  EXPECT_TRUE(store.SetString("REGION", "US"));
  PreferenceStore again = Make(file);
  again.Load();
  EXPECT_EQ(again.GetString("REGION"), "US");
  EXPECT_EQ(again.GetString("other"), "kept");
}

TEST_F(PreferenceStoreTest, InterruptedWriteKeepsThePreviousFile) {
  PreferenceStore store = Make(file);
  store.Load();
  ASSERT_TRUE(store.SetString("REGION", "EU"));
  const std::string before = ReadText(file);

  std::optional<std::string> tmpContent;
  store.SetBeforeRenameHook([&](const fs::path& temporary) {
    tmpContent = ReadText(temporary);
    throw std::runtime_error("killed");
  });
  EXPECT_FALSE(store.SetString("REGION", "US"));
  ASSERT_TRUE(tmpContent);
  EXPECT_NE(tmpContent->find("US"), std::string::npos);  // the new content was complete...
  EXPECT_EQ(ReadText(file), before);                     // ...but the file is untouched
  EXPECT_EQ(store.GetString("REGION"), "US");            // memory keeps the change
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("interrupted: killed"), std::string::npos) << reports[0];

  // A temporary file left behind by a real crash is not read.
  WriteText(file.string() + ".tmp", "{\"REGION\": \"half");
  PreferenceStore again = Make(file);
  EXPECT_EQ(again.Load(), "");
  EXPECT_EQ(again.GetString("REGION"), "EU");
}

TEST_F(PreferenceStoreTest, CorruptFileIsReportedMovedAsideAndReplaced) {
  struct Case {
    std::string content;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"{\"REGION\": \"EU\"", "1:16: syntax error"},
      {"", "1:1: syntax error"},
      {"[\"EU\"]", "expected an object of strings, got an array"},
      {"{\"REGION\": \"EU\", \"count\": 3}", "at /count: expected a string, got a number"},
      {"{\"REGION\": null}", "at /REGION: expected a string, got null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    for (const auto& old : Corrupt()) fs::remove(old);
    reports.clear();
    WriteText(file, c.content);

    PreferenceStore store = Make(file);
    const std::string warning = store.Load();
    EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
    ASSERT_EQ(reports, std::vector<std::string>{warning});
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(fs::exists(file));
    const auto aside = Corrupt();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), c.content);
    EXPECT_NE(warning.find(aside[0].string()), std::string::npos) << warning;

    EXPECT_TRUE(store.SetString("REGION", "US"));  // the empty store is usable at once
    PreferenceStore again = Make(file);
    EXPECT_EQ(again.Load(), "");
    EXPECT_EQ(again.GetString("REGION"), "US");
  }

  // A second corrupt file within the same second gets its own name.
  WriteText(file, "x");
  Make(file).Load();
  WriteText(file, "y");
  Make(file).Load();
  EXPECT_EQ(Corrupt().size(), 3u);
}

TEST_F(PreferenceStoreTest, WriteFailuresAreReportedAndMemoryStays) {
  // Root ignores permission bits, so block the writes with things in the way instead.
  WriteText(tmp.path() / "blocker", "a file where a directory should be");
  PreferenceStore store = Make(tmp.path() / "blocker/preferences.json");
  EXPECT_EQ(store.Load(), "");
  EXPECT_FALSE(store.SetString("REGION", "EU"));
  EXPECT_EQ(store.GetString("REGION"), "EU");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("blocker"), std::string::npos) << reports[0];

  // The file's own name taken by a directory: unreadable is reported, not moved aside.
  reports.clear();
  fs::create_directories(file);
  PreferenceStore onDirectory = Make(file);
  EXPECT_NE(onDirectory.Load(), "");
  EXPECT_TRUE(Corrupt().empty());
  EXPECT_FALSE(onDirectory.SetString("REGION", "EU"));
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_NE(onDirectory.lastError().find("could not be read"), std::string::npos) << onDirectory.lastError();
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  EXPECT_EQ(store.failedSaves(), 1);
  EXPECT_EQ(onDirectory.failedSaves(), 1);
}

// Runs `call`; should it hang on the FIFO at `fifo` (opening one for writing waits for a reader),
// a reader is opened after a grace period so the test ends, and fails, instead of hanging.
void WithoutBlockingOn(const fs::path& fifo, const std::function<void()>& call) {
  auto done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
    done.get();
    return;
  }
  ADD_FAILURE() << "blocked on the FIFO " << fifo;
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  done.get();
  if (reader >= 0) ::close(reader);
}

// A file that cannot be read holds keys nobody knows: saving over it would lose them all.
TEST_F(PreferenceStoreTest, UnreadableFileIsNeverWrittenOver) {
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  PreferenceStore store = Make(file);
  WithoutBlockingOn(file, [&] {
    EXPECT_NE(store.Load().find("expected a regular file"), std::string::npos);
    EXPECT_FALSE(store.SetString("REGION", "EU"));
  });
  EXPECT_EQ(store.GetString("REGION"), "EU");  // kept for the rest of the run
  EXPECT_NE(store.lastError().find("could not be read"), std::string::npos) << store.lastError();
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(Corrupt().empty());
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

  // Once the file reads again, a new Load lifts the refusal and the keys in it survive.
  fs::remove(file);
  WriteText(file, R"({"OTHER": "kept"})");
  EXPECT_EQ(store.Load(), "");
  EXPECT_TRUE(store.SetString("REGION", "US"));
  PreferenceStore again = Make(file);
  again.Load();
  EXPECT_EQ(again.GetString("OTHER"), "kept");
  EXPECT_EQ(again.GetString("REGION"), "US");
}

TEST_F(PreferenceStoreTest, OversizedFileIsMovedAsideNotOverwritten) {
  WriteText(file, R"({"REGION": "EU", "pad": ")");
  fs::resize_file(file, JsonText::MAX_FILE_BYTES + 1);  // sparse: costs no disk
  PreferenceStore store = Make(file);
  const std::string warning = store.Load();
  EXPECT_NE(warning.find("expected at most"), std::string::npos) << warning;
  const auto aside = Corrupt();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(fs::file_size(aside[0]), JsonText::MAX_FILE_BYTES + 1);
  EXPECT_NE(warning.find(aside[0].string()), std::string::npos) << warning;
  EXPECT_TRUE(store.SetString("REGION", "US"));
  EXPECT_EQ(fs::file_size(aside[0]), JsonText::MAX_FILE_BYTES + 1);
  EXPECT_LT(fs::file_size(file), 100u);
}

// The temporary file's name taken by a FIFO (or anything else) must not block or redirect a save.
TEST_F(PreferenceStoreTest, SaveReplacesWhateverHoldsTheTemporaryName) {
  const fs::path temporary = file.string() + ".tmp";
  ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0);
  PreferenceStore store = Make(file);
  WithoutBlockingOn(temporary, [&] { EXPECT_TRUE(store.SetString("REGION", "EU")) << store.lastError(); });
  EXPECT_EQ(ReadText(file), "{\n  \"REGION\": \"EU\"\n}\n");
  EXPECT_FALSE(fs::exists(temporary));

  // A link there is replaced, never followed.
  const fs::path target = tmp.path() / "elsewhere";
  WriteText(target, "untouched");
  fs::create_symlink(target, temporary);
  EXPECT_TRUE(store.SetString("REGION", "US")) << store.lastError();
  EXPECT_EQ(ReadText(target), "untouched");
  EXPECT_NE(ReadText(file).find("US"), std::string::npos);
}

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PreferenceStoreDefaultPathTest, XdgConfigHomeThenHome) {
  ScopedEnv home("HOME", "/home/tester");
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/conf");
    EXPECT_EQ(PreferenceStore::DefaultPath(), fs::path("/xdg/conf/showroom/preferences.json"));
    EXPECT_EQ(PreferenceStore().path(), PreferenceStore::DefaultPath());
  }
  for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/conf"}) {
    ScopedEnv xdg("XDG_CONFIG_HOME", unusable);
    EXPECT_EQ(PreferenceStore::DefaultPath(), fs::path("/home/tester/.config/showroom/preferences.json"));
  }
}

}  // namespace
}  // namespace showroom
