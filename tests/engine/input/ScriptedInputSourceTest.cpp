/*
 * Plays scripted input through Input, one BeginFrame per frame, and checks the touch, mouse and
 * key state on given frames. Scripts come from text or from chained calls, and the two have to
 * give equal events. Parsing yields either a script or nothing plus an error naming the source,
 * the line and what was expected; randomly damaged copies test that contract too. The frame
 * numbers in the first test belong to data/example.input, so a change to that script also means
 * changing that test and the documented copy.
 */
#include "engine/input/ScriptedInputSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/input/Input.h"

namespace showroom {
namespace {

const std::string EXAMPLE = std::string(SHOWROOM_TEST_DIR) + "/data/example.input";

TEST(ScriptedInputSourceTest, ExampleScriptDrivesInput) {
  std::string error;
  auto script = ScriptedInputSource::LoadFile(EXAMPLE, error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->LastFrame(), 81);

  Input input;
  std::vector<std::string> dragPhases;
  float maxPinch = 0;
  // Input numbers the first BeginFrame 0, so the counter equals the script's frame. The loop runs
  // one past LastFrame, to 82, because the touch canceled on frame 81 is still readable there and
  // is gone only on the next.
  for (int frame = 0; frame <= script->LastFrame() + 1; ++frame) {
    input.BeginFrame(*script);
    ASSERT_EQ(input.frameIndex(), frame);
    if (frame == 2) {
      EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    }
    if (frame == 3) {
      EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    }
    // Thirteen frames are recorded for the thirteen entries of expected: Began on 20, Moved on 21
    // to 30, Ended on 31, and "-" on 32, when no touch is left.
    if (frame >= 20 && frame <= 32) {
      dragPhases.push_back(input.touchCount() ? ToString(input.GetTouch(0).phase) : "-");
      if (frame == 25) {
        EXPECT_LT(glm::distance(input.GetTouch(0).deltaPosition, glm::vec2(50, 0)), 1e-3f);
      }
      if (frame == 31) {
        EXPECT_EQ(input.GetTouch(0).position, glm::vec2(600, 360));
      }
    }
    if (frame >= 40 && frame <= 51) {
      ASSERT_EQ(input.touchCount(), 2) << "frame " << frame;
      const float d = glm::distance(input.GetTouch(0).position, input.GetTouch(1).position);
      // A frame may repeat the distance but not shrink it. While that holds, maxPinch ends as the
      // distance on frame 51, which is compared with 300 after the loop.
      EXPECT_GE(d, maxPinch) << "frame " << frame;
      maxPinch = d;
      const glm::vec2 middle = (input.GetTouch(0).position + input.GetTouch(1).position) * 0.5f;
      EXPECT_LT(glm::distance(middle, glm::vec2(640, 360)), 1e-3f);
    }
    if (frame == 61) {
      EXPECT_TRUE(input.GetMouseButton(0));
    }
    if (frame == 62) {
      EXPECT_TRUE(input.GetMouseButtonUp(0));
    }
    if (frame == 63) {
      EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), -1.5f);
    }
    if (frame == 70) {
      EXPECT_TRUE(input.GetKeyDown("Escape"));
    }
    if (frame == 71) {
      EXPECT_TRUE(input.GetKeyUp("Escape"));
    }
    if (frame == 74) {
      EXPECT_TRUE(input.GetKey("LeftShift"));
    }
    if (frame == 75) {
      EXPECT_FALSE(input.GetKey("LeftShift"));
    }
    if (frame == 81) {
      EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    }
  }
  EXPECT_FLOAT_EQ(maxPinch, 300.0f);
  const std::vector<std::string> expected = {"Began", "Moved", "Moved", "Moved", "Moved", "Moved", "Moved",
                                             "Moved", "Moved", "Moved", "Moved", "Ended", "-"};
  EXPECT_EQ(dragPhases, expected);
  EXPECT_EQ(input.touchCount(), 0);
}

// Binary mode keeps line endings as stored, which the byte comparison below needs. A file that
// can't be opened yields an empty string, so a caller has to notice that itself.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The documented example is this test's script, so the two cannot drift apart.
TEST(ScriptedInputSourceTest, DocumentedExampleIsTheTestedOne) {
  const std::string doc = ReadAll(std::string(SHOWROOM_TEST_DIR) + "/../../../docs/input-script.md");
  const auto section = doc.find("## Complete example");
  ASSERT_NE(section, std::string::npos);
  // Only a fence without a language tag opens the example. The pattern is 4 characters long: with
  // open at 100 and close at 150, the text is the 46 characters from 104 on, final newline
  // included.
  const auto open = doc.find("```\n", section);
  ASSERT_NE(open, std::string::npos);
  const auto close = doc.find("```", open + 4);
  ASSERT_NE(close, std::string::npos);
  EXPECT_EQ(doc.substr(open + 4, close - open - 4), ReadAll(EXAMPLE));
}

