/*
 * Checks the table that connects type, field and operation names in scene data to the C++ classes
 * of the application core. RegisterSystemTypes fills the global TypeRegistry, and the tests then
 * look up entries by name as a scene loader would. The first test goes through the names and
 * argument kinds, the second creates components through the registry and reads their initial
 * values. Both call RegisterSystemTypes themselves, so neither depends on the other having run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/EventManager.h"
#include "app/FPSCounterQel.h"
#include "app/ObjectPooler.h"
#include "app/RegisterSystemTypes.h"
#include "app/SceneLoader.h"
#include "engine/core/TypeRegistry.h"

namespace showroom {
namespace {

// Scenes author the application core by these names; a field or operation missing here cannot
// be set or wired from data.
TEST(AppRegistration, EveryAuthorableFieldAndOperationIsRegistered) {
  RegisterSystemTypes();
  struct Case {
    const char* type;
    std::vector<const char*> fields;
    std::vector<const char*> methods;
  };
  // Renaming a member or dropping its registration makes the matching string here fail. A type
  // with empty lists, such as EventManager, only has to be known by name.
  const std::vector<Case> cases = {
      {"AppController",
       {"m_Session", "forcedSimpleMode", "resolutionScaling", "environment", "carPrefab", "loadingText",
        "loadingPanel", "placementNotification", "uiItemsARNotAR", "simpleCameraStuff", "arStuff",
        "categoriesButtons"},
       {"SetCurrentCar", "DisablePlaceable", "SwitchToARMode", "SwitchToSimpleMode", "SetRegion", "ActivatePreset",
        "SetConfigurationSprite", "MemoryCollect", "QuitApplication"}},
      {"CategorySprites", {"groupId", "categoryImage"}, {}},
      {"EventManager", {}, {}},
      {"ObjectPooler", {"pooledObjects", "pooledAmount", "willGrow", "pooledObjectsList"}, {"CleanUnusedObjects"}},
      {"SceneLoader", {"loadIndex", "onStart"}, {"LoadScene", "LoadSceneByName"}},
      {"FPSCounterQel",
       {"m_FPSLabelOffsetX", "m_FPSLabelOffsetY", "m_updateFrequency", "m_fpsText", "m_currentFPS",
        "m_framesSinceUpdate", "m_accumulation", "m_currentTime"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const TypeDesc* t = TypeRegistry::Get().Find(c.type);
    // A missing type ends the test, because the lookups below go through this pointer. Missing
    // fields and methods are merely recorded, so one run reports them together.
    ASSERT_NE(t, nullptr);
    for (const char* f : c.fields) EXPECT_NE(t->FindField(f), nullptr) << f;
    for (const char* m : c.methods) EXPECT_NE(t->FindMethod(m), nullptr) << m;
  }
  const TypeDesc* app = TypeRegistry::Get().Find("AppController");
  EXPECT_EQ(app->FindMethod("SetCurrentCar")->arg, ArgKind::String) << "the UI passes a car's asset name";
  const TypeDesc* loader = TypeRegistry::Get().Find("SceneLoader");
  // LoadScene is registered twice. A lookup without an argument kind has to give the integer form,
  // and the string form is reached by asking for it.
  EXPECT_EQ(loader->FindMethod("LoadScene")->arg, ArgKind::Int);
  // One name, two argument kinds; the old name of the string form stays for older files.
  ASSERT_NE(loader->FindMethod("LoadScene", ArgKind::String), nullptr);
  EXPECT_EQ(loader->FindMethod("LoadScene", ArgKind::String)->arg, ArgKind::String);
  EXPECT_EQ(loader->FindMethod("LoadScene", ArgKind::Int)->arg, ArgKind::Int);
  EXPECT_EQ(loader->FindMethod("LoadSceneByName")->arg, ArgKind::String);
  EXPECT_NE(app->FindRoutine("StartPreparations"), nullptr);
  EXPECT_NE(app->FindRoutine("LoadCar"), nullptr);
  // The registry must also know the interface, so that a component can be found as an
  // ICarInfoProvider and not just by its own type.
  EXPECT_TRUE(app->Implements(typeid(ICarInfoProvider)));
}

// Creates a component through the registry's factory and returns it as its concrete type. The
// result is null when the name is unknown, the type has no factory or the factory makes something
// that is not a T.
template <typename T> std::unique_ptr<T> CreateByName(const char* name) {
  const TypeDesc* t = TypeRegistry::Get().Find(name);
  if (!t || !t->create) return nullptr;
  std::unique_ptr<Object> o = t->create();
  // The type is checked before release(). On a mismatch the first pointer still owns the object
  // and destroys it; releasing first would leak it.
  if (!dynamic_cast<T*>(o.get())) return nullptr;
  return std::unique_ptr<T>(static_cast<T*>(o.release()));
}

// What a component has when a scene names it without setting anything.
TEST(AppRegistration, CreatedComponentsCarryTheirDefaults) {
  RegisterSystemTypes();
  auto app = CreateByName<AppController>("AppController");
  ASSERT_TRUE(app);
  EXPECT_FALSE(app->forcedSimpleMode);
  EXPECT_TRUE(app->resolutionScaling);
  EXPECT_FALSE(app->CarLoaded());
  EXPECT_FALSE(app->ObjectPressed());
  EXPECT_FALSE(app->SimpleMode());
  EXPECT_FALSE(app->ARAvailable());
  EXPECT_EQ(app->LastSelectedCar(), "");
  EXPECT_FALSE(app->currentCarGameobject);
  EXPECT_STREQ(AppController::REGION_KEY, "REGION");

  auto pool = CreateByName<ObjectPooler>("ObjectPooler");
  ASSERT_TRUE(pool);
  EXPECT_TRUE(pool->pooledObjects.empty());
  // With these defaults a pooler prefills nothing, but it still makes copies on demand because
  // willGrow is on.
  EXPECT_EQ(pool->pooledAmount, 0);
  EXPECT_TRUE(pool->willGrow);
  EXPECT_TRUE(pool->pooledObjectsList.empty());

  auto loader = CreateByName<SceneLoader>("SceneLoader");
  ASSERT_TRUE(loader);
  EXPECT_EQ(loader->loadIndex, 0);
  // Together with loadIndex 0 this means that an unconfigured loader loads the first scene of the
  // build by itself.
  EXPECT_TRUE(loader->onStart);

  auto fps = CreateByName<FPSCounterQel>("FPSCounterQel");
  ASSERT_TRUE(fps);
  EXPECT_EQ(fps->m_FPSLabelOffsetX, 15);
  EXPECT_EQ(fps->m_FPSLabelOffsetY, 250);
  EXPECT_FLOAT_EQ(fps->m_updateFrequency, 1.f);
  EXPECT_EQ(fps->m_currentFPS, 0);
  EXPECT_EQ(fps->m_framesSinceUpdate, 0);
  EXPECT_FLOAT_EQ(fps->m_accumulation, 0.f);
  EXPECT_FLOAT_EQ(fps->m_currentTime, 0.f);
  EXPECT_STREQ(FPSCounterQel::UI_FONT_SIZE, "<size=30>");
  EXPECT_EQ(FPSCounterQel::UI_FPS_LABEL_SIZE_X, 200);
  EXPECT_EQ(FPSCounterQel::UI_FPS_LABEL_SIZE_Y, 200);

  auto events = CreateByName<EventManager>("EventManager");
  ASSERT_TRUE(events);
  EXPECT_FALSE(events->eventDictionary) << "the maps come with Init, not with the component";
  // Init has to come before the first use of the dictionaries, which are null until then.
  events->Init();
  EXPECT_TRUE(events->eventDictionary && events->eventBoolDictionary && events->eventStringDictionary);
}

}  // namespace
}  // namespace showroom
