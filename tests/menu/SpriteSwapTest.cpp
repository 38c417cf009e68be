/*
 * Checks that SpriteSwap changes the Image on its own object when the static EventManager fires a
 * request event, and that it listens only while enabled. No frames are stepped, since events
 * arrive within TriggerEvent.
 */
#include <gtest/gtest.h>

#include "app/EventManager.h"
#include "engine/platform/TestHarness.h"
#include "engine/ui/Image.h"
#include "menu/RegisterMenuLevelTypes.h"
#include "menu/SpriteSwap.h"

namespace showroom::test {
namespace {

class SpriteSwapTest : public ::testing::Test {
 protected:
  SpriteSwapTest() {
    RegisterMenuLevelTypes();
    // The static pointer outlives each test, so it is cleared before a new manager is made and
    // again in the destructor, before the harness and its scene go.
    EventManager::eventManager = nullptr;
    Scene::SetActive(&h.scene());
    h.scene().CreateObject("Events")->AddComponent<EventManager>();
    SceneObject* icon = h.scene().CreateObject("BackIcon");
    image = icon->AddComponent<Image>();
    swap = icon->AddComponent<SpriteSwap>();
    // Set after the component is added, so the sprites must be read when an event arrives.
    swap->sprBack = &back;
    swap->sprOK = &ok;
  }
  ~SpriteSwapTest() override { EventManager::eventManager = nullptr; }
  TestHarness h;
  Sprite back, ok;
  Image* image = nullptr;
  SpriteSwap* swap = nullptr;
};

TEST_F(SpriteSwapTest, TheRequestEventsChooseThePicture) {
  EventManager::TriggerEvent("SetMenuLevelOne");
  EXPECT_EQ(image->sprite.Get(), &back);
  EventManager::TriggerEvent("SetMenuLevelZero");
  EXPECT_EQ(image->sprite.Get(), &ok);
  // The announcements after a re-layout are not what it follows.
  EventManager::TriggerEvent("MenuLevelOne");
  EXPECT_EQ(image->sprite.Get(), &ok);
}

TEST_F(SpriteSwapTest, ADisabledSwapStopsListening) {
  swap->SetEnabled(false);
  EventManager::TriggerEvent("SetMenuLevelOne");
  // Still null, as neither picture was ever chosen.
  EXPECT_EQ(image->sprite.Get(), nullptr);
  swap->SetEnabled(true);
  EventManager::TriggerEvent("SetMenuLevelOne");
  EXPECT_EQ(image->sprite.Get(), &back);
}

}  // namespace
}  // namespace showroom::test
