/*
 * Checks how a click on the background picks one of three event lists from the visibility of two
 * objects. The first test runs ScreenClicked through a table of visibility combinations and
 * compares the words its listeners logged. The second builds the component from scene text and
 * chains two of them, so that one component's event runs the other's ScreenClicked. Types are
 * registered first because the scene text names them as strings.
 */
#include <gtest/gtest.h>

#include "app/RegisterSystemTypes.h"
#include "car/ClickableBackCollider.h"
#include "engine/core/Transform.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/TestHarness.h"

namespace showroom::test {
namespace {

TEST(ClickableBackCollider, FiresExactlyOneListByWhatTheUIShows) {
  RegisterSystemTypes();
  TestHarness h;
  SceneObject* left = h.scene().CreateObject("LeftPanel");
  SceneObject* menuParent = h.scene().CreateObject("MenuRoot");
  SceneObject* menu = h.scene().CreateObject("Menu", menuParent->transform());
  auto* back = h.scene().CreateObject("Back")->AddComponent<ClickableBackCollider>();
  back->leftPanel = left;
  back->menuObject = menu;
  std::string log;
  // Each listener appends its own word, so comparing the whole log also catches a second list
  // firing or one list firing twice.
  back->leftActiveEvent.AddListener(Action<>([&] { log += "left "; }));
  back->hideUIEvent.AddListener(Action<>([&] { log += "hide "; }));
  back->showUIEvent.AddListener(Action<>([&] { log += "show "; }));

  struct Case {
    bool left, menuSelf, menuParent;
    const char* expected;
  };
  const Case cases[] = {
      {true, true, true, "left "},     // both shown: the side panel first
      {true, false, true, "left "},
      {false, true, true, "hide "},
      {false, false, true, "show "},
      {false, true, false, "show "},  // active itself, but not in the hierarchy
  };
  for (const Case& c : cases) {
    left->SetActive(c.left);
    menu->SetActive(c.menuSelf);
    // The parent's flag decides the last row: Menu is active itself, but under an inactive
    // MenuRoot it counts as hidden, which gives "show ".
    menuParent->SetActive(c.menuParent);
    log.clear();
    back->ScreenClicked();
    EXPECT_EQ(log, c.expected) << c.left << c.menuSelf << c.menuParent;
  }
  back->leftPanel = nullptr;
  back->menuObject = nullptr;
  log.clear();
  back->ScreenClicked();
  EXPECT_EQ(log, "show ") << "missing panels count as hidden";
}

TEST(ClickableBackCollider, IsWiredInSceneFiles) {
  RegisterSystemTypes();
  TestHarness h;
  const char* text = R"({
    "version": 1,
    "objects": [
      { "id": 1, "name": "LeftPanel", "active": false },
      { "id": 2, "name": "Menu" },
      { "id": 3, "name": "Photo" },
      { "id": 4, "name": "Background",
        "components": [ { "id": 5, "type": "ClickableBackCollider",
          "fields": { "leftPanel": 1, "menuObject": 2, "photoObject": 3,
                      "hideUIEvent": [ { "target": 6, "operation": "ScreenClicked" } ] } } ] },
      { "id": 7, "name": "Relay", "components": [ { "id": 6, "type": "ClickableBackCollider" } ] }
    ]
  })";
  SceneFile::AttachTo(h.scene(), SceneFile::Parse(text, "back.scene.json", nullptr));
  auto* back = h.scene().Find("Background")->GetComponent<ClickableBackCollider>();
  // The relay has neither a panel nor a menu set, so its own ScreenClicked falls through to the
  // show list.
  auto* relay = h.scene().Find("Relay")->GetComponent<ClickableBackCollider>();
  EXPECT_EQ(back->photoObject.Get(), h.scene().Find("Photo"));
  int shown = 0;
  relay->showUIEvent.AddListener(Action<>([&] { ++shown; }));
  back->ScreenClicked();  // the menu is shown: hide, which the relay turns into its own show
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace showroom::test
