/*
 * Runs WindowHost with SDL windows on an Xvfb display, from window creation through events to the
 * frame loop. SDL events are pushed into the queue by hand, and the next Tick or Run has to carry
 * them to Input, Screen and the render backend. Input and resizing use the "null" backend, while
 * the screenshot test uses "filament" to get an image file. DISPLAY has to point at Xvfb before a
 * window is created, so the fixture sets it in SetUp.
 */
#include "engine/platform/WindowHost.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "tests/engine/render/filament/XvfbSuite.h"

namespace showroom {
namespace {

// Appends the touch count of each frame to a vector owned by the test. The pointer must be set
// before the first Tick, because Update dereferences it without a check.
struct TouchLog : public Component {
  std::vector<int>* touches = nullptr;
  void Update() override { touches->push_back(Input::Current().touchCount()); }
};

class WindowHostTest : public test::XvfbSuite<> {
 protected:
  void SetUp() override {
    if (!xvfb_->IsRunning()) GTEST_SKIP() << "no Xvfb: " << xvfb_->GetError();
    if (const char* d = std::getenv("DISPLAY")) oldDisplay_ = d;
    // The last argument makes setenv replace a DISPLAY that is already set.
    setenv("DISPLAY", xvfb_->GetDisplay().c_str(), 1);
  }
  void TearDown() override {
    // An empty optional means the variable did not exist, which is different from an empty value,
    // so it is removed again instead of being set to "".
    if (oldDisplay_) setenv("DISPLAY", oldDisplay_->c_str(), 1);
    else unsetenv("DISPLAY");
    Application::Reset();
  }
  // SDL copies the event into its queue, so passing a local by value is enough. A failed assertion
  // returns from Push only, and the calling test goes on.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  std::optional<std::string> oldDisplay_;
};

TEST_F(WindowHostTest, SdlEventsReachInputAndQuitEndsTheRun) {
  std::string error;
  auto window = WindowHost::Create("null", 160, 90, "test", error);
  ASSERT_TRUE(window) << error;
  std::vector<int> touches;
  window->host().scene().CreateObject("log")->AddComponent<TouchLog>()->touches = &touches;

  // Drop what the window system sent on mapping (the pointer entering the window).
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 40;
  down.button.y = 30;
  Push(down);
  EXPECT_TRUE(window->Tick(1.0f / 60.0f));
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0], 1);
  // SDL counts y down from the top and Input counts up from the bottom, so in a window 90 high y =
  // 30 becomes 90 - 30 = 60.
  EXPECT_EQ(Input::Current().GetTouch(0).position, glm::vec2(40, 60));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  // Run stops at the frame that saw the quit, long before its frame limit.
  EXPECT_EQ(window->Run(1000, 1.0f / 60.0f), 1);
  EXPECT_TRUE(window->events().quitRequested());
}

TEST_F(WindowHostTest, ResizedWindowResizesScreenAndBackend) {
  std::string error;
  auto window = WindowHost::Create("null", 160, 90, "test", error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(Screen::width, 160);
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // For this window event data1 is the new width and data2 the new height.
  resize.window.data1 = 200;
  resize.window.data2 = 100;
  Push(resize);
  // The resize is handled while the events of a frame are processed, so the sizes are read only
  // after a Tick.
  window->Tick(0.02f);
  EXPECT_EQ(Screen::width, 200);
  EXPECT_EQ(Screen::height, 100);
  EXPECT_EQ(window->backend()->Width(), 200);
  EXPECT_EQ(window->backend()->Height(), 100);
}

TEST_F(WindowHostTest, FilamentDrawsIntoTheWindowAndReadsItBack) {
  std::string error;
  auto window = WindowHost::Create("filament", 160, 90, "test", error);
  ASSERT_TRUE(window) << error;
  // The process id keeps test runs that share the temp folder from writing the same file.
  auto path = std::filesystem::temp_directory_path() / ("window_host_" + std::to_string(getpid()) + ".png");
  // The request names frame 1, so it has to be made before Run goes past that frame.
  window->host().ScreenshotAt(1, path.string());
  EXPECT_EQ(window->Run(3, 0.02f), 3);
  EXPECT_EQ(window->host().written(), std::vector<std::string>{path.string()});
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace showroom