TEST(ScriptedInputSourceTest, BuiltInCodeMatchesParsedText) {
  ScriptedInputSource built;
  built.At(1, InputEvent::Wheel(2)).Tap(3, {4, 5}, 1).KeyPress(6, "Space");
  std::string error;
  auto parsed = ScriptedInputSource::Parse("1 wheel 2\n3 tap 1 4 5\n6 key Space\n", "t", error);
  ASSERT_TRUE(parsed) << error;
  for (int frame = 0; frame <= 8; ++frame) EXPECT_EQ(built.EventsAt(frame), parsed->EventsAt(frame)) << frame;
  // Equality alone would also hold if both routes made the same mistake, so one event is pinned:
  // the tap pressed on frame 3 lifts on frame 4.
  EXPECT_EQ(built.EventsAt(4).at(0), InputEvent::PointerUp(1, {4, 5}));
}

TEST(ScriptedInputSourceTest, ParseErrorsNameFileLineAndExpectation) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"down 0 1 2", "bad.input:1: expected a frame number (an integer 0..100000000), got 'down'"},
      {"# ok\n\n-1 wheel 1", "bad.input:3: expected a frame number (an integer 0..100000000), got '-1'"},
      {"5", "bad.input:1: expected a command, got end of line"},
      {"5 jump 1", "bad.input:1: expected a command (down, move, up"},
      {"5 down 0 1", "bad.input:1: expected position y, got end of line"},
      {"5 down x 1 2", "bad.input:1: expected a finger id (an integer 0..255), got 'x'"},
      {"5 down 0 1 2 3", "bad.input:1: expected end of line, got '3'"},
      {"5 move 0 1e99 2", "bad.input:1: expected position x (a finite number), got '1e99'"},
      {"5 move 0 nan 2", "bad.input:1: expected position x (a finite number), got 'nan'"},
      {"5 up 0 7", "bad.input:1: expected position y, got end of line"},
      {"5 mouse-down 3 1 2", "bad.input:1: expected a mouse button (an integer 0..2), got '3'"},
      {"5 wheel", "bad.input:1: expected a wheel delta, got end of line"},
      {"5 wheel 1x", "bad.input:1: expected a wheel delta (a finite number), got '1x'"},
      {"5 key", "bad.input:1: expected a key name, got end of line"},
      {"5 drag 0 1 2 3 4 0", "bad.input:1: expected a frame count (an integer 1..100000), got '0'"},
      {"5 pinch 1 2 3", "bad.input:1: expected an end distance, got end of line"},
      {"99999999999999999999 wheel 1", "bad.input:1: expected a frame number"},
      {"99999999 drag 0 1 2 3 4 100000", "bad.input:1: expected the gesture to end by frame 100000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto script = ScriptedInputSource::Parse(c.text, "bad.input", error);
    EXPECT_FALSE(script);
    // Only the start is compared, so a case may give a shortened message.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
  }
}

TEST(ScriptedInputSourceTest, GoodScriptFormsAreAccepted) {
  std::string error;
  auto script = ScriptedInputSource::Parse(
      "\t3   up 2 +1.5 -2   # position optional\r\n"
      "4 cancel 2 1 1\n"
      "4 mouse-move 0.25 7\n",
      "good.input", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->EventsAt(3).at(0), InputEvent::PointerUp(2, {1.5f, -2.0f}));
  EXPECT_TRUE(script->EventsAt(4).at(0).hasPosition);
  EXPECT_EQ(script->EventsAt(4).size(), 2u);
}

// Damaged copies of the example (bytes replaced, cut short) either parse or give an error that
// names the file and a line; nothing else happens.
TEST(ScriptedInputSourceTest, DamagedScriptsNeverCrash) {
  const std::string original = ReadAll(EXAMPLE);
  // An empty text would make the modulo by text.size() below a division by zero.
  ASSERT_FALSE(original.empty());
  const std::string junk = "#-+.e 0123456789xyz\n\t\r\0\xff";
  unsigned seed = 12345;
  // A fixed seed and unsigned arithmetic, which wraps by definition, repeat the same sequence on
  // each run, so a failing round can be reproduced.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  int failures = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string text = original;
    for (int edits = 1 + next() % 4; edits > 0; --edits) {
      text[next() % text.size()] = junk[next() % junk.size()];
    }
    if (round % 7 == 0) text.resize(next() % text.size());
    Input input;
    std::string error;
    if (auto script = ScriptedInputSource::Parse(text, "damaged.input", error)) {
      // A changed digit can push LastFrame far up towards the limit of 100000000, so playback
      // stops at frame 201 at the latest.
      for (int frame = 0; frame <= std::min(script->LastFrame(), 200) + 1; ++frame) input.BeginFrame(*script);
    } else {
      ++failures;
      ASSERT_EQ(error.rfind("damaged.input:", 0), 0u) << error;
      ASSERT_NE(error.find(": expected "), std::string::npos) << error;
    }
  }
  EXPECT_GT(failures, 0);
}

TEST(ScriptedInputSourceTest, UnreadableFileIsAnError) {
  std::string error;
  EXPECT_FALSE(ScriptedInputSource::LoadFile(std::string(SHOWROOM_TEST_DIR) + "/data/missing.input", error));
  EXPECT_NE(error.find("missing.input: cannot open input script"), std::string::npos) << error;
  // A directory may open like a file and fail only when read, so the full open message isn't
  // required here.
  EXPECT_FALSE(ScriptedInputSource::LoadFile(std::string(SHOWROOM_TEST_DIR) + "/data", error));
  EXPECT_NE(error.find("data: cannot"), std::string::npos) << error;
}

}  // namespace
}  // namespace showroom
