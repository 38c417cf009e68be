/*
 * Checks when a finger held on the car counts as a press. A touch that begins on a CarMovement
 * collider restarts a timer, and the press is published through the app controller once that timer
 * exceeds carPressTime. Lifting or cancelling the touch, adding a second finger or moving over the
 * UI ends it. Tests queue the input first and then step, as the frame that follows is the one that
 * reacts to it.
 */
#include "TouchPickingFixture.h"
#include "car/CarPressed.h"
#include "engine/io/SceneFile.h"

namespace showroom::test {
namespace {

// 0.1 s frames: the timer reads 0.1 after the frame a press begins, 0.5 four frames later.
class CarPressedTest : public TouchPickingTest {
 protected:
  CarPressedTest() : TouchPickingTest(0.1f) {
    // The three parts differ in layer and do not overlap on screen at the points aimed at, so the
    // layer alone decides whether a press starts.
    Part("car", {0, 0, 0}, CAR_MOVEMENT, 2.f);
    Part("floor", {0, -3, 0}, DEFAULT, 2.f);
    Part("door", {3, 0, 0}, CLICKABLE, 1.f);
    pressed = h.scene().CreateObject("CarPressed")->AddComponent<CarPressed>();
    onCar = PixelOf({0, 0, -1});
  }
  // Steps one frame and says whether ObjectPressed was published in it.
  bool Frame() {
    h.Step();
    return app->ObjectPressed();
  }
  CarPressed* pressed = nullptr;
  glm::vec2 onCar;
};

TEST_F(CarPressedTest, APressReleasedAfterFourTenthsNeverCounts) {
  Down(0, onCar);
  std::vector<bool> published;
  // Four held frames, the frame of the lift and five more make the ten values compared below. The
  // later ones show that the timer passing 0.5 s after the lift publishes nothing.
  for (int i = 0; i < 4; ++i) published.push_back(Frame());  // 0.1 .. 0.4 s held
  Up(0);
  published.push_back(Frame());
  for (int i = 0; i < 5; ++i) published.push_back(Frame());
  EXPECT_EQ(published, std::vector<bool>(10, false));
}

TEST_F(CarPressedTest, HeldForSixTenthsCountsFromTheFrameThePressExceedsHalfASecond) {
  Down(0, onCar);
  std::vector<bool> published;
  for (int i = 0; i < 6; ++i) published.push_back(Frame());
  EXPECT_EQ(published, (std::vector<bool>{false, false, false, false, false, true}))
      << "0.5 s is not more than carPressTime; 0.6 s is";
  EXPECT_TRUE(Frame()) << "still held";
  Up(0);
  EXPECT_FALSE(Frame()) << "false in the frame the finger lifts";
  EXPECT_FALSE(pressed->Pressed());
}

TEST_F(CarPressedTest, OnlyCarMovementCollidersStartAPress) {
  for (glm::vec3 aim : {glm::vec3(0, -2, -1), glm::vec3(3, 0, -0.5f), glm::vec3(-5, 3, 0)}) {  // floor, door, sky
    Down(0, PixelOf(aim));
    // Eight frames are 0.8 s, well beyond the 0.5 s limit, so a press that had started wrongly
    // would show up.
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(Frame());
    EXPECT_FALSE(pressed->Pressed());
    Up(0);
    h.Step(2);
  }
}

TEST_F(CarPressedTest, ASecondFingerOrTheUIEndsThePressAtOnce) {
  Down(0, onCar);
  h.Step(7);
  ASSERT_TRUE(app->ObjectPressed());
  // The second finger lands on empty sky, so it is the number of touches that ends the press, not
  // what the finger hits.
  Down(1, PixelOf({-5, 3, 0}));
  EXPECT_FALSE(Frame()) << "two touches hand over to rotation";
  Up(1);
  h.Step(2);
  EXPECT_FALSE(app->ObjectPressed()) << "lifting the second finger does not bring it back";
  Up(0);
  h.Step(2);

  const glm::vec2 onButton = PixelOf({0.8f, 0.8f, -1});  // still over the car
  // The button lies over the car. The finger therefore stays on the car's collider while it moves,
  // and only the UI can be what ends the press.
  UiBox("button", onButton, {40, 40});
  Down(0, onCar);
  h.Step(7);
  ASSERT_TRUE(app->ObjectPressed());
  Move(0, onButton);
  EXPECT_FALSE(Frame()) << "the finger is over the UI";
  Move(0, onCar);
  EXPECT_FALSE(Frame()) << "ended, not paused";
}

TEST_F(CarPressedTest, TheTimerGrowsWhileIdleAndRestartsOnANewPressOnTheCar) {
  h.Step(3);
  EXPECT_NEAR(pressed->CarPressTimer(), 0.3f, 1e-5f) << "grows from the first frame";
  Down(0, PixelOf({-5, 3, 0}));
  h.Step();
  EXPECT_NEAR(pressed->CarPressTimer(), 0.4f, 1e-5f) << "a press elsewhere does not restart it";
  Up(0);
  h.Step(2);
  Down(0, onCar);
  h.Step();
  // The timer stood at 0.6 before this press. It is set to zero first and then given the frame's
  // 0.1 s, so it reads 0.1 and not 0.7.
  EXPECT_NEAR(pressed->CarPressTimer(), 0.1f, 1e-5f);
  EXPECT_TRUE(pressed->Pressed());
}

TEST_F(CarPressedTest, ACancelledTouchEndsThePressLikeALiftedOne) {
  Down(0, onCar);
  h.Step(7);
  ASSERT_TRUE(app->ObjectPressed());
  Cancel(0);
  EXPECT_FALSE(Frame());
  EXPECT_FALSE(pressed->Pressed());
  // A later touch elsewhere does not pick the car up again.
  Down(0, PixelOf({-5, 3, 0}));
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(Frame());
}

TEST_F(CarPressedTest, PressTimeIsASceneSetting) {
  EXPECT_EQ(CarPressed().carPressTime, 0.5f);
  auto roots = SceneFile::Parse(R"({ "version": 1, "objects": [ { "id": 1, "name": "P",
      "components": [ { "type": "CarPressed", "fields": { "carPressTime": 0.25 } } ] } ] })",
                                "pressed.scene.json", nullptr);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->GetComponent<CarPressed>()->carPressTime, 0.25f);
}

}  // namespace
}  // namespace showroom::test
