#include "engine/io/JsonText.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files.h"
#include "TempDir.h"
#include "engine/io/LoadError.h"

namespace showroom {
namespace {

TEST(JsonTextTest, AcceptsComments) {
  const auto doc = JsonText::Parse("// list\n{ /* a */ \"a\": [1, 2], // two\n \"b\": \"x\" }", "c.json");
  EXPECT_EQ(doc["a"].size(), 2u);
  EXPECT_EQ(doc["b"], "x");
}

TEST(JsonTextTest, ErrorsNameFileLineColumnAndExpectation) {
  struct Case {
    std::string text;
    int line;
    int column;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"", 1, 1, "unexpected end of input; expected '[', '{', or a literal"},
      {"{\n  \"a\": 1\n  \"b\": 2\n}", 3, 5, "unexpected string literal; expected '}'"},
      {"{\"a\": 1,}", 1, 9, "unexpected '}'; expected string literal"},
      {"[1, 2", 1, 6, "unexpected end of input; expected ']'"},
      {"// c\n/* d\n */ {\"k\": tru }", 3, 14, "invalid literal"},
      {"{\"\xc3\xa9t\xc3\xa9\": x}", 1, 9, "invalid literal"},  // columns count characters
      {"{} x", 1, 4, "expected end of input"},
  };
  // The place is the last character read, as the parser saw it: the end of a bad token.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      JsonText::Parse(c.text, "data/x.json");
      ADD_FAILURE() << "parsed";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.file(), "data/x.json");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.column(), c.column);
      EXPECT_NE(e.message().find(c.expected), std::string::npos) << e.message();
      EXPECT_EQ(std::string(e.what()).rfind("data/x.json:" + std::to_string(c.line) + ":" +
                                                std::to_string(c.column) + ": syntax error", 0),
                0u)
          << e.what();
    }
  }
}

// Damaged documents either parse or give a LoadError with a place inside the text.
TEST(JsonTextTest, DamagedDocumentsGiveLoadErrors) {
  const std::string original = "// c\n{ \"scenes\": [ \"a.scene.json\", /* b */ \"b.scene.json\" ],\n  \"n\": -1.5e3 }\n";
  const std::string junk = "{}[],:\"\\/*-+.e0tn \n\xc3\xff";
  unsigned seed = 777;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  int errors = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = original;
    for (int edits = 1 + next() % 3; edits > 0; --edits) text[next() % text.size()] = junk[next() % junk.size()];
    try {
      JsonText::Parse(text, "d.json");
    } catch (const LoadError& e) {
      ++errors;
      ASSERT_GE(e.line(), 1) << e.what();
      ASSERT_LE(e.line(), 1 + std::count(text.begin(), text.end(), '\n')) << e.what();
      ASSERT_GE(e.column(), 1) << e.what();
    }
  }
  EXPECT_GT(errors, 0);
}

// A repeated key is an authoring slip (the later value would win unseen): refused at the repeat,
// placed at its opening quote.
TEST(JsonTextTest, DuplicateKeysAreErrorsAtTheRepeat) {
  struct Case {
    std::string text;
    int line;
    int column;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"{\"a\": 1, \"a\": 2}", 1, 10, "duplicate key \"a\" (first at line 1, column 2)"},
      {"{\n  \"x\": {\"k\": 1},\n  \"y\": [{\"k\": 1, /* c */ \"k\": 2}]\n}", 3, 26, "duplicate key \"k\" (first at line 3, column 10)"},
      {"{\"q\\\"\": 1, \"q\\\"\": 2}", 1, 12, "duplicate key \"q\\\"\""},  // escapes inside the key
      {"{\"\\u00e9\": 1, \"\xc3\xa9\": 2}", 1, 15, "duplicate key"},  // the same key spelt two ways
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      JsonText::Parse(c.text, "dup.json");
      ADD_FAILURE() << "parsed";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.file(), "dup.json");
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_EQ(e.column(), c.column) << e.what();
      EXPECT_NE(e.message().find(c.expected), std::string::npos) << e.message();
    }
  }
  // The same key in different objects, and keys that differ only in case, are fine.
  const auto doc = JsonText::Parse(R"({"a": {"k": 1}, "b": {"k": 2}, "K": [{"k": 3}, {"k": 4}], "k": 5})", "ok.json");
  EXPECT_EQ(doc["b"]["k"], 2);
  EXPECT_EQ(doc["K"][1]["k"], 4);
  EXPECT_EQ(doc["k"], 5);
}

// Numbers past the range of a double carry their place like any other error.
TEST(JsonTextTest, NumberOverflowNamesLineAndColumn) {
  for (const std::string& number : {std::string("1e999"), std::string("-2.5e400"), "1" + std::string(400, '0')}) {
    SCOPED_TRACE(number);
    const std::string text = "{\n  \"speed\": " + number + "\n}";
    try {
      JsonText::Parse(text, "n.json");
      ADD_FAILURE() << "parsed";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.line(), 2) << e.what();
      EXPECT_GE(e.column(), 12) << e.what();
      EXPECT_NE(e.message().find("number overflow"), std::string::npos) << e.message();
    }
  }
  // Large but finite values and integers beyond 64 bits (read as doubles) still parse.
  EXPECT_DOUBLE_EQ(JsonText::Parse("[1.7e308]", "n.json")[0].get<double>(), 1.7e308);
  EXPECT_DOUBLE_EQ(JsonText::Parse("[123456789012345678901234567890]", "n.json")[0].get<double>(), 1.2345678901234568e29);
}

TEST(JsonTextTest, LineColumnOfOffsets) {
  int line = 0;
  int column = 0;
  JsonText::LineColumn("ab\ncd", 4, line, column);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(column, 2);
  JsonText::LineColumn("ab", 99, line, column);  // past the end: clamps to the end
  EXPECT_EQ(line, 1);
  EXPECT_EQ(column, 3);
}

TEST(JsonTextTest, PointersEscapeKeys) {
  EXPECT_EQ(JsonText::Pointer({"objects", 3, "components", 0, "fields", "speed"}),
            "/objects/3/components/0/fields/speed");
  EXPECT_EQ(JsonText::Pointer({"a/b", "m~n"}), "/a~1b/m~0n");
  EXPECT_EQ(JsonText::Pointer({}), "");
  // The result addresses the right value in nlohmann's own reading.
  const auto doc = nlohmann::json::parse(R"({"a/b": [0, {"m~n": 7}]})");
  EXPECT_EQ(doc.at(nlohmann::json::json_pointer(JsonText::Pointer({"a/b", 1, "m~n"}))), 7);
  EXPECT_EQ(JsonText::Append("/scenes", std::size_t{2}), "/scenes/2");
}

TEST(JsonTextTest, ParseFileReportsUnreadableFiles) {
  TempDir dir;
  WriteText(dir.path() / "ok.json", "{\"a\": 1}");
  EXPECT_EQ(JsonText::ParseFile(dir.path() / "ok.json")["a"], 1);
  // A FIFO in a file's place is refused at once, not waited on.
  ASSERT_EQ(::mkfifo((dir.path() / "fifo.json").c_str(), 0600), 0);
  for (const auto& bad : {dir.path() / "missing.json", dir.path(), dir.path() / "fifo.json"}) {
    try {
      JsonText::ParseFile(bad);
      ADD_FAILURE() << bad;
    } catch (const LoadError& e) {
      EXPECT_EQ(e.file(), bad.string());
      EXPECT_EQ(e.line(), 0);
    }
  }
}

}  // namespace
}  // namespace showroom
