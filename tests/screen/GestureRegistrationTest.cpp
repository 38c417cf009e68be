/*
 * Checks what the type registry exposes for the swipe, event, timed disable and self destroy
 * components, looking each up by its name string. A table gives the expected field names and
 * methods per type, and fresh instances from the registry's create function then show the default
 * values. Registration has to run first, since every lookup reads the registry it fills.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RegisterSystemTypes.h"
#include "engine/core/TypeRegistry.h"
#include "screen/SelfDestroy.h"
#include "screen/SwipeEvent.h"
#include "screen/TimedDisable.h"

namespace showroom {
namespace {

// What scenes and event lists can name on the gesture and timer components, and their defaults.
TEST(GestureRegistration, FieldsInOrderOperationsAndDefaults) {
  RegisterSystemTypes();
  struct Case {
    const char* type;
    std::vector<std::string> fields;
    std::vector<const char*> methods;
  };
  const Case cases[] = {
      {"SwipeEvent", {"swapStartPosition", "swapEndPosition", "swapLength", "rightSwapEvent", "leftSwapEvent", "limitHeight",
        "swapBottomPosition", "swapTopPosition"},
       {"TriggerRight", "TriggerLeft"}},
      {"UIEvents", {"onAwake", "onEnable", "onDisable"}, {}},
      {"TimedDisable", {"disableTime"}, {}},
      {"SelfDestroy", {"destroyTime"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const TypeDesc* d = TypeRegistry::Get().Find(std::string(c.type));
    ASSERT_NE(d, nullptr);
    std::vector<std::string> names;
    for (const FieldDesc* f : d->AllFields()) names.push_back(f->name);
    // Vectors compare element by element, so a reordered, missing or additional field fails here.
    // The methods below are only checked for presence, so a further method passes.
    EXPECT_EQ(names, c.fields);
    for (const char* m : c.methods) EXPECT_NE(d->FindMethod(m), nullptr) << m;
  }
  auto make = [](const char* type) { return TypeRegistry::Get().Find(std::string(type))->create(); };
  auto swipe = make("SwipeEvent");
  // The registry hands back a base pointer; the cast gives null if the name was bound to another
  // type.
  auto* s = dynamic_cast<SwipeEvent*>(swipe.get());
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->swapStartPosition, 0.f);
  EXPECT_FLOAT_EQ(s->swapEndPosition, 0.f);
  EXPECT_FLOAT_EQ(s->swapLength, 200.f);
  EXPECT_FALSE(s->limitHeight);  // the full height unless a scene limits it
  auto timed = make("TimedDisable");
  EXPECT_FLOAT_EQ(dynamic_cast<TimedDisable*>(timed.get())->disableTime, 3.f);
  auto destroy = make("SelfDestroy");
  EXPECT_FLOAT_EQ(dynamic_cast<SelfDestroy*>(destroy.get())->destroyTime, 5.f);
}

}  // namespace
}  // namespace showroom
