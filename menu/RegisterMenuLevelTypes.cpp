/*
 * Registers the types behind the menu's level switching, after the UI, animation and general menu
 * types they build on. The registered names cover both the authored fields and the methods that
 * are reached by name.
 */
#include "menu/RegisterMenuLevelTypes.h"

#include "engine/anim/RegisterAnimTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RegisterUiTypes.h"
#include "menu/RegisterMenuTypes.h"
#include "menu/BackButton.h"
#include "menu/Level_1ScrollBuilder.h"
#include "menu/ScrollRectEx.h"
#include "menu/SpriteSwap.h"
#include "menu/UIAnimation.h"

namespace showroom {

// The three prerequisite calls come before the guard, so they run on each call, even when the
// types below are already registered.
void RegisterMenuLevelTypes() {
  RegisterUiTypes();
  RegisterAnimTypes();
  RegisterMenuTypes();  // the scroll views the builder refers to
  auto& reg = TypeRegistry::Get();
  // UIAnimation is the first type registered below, so its presence means that the whole set is
  // done.
  if (reg.Find<UIAnimation>()) return;
  reg.Register<UIAnimation>("UIAnimation")
      .Base<Component>()
      .Field("rootDisableObject", &UIAnimation::rootDisableObject)
      .Method("Activate", &UIAnimation::Activate)
      .Method("DelayedDisable", &UIAnimation::DelayedDisable)
      .Method("AditionalDisable", &UIAnimation::AditionalDisable)
      .Method("DisableAnimation", &UIAnimation::DisableAnimation)
      .Method("Disable", &UIAnimation::Disable);
  // The two method names match the level events that Level_1ScrollBuilder listens for.
  reg.Register<SpriteSwap>("SpriteSwap")
      .Base<Component>()
      .Field("sprBack", &SpriteSwap::sprBack)
      .Field("sprOK", &SpriteSwap::sprOK)
      .Method("SetMenuLevelOne", &SpriteSwap::SetMenuLevelOne)
      .Method("SetMenuLevelZero", &SpriteSwap::SetMenuLevelZero);
  // Only the three authored references are fields; the level, the column size and the group list
  // keep their values from the code. The Prepare methods and CallHideActive are listed under the
  // same strings that the builder passes to Invoke, so both places must change together.
  reg.Register<Level_1ScrollBuilder>("Level_1ScrollBuilder")
      .Base<Component>()
      .Field("buttonPrefab", &Level_1ScrollBuilder::buttonPrefab)
      .Field("scrollList", &Level_1ScrollBuilder::scrollList)
      .Field("mainScroll", &Level_1ScrollBuilder::mainScroll)
      .Method("SetMenuLevelOne", &Level_1ScrollBuilder::SetMenuLevelOne)
      .Method("SetMenuLevelZero", &Level_1ScrollBuilder::SetMenuLevelZero)
      .Method("PreparePanlesForLevelOne", &Level_1ScrollBuilder::PreparePanlesForLevelOne)
      .Method("PreparePanlesForLevelZero", &Level_1ScrollBuilder::PreparePanlesForLevelZero)
      .Method("CallHideActive", &Level_1ScrollBuilder::CallHideActive)
      .Coroutine("BuildScrolls", &Level_1ScrollBuilder::BuildScrolls);
  reg.Register<BackButton>("BackButton")
      .Base<Component>()
      .Field("uiAnimation", &BackButton::uiAnimation)
      .Field("mainScreen", &BackButton::mainScreen)
      .Field("scrollBuilder", &BackButton::scrollBuilder)
      .Method("Back", &BackButton::Back);
}

}  // namespace showroom
