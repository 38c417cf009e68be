#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/io/JsonText.h"
#include "engine/platform/TestHarness.h"
#include "engine/ui/RegisterUiTypes.h"

namespace showroom::test {

// A harness stepping 1/8 s frames (exact in binary, so fades end on a frame) and controllers
// made from text.
class AnimTest : public ::testing::Test {
 protected:
  AnimTest() : h(0.125f) {
    RegisterAnimTypes();
    RegisterUiTypes();
  }
  std::shared_ptr<AnimatorController> Controller(const std::string& text, AssetStore* store = nullptr) {
    auto c = AnimatorController::FromJson(JsonText::Parse(text, "test.controller.json"), "test.controller.json", store);
    kept.push_back(c);
    return c;
  }
  Animator* AnimatorOn(SceneObject* o, const std::shared_ptr<AnimatorController>& c) {
    auto* a = o->AddComponent<Animator>();
    a->controller = c.get();
    return a;
  }
  TestHarness h;
  std::vector<std::shared_ptr<AnimatorController>> kept;
};

}  // namespace showroom::test
