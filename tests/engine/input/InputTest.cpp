/*
 * Feeds events to Input one frame at a time and checks the touch, mouse, wheel and key state it
 * reports until the next frame. Began, Ended, down and up each show for a single frame. When a
 * press and its release arrive together, the release is held back to a later frame so that both
 * can be seen. Events come from vectors written in the tests, except for one test that parses a
 * text script.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/ScriptedInputSource.h"

namespace showroom {
namespace {

using E = InputEvent;

// Gives text such as "0:Began 1:Moved" in the order of the touch list, or an empty string without
// touches, so one comparison covers fingers, phases and order.
std::string Phases(const Input& input) {
  std::string out;
  for (const Touch& t : input.touches()) {
    if (!out.empty()) out += " ";
    out += std::to_string(t.fingerId) + ":" + ToString(t.phase);
  }
  return out;
}

// Feeds one vector of events per frame and records the touch list after each.
std::vector<std::string> RunFrames(Input& input, const std::vector<std::vector<InputEvent>>& frames, int extra = 0) {
  std::vector<std::string> seen;
  for (const auto& events : frames) {
    input.BeginFrame(events);
    seen.push_back(Phases(input));
  }
  // Frames without new events let held-back releases come out and finished touches drop off the
  // list.
  for (int i = 0; i < extra; ++i) {
    input.BeginFrame({});
    seen.push_back(Phases(input));
  }
  return seen;
}

TEST(InputTest, PhasesAcrossFramesFollowTheScript) {
  // Filled by the parser when it fails, so the assertion below can show the reason.
  std::string error;
  auto script = ScriptedInputSource::Parse(
      "0 down 3 100 200\n"
      "1 move 3 110 190\n"
      "# frame 2: no event, the finger rests\n"
      "3 move 3 110 190   # same place: still resting\n"
      "4 up 3 125 190\n"
      "6 down 4 10 10\n"
      "7 cancel 4\n",
      "phases.input", error);
  ASSERT_TRUE(script) << error;

  // What one frame should report. With a count of 0 the other values are placeholders and are not
  // compared.
  struct Row {
    int count;
    TouchPhase phase;
    glm::vec2 position;
    glm::vec2 delta;
  };
  // The row index is the frame number. Each delta is taken against the frame before: in frame 1
  // (110, 190) minus (100, 200) is (10, -10). The lift in frame 4 brings its own position, so the
  // Ended touch still reports a move of 15. Frame 5 is empty because an ended touch is listed only
  // once.
  const std::vector<Row> rows = {
      {1, TouchPhase::Began, {100, 200}, {0, 0}},
      {1, TouchPhase::Moved, {110, 190}, {10, -10}},
      {1, TouchPhase::Stationary, {110, 190}, {0, 0}},
      {1, TouchPhase::Stationary, {110, 190}, {0, 0}},
      {1, TouchPhase::Ended, {125, 190}, {15, 0}},
      {0, TouchPhase::Began, {}, {}},
      {1, TouchPhase::Began, {10, 10}, {0, 0}},
      {1, TouchPhase::Canceled, {10, 10}, {0, 0}},
      {0, TouchPhase::Began, {}, {}},
  };
  Input input;
  for (size_t frame = 0; frame < rows.size(); ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    input.BeginFrame(*script);
    // The first BeginFrame makes the index 0, which matches the frame numbers in the script.
    ASSERT_EQ(input.frameIndex(), static_cast<int>(frame));
    const Row& row = rows[frame];
    ASSERT_EQ(input.touchCount(), row.count);
    if (row.count == 0) continue;
    const Touch& t = input.GetTouch(0);
    EXPECT_EQ(t.phase, row.phase);
    EXPECT_EQ(t.position, row.position);
    EXPECT_EQ(t.deltaPosition, row.delta);
  }
}

TEST(InputTest, TapInsideOneFrameIsNeverLost) {
  Input input;
  // The release waits a frame so that Began can be seen, then Ended shows for one frame and the
  // list is empty.
  EXPECT_EQ(RunFrames(input, {{E::PointerDown(0, {5, 5}), E::PointerUp(0, {5, 5})}}, 2),
            (std::vector<std::string>{"0:Began", "0:Ended", ""}));

  // Two taps of the same finger in one frame come out one after the other.
  input.Reset();
  EXPECT_EQ(RunFrames(input,
                {{E::PointerDown(0, {1, 1}), E::PointerUp(0), E::PointerDown(0, {9, 9}), E::PointerUp(0)}}, 4),
            (std::vector<std::string>{"0:Began", "0:Ended", "0:Began", "0:Ended", ""}));
  input.Reset();
  input.BeginFrame({E::PointerDown(0, {1, 1}), E::PointerUp(0), E::PointerDown(0, {9, 9})});
  input.BeginFrame({});
  // Down, up and the second down each take a frame, so the third one shows the touch at the second
  // position.
  input.BeginFrame({});
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(9, 9));

  // The lift that waits does not hold back other fingers.
  input.Reset();
  EXPECT_EQ(RunFrames(input, {{E::PointerDown(0, {1, 1}), E::PointerUp(0), E::PointerDown(1, {2, 2})}}, 1),
            (std::vector<std::string>{"0:Began 1:Began", "0:Ended 1:Stationary"}));
}

TEST(InputTest, FloodOfTapsStaysBounded) {
  Input input;
  std::vector<InputEvent> taps;
  // Each frame brings 100 events for one finger, far more than can be played out, because
  // successive presses and releases each need a frame.
  for (int i = 0; i < 50; ++i) {
    taps.push_back(E::PointerDown(0, {1, 1}));
    taps.push_back(E::PointerUp(0));
  }
  for (int frame = 0; frame < 100; ++frame) {
    input.BeginFrame(taps);
    ASSERT_LE(input.pendingEventCount(), Input::MAX_PENDING_EVENTS);
  }
  // Reaching the limit exactly shows that the queue did fill up, so the checks in the loop were
  // put to the test.
  EXPECT_EQ(input.pendingEventCount(), Input::MAX_PENDING_EVENTS);
  EXPECT_EQ(input.touchCount(), 1);
}

TEST(InputTest, TouchesKeepFingerDownOrder) {
  Input input;
  // A touch's index is not its finger id. Finger 5 loses the first place when it lifts and joins
  // at the end when it returns, which leaves finger 7 at index 1.
  const auto seen = RunFrames(input, {
                                   {E::PointerDown(5, {0, 0}), E::PointerDown(2, {1, 1})},
                                   {E::PointerMove(2, {3, 3})},
                                   {E::PointerUp(5)},
                                   {E::PointerDown(7, {4, 4})},
                                   {E::PointerDown(5, {6, 6})},
                               });
  EXPECT_EQ(seen, (std::vector<std::string>{"5:Began 2:Began", "5:Stationary 2:Moved", "5:Ended 2:Stationary",
                                            "2:Stationary 7:Began", "2:Stationary 7:Stationary 5:Began"}));
  EXPECT_EQ(input.GetTouch(1).fingerId, 7);
}

TEST(InputTest, StrayPointerEventsAreIgnored) {
  Input input;
  // Move/up of a finger that is not down, a second down without an up, NaN positions.
  const auto seen = RunFrames(input, {
                                   {E::PointerMove(1, {1, 1}), E::PointerUp(2), E::PointerCancel(3)},
                                   {E::PointerDown(1, {0, 0})},
                                   {E::PointerDown(1, {4, 0}), E::PointerMove(1, {std::nanf(""), 0})},
                               });
  // The second down counts as a move to (4, 0), and the NaN position is dropped without disturbing
  // it.
  EXPECT_EQ(seen, (std::vector<std::string>{"", "1:Began", "1:Moved"}));
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(4, 0));
  // An index outside the list, negative ones included, returns a touch with finger id -1.
  EXPECT_EQ(input.GetTouch(1).fingerId, -1);
  EXPECT_EQ(input.GetTouch(-1).fingerId, -1);
}

TEST(InputTest, MouseButtonsDownHeldUp) {
  struct Row {
    std::vector<InputEvent> events;
    bool down, held, up;
  };
  // In the press frame down and held are both true; in the release frame only up is. A click
  // within one frame shows its release one frame later, and a release without a press is ignored.
  const std::vector<Row> rows = {
      {{E::MouseButtonDown(0, {10, 20})}, true, true, false},
      {{}, false, true, false},
      {{E::MouseButtonDown(0, {10, 20})}, false, true, false},  // repeated down while held
      {{E::MouseButtonUp(0, {30, 20})}, false, false, true},
      {{}, false, false, false},
      {{E::MouseButtonDown(0, {0, 0}), E::MouseButtonUp(0, {0, 0})}, true, true, false},  // click in one frame
      {{}, false, false, true},
      {{E::MouseButtonUp(0, {0, 0})}, false, false, false},  // up without down
  };
  Input input;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    input.BeginFrame(rows[i].events);
    EXPECT_EQ(input.GetMouseButtonDown(0), rows[i].down);
    EXPECT_EQ(input.GetMouseButton(0), rows[i].held);
    EXPECT_EQ(input.GetMouseButtonUp(0), rows[i].up);
    EXPECT_FALSE(input.GetMouseButton(1));
    // In this row the release carries a new position, and the pointer must follow it.
    if (i == 3) {
      EXPECT_EQ(input.mousePosition(), glm::vec2(30, 20));
    }
  }

  input.Reset();
  // Buttons 1 and 2 are tracked, while button 3 is ignored and a negative number simply reads as
  // not pressed.
  input.BeginFrame({E::MouseButtonDown(1, {0, 0}), E::MouseButtonDown(2, {0, 0}), E::MouseButtonDown(3, {0, 0})});
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_TRUE(input.GetMouseButton(2));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButton(3));
  EXPECT_FALSE(input.GetMouseButtonDown(-1));
}

TEST(InputTest, WheelAndMouseAxes) {
  Input input;
  // Wheel events within a frame add up: 1 - 0.25 = 0.75.
  input.BeginFrame({E::MouseMove({100, 100}), E::Wheel(1.0f), E::Wheel(-0.25f)});
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.75f);
  // The first position ever seen is not a motion.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);

  // Motion is measured from the last position of the previous frame, (100, 100), to the final one
  // here, so x is 30 and y is -20, whatever lies between.
  input.BeginFrame({E::MouseMove({110, 95}), E::MouseMove({130, 80})});
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 30 * Input::MOUSE_AXIS_SENSITIVITY);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -20 * Input::MOUSE_AXIS_SENSITIVITY);
  EXPECT_EQ(input.mousePosition(), glm::vec2(130, 80));

  // Button events move the pointer too.
  input.BeginFrame({E::MouseButtonDown(0, {140, 80})});
  // The pointer moved by 10, so a result of 1 means the sensitivity is 0.1.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 1.0f);

  // A NaN wheel value counts as no movement. The axes are per frame, so the earlier motion has
  // gone too.
  input.BeginFrame({E::Wheel(std::nanf(""))});
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST(InputTest, KeysDownHeldUp) {
  Input input;
  input.BeginFrame({E::KeyDown("Escape"), E::KeyDown("A")});
  EXPECT_TRUE(input.GetKeyDown("Escape"));
  EXPECT_TRUE(input.GetKey("Escape"));
  EXPECT_FALSE(input.GetKeyDown("escape"));  // names are exact

  input.BeginFrame({E::KeyDown("Escape"), E::KeyUp("A")});  // auto-repeat is not a new press
  EXPECT_FALSE(input.GetKeyDown("Escape"));
  EXPECT_TRUE(input.GetKey("Escape"));
  EXPECT_TRUE(input.GetKeyUp("A"));
  EXPECT_FALSE(input.GetKey("A"));

  // Escape is released at once, but the release of Space waits for the next frame because its
  // press came in this one.
  input.BeginFrame({E::KeyUp("Escape"), E::KeyDown("Space"), E::KeyUp("Space")});
  EXPECT_TRUE(input.GetKeyUp("Escape"));
  EXPECT_TRUE(input.GetKeyDown("Space"));
  input.BeginFrame({});
  EXPECT_TRUE(input.GetKeyUp("Space"));
  EXPECT_FALSE(input.GetKey("Space"));
  EXPECT_FALSE(input.GetKeyUp("Escape"));
}

TEST(InputTest, CurrentInputAndVibration) {
  // With no instance set yet, Current gives a built-in default. The reference is kept to check
  // that it stays untouched and comes back at the end.
  Input& fallback = Input::Current();
  Input mine;
  Input::SetCurrent(&mine);
  EXPECT_EQ(&Input::Current(), &mine);

  mine.BeginFrame({});
  mine.BeginFrame({});
  // Two frames have begun, so the index stored with the vibration is 1.
  Input::Current().Vibrate();
  EXPECT_EQ(mine.vibrationCount(), 1);
  EXPECT_EQ(mine.lastVibrationFrame(), 1);
  EXPECT_EQ(fallback.vibrationCount(), 0);

  // Current refers to the local object itself, so it must be unset before that object goes out of
  // scope. Null brings the default back.
  Input::SetCurrent(nullptr);
  EXPECT_EQ(&Input::Current(), &fallback);
}

}  // namespace
}  // namespace showroom
