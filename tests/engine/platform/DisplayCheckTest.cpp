#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <X11/Xlib.h>

#include "engine/platform/DisplayCheck.h"
#include "tests/engine/render/filament/XvfbSuite.h"

namespace showroom {
namespace {

// An Xvfb as xvfb-run starts it: every time its last client leaves it resets, and connections
// made meanwhile are refused.
class DisplayCheckTest : public test::XvfbSuite<true> {
 protected:
  void SetUp() override {
    if (!xvfb_->IsRunning()) GTEST_SKIP() << "no Xvfb: " << xvfb_->GetError();
    if (const char* d = std::getenv("DISPLAY")) oldDisplay_ = d;
    setenv("DISPLAY", xvfb_->GetDisplay().c_str(), 1);
  }
  void TearDown() override {
    if (oldDisplay_) setenv("DISPLAY", oldDisplay_->c_str(), 1);
    else unsetenv("DISPLAY");
  }
  std::optional<std::string> oldDisplay_;
};

TEST_F(DisplayCheckTest, OpensAResettingDisplayEveryTime) {
  // Each check is the only client, so each one's goodbye resets the server for the next.
  int failed = 0;
  std::string error;
  for (int i = 0; i < 50; ++i) failed += CheckXDisplay(error) ? 0 : 1;
  EXPECT_EQ(failed, 0) << error;
}

TEST_F(DisplayCheckTest, HeldConnectionLetsTheNextClientIn) {
  // The next client here stands for SDL or Filament, which open the display once and give up.
  // Without the hold a few in a couple of hundred are refused.
  int refused = 0;
  for (int i = 0; i < 200; ++i) {
    XDisplayHold hold;
    std::string error;
    ASSERT_TRUE(CheckXDisplay(error, &hold)) << error;
    ASSERT_TRUE(hold.IsHeld());
    Display* next = XOpenDisplay(nullptr);
    if (next) XCloseDisplay(next);
    else ++refused;
  }
  EXPECT_EQ(refused, 0);
}

TEST_F(DisplayCheckTest, NoDisplaySetIsAnErrorAndHoldsNothing) {
  unsetenv("DISPLAY");
  XDisplayHold hold;
  std::string error;
  EXPECT_FALSE(CheckXDisplay(error, &hold));
  EXPECT_FALSE(hold.IsHeld());
  EXPECT_NE(error.find("DISPLAY is not set"), std::string::npos) << error;
}

}  // namespace
}  // namespace showroom
