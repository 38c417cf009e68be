/*
 * Describes the menu's components to the type registry by name: their base types, the fields that
 * can be set, the methods that can be called and the event interfaces they answer to. One call
 * brings in the whole menu: it first makes sure the engine's UI types are there, then adds the
 * scroll views, snapping lists and option panels itself. Fading, button groups and the level
 * builder have their own functions, which it calls on the way. The registry is the only state
 * involved, and it also tells a repeated call that the work is done.
 */
#include "RegisterMenuTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RegisterUiTypes.h"
#include "menu/OptionDependencyMark.h"
#include "menu/RectTransformExtensions.h"
#include "menu/RegisterFadeAndGroupTypes.h"
#include "menu/RegisterMenuLevelTypes.h"
#include "menu/ScrollRectEx.h"
#include "menu/ScrollRectSnap.h"
#include "menu/ScrollSnapSimple.h"
#include "menu/UIComponentFitter.h"
#include "menu/UIComponentFitterVR.h"

namespace showroom {

// The quoted strings are the names scene files use, so a C++ member can be renamed freely as long
// as its string here stays the same. A new menu component needs an entry here or in one of the
// functions called below.
void RegisterMenuTypes() {
  auto& reg = TypeRegistry::Get();
  // ScrollRectEx stands for the whole set: it is registered further down, so finding it means an
  // earlier call has been through here. If its entry moves to another function, this test has to
  // move to a type that is still registered here.
  if (reg.Find<ScrollRectEx>()) return;
  // ScrollRectEx below names ScrollRect, an engine UI type, as its base, so the engine's types go
  // in before the menu's.
  RegisterUiTypes();

  // Scroll views and anchor presets.
  reg.RegisterEnum<AnchorPresets>("AnchorPresets", {{"TopLeft", AnchorPresets::TopLeft},
                                                    {"TopCenter", AnchorPresets::TopCenter},
                                                    {"TopRight", AnchorPresets::TopRight},
                                                    {"MiddleLeft", AnchorPresets::MiddleLeft},
                                                    {"MiddleCenter", AnchorPresets::MiddleCenter},
                                                    {"MiddleRight", AnchorPresets::MiddleRight},
                                                    {"BottomLeft", AnchorPresets::BottomLeft},
                                                    {"BottonCenter", AnchorPresets::BottonCenter},
                                                    {"BottomRight", AnchorPresets::BottomRight},
                                                    {"BottomStretch", AnchorPresets::BottomStretch},
                                                    {"VertStretchLeft", AnchorPresets::VertStretchLeft},
                                                    {"VertStretchRight", AnchorPresets::VertStretchRight},
                                                    {"VertStretchCenter", AnchorPresets::VertStretchCenter},
                                                    {"HorStretchTop", AnchorPresets::HorStretchTop},
                                                    {"HorStretchMiddle", AnchorPresets::HorStretchMiddle},
                                                    {"HorStretchBottom", AnchorPresets::HorStretchBottom},
                                                    {"StretchAll", AnchorPresets::StretchAll}});
  // Pivots are single points, so there are no stretch values as there are for anchors. The two
  // enums also spell one name differently, BottonCenter for anchors and BottomCenter for pivots;
  // text that names a value must use the spelling of its own enum.
  reg.RegisterEnum<PivotPresets>("PivotPresets", {{"TopLeft", PivotPresets::TopLeft},
                                                  {"TopCenter", PivotPresets::TopCenter},
                                                  {"TopRight", PivotPresets::TopRight},
                                                  {"MiddleLeft", PivotPresets::MiddleLeft},
                                                  {"MiddleCenter", PivotPresets::MiddleCenter},
                                                  {"MiddleRight", PivotPresets::MiddleRight},
                                                  {"BottomLeft", PivotPresets::BottomLeft},
                                                  {"BottomCenter", PivotPresets::BottomCenter},
                                                  {"BottomRight", PivotPresets::BottomRight}});
  // IScrollHandler is listed although the class overrides only the drag handlers: wheel steps are
  // handled by ScrollRect as they are.
  reg.Register<ScrollRectEx>("ScrollRectEx")
      .Base<ScrollRect>()
      .Method("SetActiveElement", &ScrollRectEx::SetActiveElement)
      .Interface<IInitializePotentialDragHandler>()
      .Interface<IBeginDragHandler>()
      .Interface<IDragHandler>()
      .Interface<IEndDragHandler>()
      .Interface<IScrollHandler>();

  // Snapping lists.
  reg.Register<ScrollRectSnap>("ScrollRectSnap")
      .Base<Component>()
      .Field("step", &ScrollRectSnap::step)
      .Field("slideOffset", &ScrollRectSnap::slideOffset)
      .Field("doubleSideFade", &ScrollRectSnap::doubleSideFade)
      .Method("InitFadableObjects", &ScrollRectSnap::InitFadableObjects)
      .Method("ResetVisibility", &ScrollRectSnap::ResetVisibility)
      .Method("OnBeingMoved", &ScrollRectSnap::OnBeingMoved)
      .Interface<IBeginDragHandler>()
      .Interface<IDragHandler>()
      .Interface<IEndDragHandler>();
  // A speed given in a scene lasts only until the first computed snap, which puts it back to 5;
  // each glide step then adds the frame time.
  reg.Register<ScrollSnapSimple>("ScrollSnapSimple")
      .Base<Component>()
      .Field("step", &ScrollSnapSimple::step)
      .Field("speed", &ScrollSnapSimple::speed)
      .Method("SetElementToTheMiddleByIndex", &ScrollSnapSimple::SetElementToTheMiddleByIndex)
      .Method("OnValuChanged", &ScrollSnapSimple::OnValuChanged)
      .Method("InitFadable", &ScrollSnapSimple::InitFadable)
      .Interface<IBeginDragHandler>()
      .Interface<IDragHandler>()
      .Interface<IEndDragHandler>()
      .Interface<IScrollHandler>();

  // Fading list elements and button groups.
  RegisterFadeAndGroupTypes();

  // Button groups.

  // Option panels.
  reg.Register<UIComponentFitter>("UIComponentFitter")
      .Base<Component>()
      .Field("componentsRoot", &UIComponentFitter::componentsRoot)
      .Field("componentPrefab", &UIComponentFitter::componentPrefab)
      .Field("dependencyNotes", &UIComponentFitter::dependencyNotes)
      .Method("SetGroupId", &UIComponentFitter::SetGroupId);
  // Added by the menus to option buttons whose preset needs another option; set up in code.
  reg.Register<OptionDependencyMark>("OptionDependencyMark").Base<Component>().Method("Refresh", &OptionDependencyMark::Refresh);
  // Not a component, hence no base: it is the element type of the sprites list below, pairing a
  // group id with its tooltip picture.
  reg.Register<NameSpriteContainer>("NameSpriteContainer")
      .Field("name", &NameSpriteContainer::name)
      .Field("sprite", &NameSpriteContainer::sprite);
  // The root, prefab and note settings are listed with the base only. SetGroupId is listed again
  // for the override, which also clicks a button. SetPosition is overloaded, so each address needs
  // a cast to say which form is meant.
  reg.Register<UIComponentFitterVR>("UIComponentFitterVR")
      .Base<UIComponentFitter>()
      .Field("toolTipImage", &UIComponentFitterVR::toolTipImage)
      .Field("sprites", &UIComponentFitterVR::sprites)
      .Method("SetGroupId", &UIComponentFitterVR::SetGroupId)
      // One name, both forms: a listener with a transform argument takes the first.
      .Method("SetPosition", static_cast<void (UIComponentFitterVR::*)(Transform*)>(&UIComponentFitterVR::SetPosition))
      .Method("SetPosition", static_cast<void (UIComponentFitterVR::*)()>(&UIComponentFitterVR::SetPosition));

  // Level builder and chrome.
  RegisterMenuLevelTypes();
}

}  // namespace showroom
