#pragma once

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Screen.h"

namespace showroom::test {

// A frame loop with the render types registered and a 1280x720 screen.
class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        RegisterRenderTypes();
        Screen::SetSize(1280, 720);
    }
    Scene& scene() { return loop.scene(); }

    LogCapture log;
    FrameLoop loop;
};

}  // namespace showroom::test
