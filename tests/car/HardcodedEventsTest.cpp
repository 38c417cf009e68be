/*
 * Checks that the roof fix switch sets the object's active state outright, does nothing while no
 * object is set or after it is destroyed, and that both methods can be looked up by name once
 * RegisterSystemTypes has run.
 */
#include <gtest/gtest.h>

#include "app/RegisterSystemTypes.h"
#include "car/HardcodedEvents.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/TestHarness.h"

namespace showroom {
namespace {

TEST(HardcodedEventsTest, SwitchesTheRoofFixObjectOnAndOffAndIgnoresAMissingOne) {
  RegisterSystemTypes();
  TestHarness h{0.1f};
  auto* events = h.scene().CreateObject("Events")->AddComponent<HardcodedEvents>();
  events->RoofFixOn();  // nothing to switch
  SceneObject* fix = h.scene().CreateObject("RoofFix");
  fix->SetActive(false);
  events->roofFixObject = fix;
  events->RoofFixOn();
  EXPECT_TRUE(fix->activeSelf());
  events->RoofFixOn();
  EXPECT_TRUE(fix->activeSelf()) << "on is on, not a toggle";
  events->RoofFixOff();
  EXPECT_FALSE(fix->activeSelf());
  // The field is left assigned, so RoofFixOff meets a reference whose target is gone.
  h.scene().DestroyImmediate(fix);
  events->RoofFixOff();
  EXPECT_FALSE(events->roofFixObject);

  const TypeDesc* type = TypeRegistry::Get().Find<HardcodedEvents>();
  ASSERT_NE(type, nullptr);
  EXPECT_NE(type->FindMethod("RoofFixOn"), nullptr);
  EXPECT_NE(type->FindMethod("RoofFixOff"), nullptr);
}

}  // namespace
}  // namespace showroom
