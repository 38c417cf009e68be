#include <gtest/gtest.h>

#include "app/FPSCounterQel.h"
#include "engine/core/Time.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"

namespace showroom {
namespace {

TEST(FPSCounterQel, ShowsTheMeanOfPerFrameRates) {
  TestHarness h;
  auto* counter = h.scene().CreateObject("fps")->AddComponent<FPSCounterQel>();
  h.Step(1);  // Start, and the first frame counted
  EXPECT_EQ(counter->m_fpsText, "FPS = Calculating");
  EXPECT_EQ(counter->LabelText(), "<size=30>FPS = Calculating</size>");
  // Restart the measurement at a clean point, then alternate 0.02 s and 0.04 s frames.
  counter->Start();
  counter->m_accumulation = 0.f;
  for (int i = 0; i < 40 && counter->m_fpsText == "FPS = Calculating"; ++i) {
    h.SetFixedDt(i % 2 == 0 ? 0.02f : 0.04f);
    h.Step(1);
  }
  // 50 and 25 per second in turn: 37, not the 33 of frames over time.
  EXPECT_EQ(counter->m_currentFPS, 37);
  EXPECT_EQ(counter->m_fpsText, "FPS: 37");
  EXPECT_EQ(counter->m_framesSinceUpdate, 0);
  EXPECT_FLOAT_EQ(counter->m_currentTime, 0.f);
}

TEST(FPSCounterQel, FramesWithoutTimeAreLeftOut) {
  TestHarness h;
  auto* counter = h.scene().CreateObject("fps")->AddComponent<FPSCounterQel>();
  h.Step(1);
  counter->Start();
  counter->m_accumulation = 0.f;
  // 0.02 s, 0 s, 0.04 s, ...: the paused frames neither count as a frame nor add a rate.
  for (int i = 0; i < 60 && counter->m_fpsText == "FPS = Calculating"; ++i) {
    const float dts[] = {0.02f, 0.f, 0.04f};
    h.SetFixedDt(dts[i % 3]);
    h.Step(1);
  }
  EXPECT_EQ(counter->m_fpsText, "FPS: 37");
}

TEST(FPSCounterQel, TimeScaleScalesTheRate) {
  TestHarness h(0.05f);
  auto* counter = h.scene().CreateObject("fps")->AddComponent<FPSCounterQel>();
  Time::timeScale = 0.5f;
  h.Step(1);
  counter->Start();
  counter->m_accumulation = 0.f;
  h.Step(50);  // scaled frames of 0.025 s: rate 0.5 / 0.025 = 20
  EXPECT_EQ(counter->m_currentFPS, 20);
  Time::timeScale = 1.f;
}

}  // namespace
}  // namespace showroom

namespace showroom {
namespace {

TEST(FPSCounterQel, DrawsABlackLabelAndRestoresTheGuiColour) {
  TestHarness h;
  auto* counter = h.scene().CreateObject("fps")->AddComponent<FPSCounterQel>();
  h.Step(1);
  Gui::Reset();
  Gui::color = Color(0.2f, 0.4f, 0.6f, 1.f);
  counter->OnGUI();
  EXPECT_EQ(Gui::color, Color(0.2f, 0.4f, 0.6f, 1.f));
  ASSERT_FALSE(Gui::Pending().empty());
  const Gui::Command& c = Gui::Pending().back();
  EXPECT_EQ(c.text, "FPS = Calculating");
  // Drawn from the top-left at (15, 250), 200 x 200; commands keep y from the bottom.
  EXPECT_EQ(c.rect, glm::vec4(15.f, float(Screen::height) - 250.f - 200.f, 200.f, 200.f));
  EXPECT_FLOAT_EQ(c.sizePx, 30.f);
  EXPECT_FLOAT_EQ(c.rgba.x, 0.f);
  EXPECT_FLOAT_EQ(c.rgba.y, 0.f);
  EXPECT_FLOAT_EQ(c.rgba.z, 0.f);
  Gui::Reset();
  Gui::color = Color::White();
}

}  // namespace
}  // namespace showroom
