#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RegisterSystemTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Screen.h"
#include "screen/SwipeEvent.h"

namespace showroom {
namespace {

// A 1280-pixel-wide screen; the band covers reference pixels 0..1280, the left half of it.
class SwipeEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    Screen::SetSize(1280, 720);
    swipe = h.scene().CreateObject("Swipe")->AddComponent<SwipeEvent>();
    swipe->swapStartPosition = 0.f;
    swipe->swapEndPosition = 1280.f;
    swipe->rightSwapEvent.AddListener(Action<>([this] { fired.push_back("right"); }));
    swipe->leftSwapEvent.AddListener(Action<>([this] { fired.push_back("left"); }));
  }
  void TearDown() override { Screen::SetSize(1280, 720); }

  void Down(int finger, float x, float y = 300.f) {
    h.Feed(InputEvent::PointerDown(finger, {x, y}));
    h.Step();
  }
  void Move(int finger, float x, float y = 300.f) {
    h.Feed(InputEvent::PointerMove(finger, {x, y}));
    h.Step();
  }
  void Up(int finger) {
    h.Feed(InputEvent::PointerUp(finger));
    h.Step();
  }

  TestHarness h;
  SwipeEvent* swipe = nullptr;
  std::vector<std::string> fired;
};

TEST_F(SwipeEventTest, BandEdgesScaleWithTheScreenWidth) {
  EXPECT_FLOAT_EQ(swipe->SwapStartPosition(), 0.f);
  EXPECT_FLOAT_EQ(swipe->SwapEndPosition(), 640.f);
  Screen::SetSize(2560, 1440);  // worked out anew at every use
  EXPECT_FLOAT_EQ(swipe->SwapEndPosition(), 1280.f);
  swipe->swapStartPosition = 500.f;
  EXPECT_FLOAT_EQ(swipe->SwapStartPosition(), 500.f);
}

TEST_F(SwipeEventTest, ASwipeStartsOnlyInsideTheBandEdgesIncluded) {
  struct Case { float x; bool starts; };
  for (Case c : {Case{0.f, true}, Case{320.f, true}, Case{640.f, true}, Case{641.f, false}, Case{1000.f, false}}) {
    SCOPED_TRACE(c.x);
    Down(0, c.x);
    EXPECT_EQ(swipe->IsPressed(), c.starts);
    if (c.starts) {
      EXPECT_FLOAT_EQ(swipe->TouchStart(), c.x);
    }
    Up(0);
    EXPECT_FALSE(swipe->IsPressed());
    h.Step();
  }
  EXPECT_TRUE(fired.empty());
}

TEST_F(SwipeEventTest, TravelMustExceedTheSwipeLengthAndPicksTheDirection) {
  struct Case { float start, end; std::vector<std::string> expected; };
  const Case cases[] = {
      {100.f, 300.f, {}},          // exactly 200 px: nothing
      {100.f, 301.f, {"right"}},   // one more pixel
      {500.f, 300.f, {}},
      {500.f, 299.f, {"left"}},
      {600.f, 1100.f, {"right"}},  // the finger may leave the band after starting
      {700.f, 1000.f, {}},         // began outside the band
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.end);
    fired.clear();
    Down(0, c.start);
    Move(0, c.end);
    EXPECT_EQ(fired, c.expected);
    Up(0);
    h.Step();
  }
}

TEST_F(SwipeEventTest, ASwipeFiresOnceWhileTheFingerIsStillDown) {
  Down(0, 100.f);
  Move(0, 250.f);
  EXPECT_TRUE(fired.empty());
  Move(0, 350.f);
  EXPECT_EQ(fired, std::vector<std::string>{"right"});
  EXPECT_FALSE(swipe->IsPressed());
  Move(0, 900.f);
  Move(0, 0.f);  // back past the start in the other direction: still the same swipe
  EXPECT_EQ(fired, std::vector<std::string>{"right"});
}

TEST_F(SwipeEventTest, ASecondFingerCancelsAndLiftingItDoesNotResume) {
  Down(0, 100.f);
  Move(0, 200.f);
  Down(1, 900.f);
  EXPECT_FALSE(swipe->IsPressed());
  Move(0, 400.f);
  Up(1);
  Move(0, 600.f);
  Move(0, 700.f);
  EXPECT_TRUE(fired.empty());
  EXPECT_FALSE(swipe->IsPressed());
}

TEST_F(SwipeEventTest, LiftingTheFingerEndsTheSwipe) {
  Down(0, 100.f);
  h.Feed(InputEvent::PointerUp(0, {400.f, 300.f}));  // released beyond the length: too late
  h.Step();
  h.Step();
  EXPECT_TRUE(fired.empty());
  EXPECT_FALSE(swipe->IsPressed());
}

// A band held to a strip at the bottom: reference pixels 100..400 are screen pixels 50..200 here.
TEST_F(SwipeEventTest, AHeightLimitedBandStartsOnlyInsideItsStripEdgesIncluded) {
  swipe->limitHeight = true;
  swipe->swapBottomPosition = 100.f;
  swipe->swapTopPosition = 400.f;
  EXPECT_FLOAT_EQ(swipe->SwapBottomPosition(), 50.f);
  EXPECT_FLOAT_EQ(swipe->SwapTopPosition(), 200.f);
  struct Case { float x, y; bool starts; };
  const Case cases[] = {
      {100.f, 50.f, true}, {100.f, 120.f, true}, {100.f, 200.f, true},  // bottom edge, inside, top edge
      {100.f, 49.f, false}, {100.f, 201.f, false}, {100.f, 600.f, false},
      {700.f, 120.f, false},  // right height, outside the x band
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    fired.clear();
    Down(0, c.x, c.y);
    EXPECT_EQ(swipe->IsPressed(), c.starts);
    Move(0, c.x + 250.f, c.y);
    EXPECT_EQ(fired, c.starts ? std::vector<std::string>{"right"} : std::vector<std::string>{});
    Up(0);
    h.Step();
  }
  Screen::SetSize(2560, 1440);  // the strip scales with the screen width, as the x band does
  EXPECT_FLOAT_EQ(swipe->SwapTopPosition(), 400.f);
}

TEST_F(SwipeEventTest, AHeightLimitedSwipeMayLeaveItsStripAndASecondFingerStillCancels) {
  swipe->limitHeight = true;
  swipe->swapBottomPosition = 100.f;
  swipe->swapTopPosition = 400.f;
  Down(0, 300.f, 100.f);
  Move(0, 90.f, 500.f);  // up out of the strip and left past the length
  EXPECT_EQ(fired, std::vector<std::string>{"left"});

  fired.clear();
  Up(0);
  h.Step();
  Down(0, 300.f, 100.f);
  Down(1, 900.f, 600.f);  // the second finger lands outside the band: the swipe is over anyway
  Up(1);
  Move(0, 600.f, 100.f);
  EXPECT_TRUE(fired.empty());
}

TEST_F(SwipeEventTest, WithoutTheLimitTheStripEdgesAreIgnored) {
  swipe->swapBottomPosition = 100.f;
  swipe->swapTopPosition = 400.f;
  Down(0, 100.f, 700.f);
  EXPECT_TRUE(swipe->IsPressed());
}

TEST_F(SwipeEventTest, TriggersFireTheListsDirectly) {
  swipe->TriggerRight();
  swipe->TriggerLeft();
  EXPECT_EQ(fired, (std::vector<std::string>{"right", "left"}));
}

}  // namespace
}  // namespace showroom
