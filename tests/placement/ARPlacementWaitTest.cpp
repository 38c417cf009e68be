#include <gtest/gtest.h>

#include "app/AppController.h"
#include "engine/ar/ARSession.h"
#include "engine/core/Scene.h"
#include "placement/ARCoreObjectPlacementController.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

// The shipped main scene on the simulated AR device with nobody touching the screen.
class ARPlacementWaitTest : public MainSceneSession {
 protected:
  void SetUp() override {
    MainSceneSession::SetUp();
    ASSERT_TRUE(SetArProvider("simulated"));
    LoadMainScene();
  }
};

// The placement panel being up is the controller's waiting state: whatever hides it ends the
// wait without a placement, and the car would never appear.
TEST_F(ARPlacementWaitTest, ThePlacementPanelWaitsForTheTapHoweverLongItTakes) {
  h.Step(int(20.f / DT));  // twenty seconds, no touch
  AppController* app = AppController::instance.Get();
  ASSERT_NE(app, nullptr);
  ASSERT_FALSE(app->SimpleMode());
  ASSERT_TRUE(app->CarLoaded());
  auto* placer = dynamic_cast<ARCoreObjectPlacementController*>(app->arObjectPlace.Get());
  ASSERT_NE(placer, nullptr);
  ASSERT_TRUE(placer->placementPanel);
  EXPECT_TRUE(placer->placementPanel->activeInHierarchy()) << "still waiting for a tap";
  SceneObject* car = app->currentCarGameobject.Get();
  ASSERT_NE(car, nullptr);
  EXPECT_FALSE(car->activeSelf()) << "not placed without a tap";
}

}  // namespace
}  // namespace showroom
