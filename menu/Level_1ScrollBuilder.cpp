/*
 * Builds the option buttons of the car menu and re-lays its scroll lists when the menu changes
 * level. Start runs BuildScrolls, which waits for the car, fills the lists through SetUpButton and
 * then wires each list's snapping through SetUpScrollList. A level event runs in three steps: the
 * SetMenuLevel method flips the mask and starts the animation, a Prepare method swaps the layouts
 * 0.5 s later, and CallHideActive flips the mask back 0.25 s after that. The steps share
 * configGroups and scrollList, which are matched by index, so their orders must agree.
 */
#include "menu/Level_1ScrollBuilder.h"

#include "app/AppController.h"
#include "app/EventManager.h"
#include "config/BasicCarPreset.h"
#include "config/PresetGroups.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "menu/ButtonGroupItemUniversal.h"
#include "menu/FadebleButton.h"
#include "menu/OptionActivateCallback.h"
#include "menu/OptionDependencyMark.h"
#include "menu/RectTransformExtensions.h"
#include "menu/ScrollRectEx.h"
#include "menu/ScrollRectSnap.h"

namespace showroom {

namespace {

// Gives null for a null list as well as for one without a snap component, so callers need to test
// only the result.
ScrollRectSnap* SnapOf(ScrollRectEx* scr) { return scr ? scr->GetComponent<ScrollRectSnap>() : nullptr; }

RectTransform* ContentOf(ScrollRectEx* scr) { return scr ? scr->content.Get() : nullptr; }

// Takes the layout group of kind Old off the content at once, so one of the other kind can be
// added to the same object in the same call, and adds a New.
template <typename Old, typename New> New* SwapLayoutGroup(RectTransform* content) {
  if (!content) return nullptr;
  SceneObject* obj = content->gameObject();
  if (Old* old = obj->GetComponent<Old>()) DestroyImmediate(old);
  // A New that is already there is reused, so preparing the same level twice does not stack a
  // second group on the content.
  if (New* existing = obj->GetComponent<New>()) return existing;
  return obj->AddComponent<New>();
}

}  // namespace

// The position in this list is the group index: WHEELS is entry 1, so its buttons go into
// scrollList[1]. Reordering the groups means reordering the scene's scrollList too.
Level_1ScrollBuilder::Level_1ScrollBuilder()
    : configGroups{PresetGroups::CAR_EXTERIOR_COLOR, PresetGroups::WHEELS,          PresetGroups::CAR_INTERIOR,
                   PresetGroups::PANEL_COLOR,        PresetGroups::SAFETY_BELT_COLOR, PresetGroups::SPEED_COLOR,
                   PresetGroups::STITCHES_COLOR,     PresetGroups::CAR_ROOF_COLOR} {}

// Copies the authored references and settings only. The level and the built flag start again at 0
// and false, because the copy runs its own Start. A new authored field has to be added here by
// hand.
Level_1ScrollBuilder::Level_1ScrollBuilder(const Level_1ScrollBuilder& o)
    : Component(o), buttonPrefab(o.buttonPrefab), scrollList(o.scrollList), mainScroll(o.mainScroll),
      _preferredSize(o._preferredSize), configGroups(o.configGroups) {}

void Level_1ScrollBuilder::OnEnable() {
  EventManager::StartListening("SetMenuLevelZero", Action<>::Of(this, &Level_1ScrollBuilder::SetMenuLevelZero));
  EventManager::StartListening("SetMenuLevelOne", Action<>::Of(this, &Level_1ScrollBuilder::SetMenuLevelOne));
}

// Builds the same actions as OnEnable, from the same names and methods, so the two must be changed
// together.
void Level_1ScrollBuilder::OnDisable() {
  EventManager::StopListening("SetMenuLevelZero", Action<>::Of(this, &Level_1ScrollBuilder::SetMenuLevelZero));
  EventManager::StopListening("SetMenuLevelOne", Action<>::Of(this, &Level_1ScrollBuilder::SetMenuLevelOne));
}

void Level_1ScrollBuilder::Start() { StartCoroutine(BuildScrolls()); }

// The order matters: the main list is initialised first, then all buttons are made, and only then
// are the group lists initialised, so that their snaps start with the buttons in place.
Routine Level_1ScrollBuilder::BuildScrolls() {
  // No time limit: the menu is useless without a car.
  while (!AppController::instance || !AppController::instance->currentCarGameobject) co_await WaitFrame();

  // Before any option button exists: the main list fades its authored rows only.
  if (ScrollRectSnap* mainSnap = SnapOf(mainScroll.Get())) {
    mainSnap->InitFadableObjects();
    // Level 0 scrolls the main list freely; PreparePanlesForLevelOne turns its snapping on.
    mainSnap->SetEnabled(false);
  }
  for (const std::string& group : configGroups) {
    AppController* app = AppController::instance.Get();
    if (!app) break;
    for (BasicCarPreset* preset : app->GetCarPartsPreset(group)) SetUpButton(preset);
  }
  int counter = 0;
  // The counter advances for an empty entry too, so the number in a callback's name stays the
  // list's index.
  for (auto& list : scrollList) SetUpScrollList(list.Get(), counter++);
  built_ = true;
  co_await WaitFrame();
}

// Makes one button for a preset that is offered in the region; an absent preset or a missing list
// or prefab makes none. Buttons are appended in preset order and the active one is then moved to
// the front: A, B, C with C active ends as C, A, B.
void Level_1ScrollBuilder::SetUpButton(BasicCarPreset* bcp) {
  AppController* app = AppController::instance.Get();
  if (!app || IsAbsent(bcp) || !bcp->IsPartAvailableInRegion(app->GetRegion())) return;
  int groupIndex = -1;
  // A group without a list of its own yields the main list and index -1, and that -1 becomes the
  // button's group id.
  ScrollRectEx* list = ResolveParentScroll(groupIndex, bcp->groupId);
  RectTransform* content = ContentOf(list);
  Template* prefab = buttonPrefab.Get();
  if (!content || !prefab || !prefab->Root()) return;

  SceneObject* button = scene()->Instantiate(*prefab->Root());
  if (!button) return;
  button->transform()->SetParent(content, false);
  button->transform()->SetAsLastSibling();
  if (Image* image = button->GetComponent<Image>()) image->sprite = bcp->partSprite;
  button->SetActive(true);

  // The item reports to two lists: its own through activeElementCallback and the main one through
  // groupCallback. The level switches later read ActiveElement from these lists to choose where to
  // snap.
  if (auto* item = button->GetComponent<ButtonGroupItemUniversal>()) {
    item->SetActivateEvent(OptionActivateCallback(bcp));
    item->activeElementCallback = Action<int>::Of(list, &ScrollRectEx::SetActiveElement);
    item->buttonGroupId = groupIndex;
    if (ScrollRectEx* main = mainScroll.Get())
      item->groupCallback = Action<int>::Of(main, &ScrollRectEx::SetActiveElement);
  }
  // Added at run time, so it has to be there before SetUpScrollList calls InitFadableObjects on
  // the list.
  button->AddComponent<FadebleButton>();
  // The menu does not enforce dependencies; it shows which options need another one.
  if (!bcp->partDependencies.empty())
    button->AddComponent<OptionDependencyMark>()->SetPreset(
        bcp, []() -> ICarInfoProvider* { return AppController::instance.Get(); });
  // The active option leads its list.
  if (app->IsPresetActive(bcp)) button->transform()->SetAsFirstSibling();
}

// Makes the list apply the option it snaps to: index x activates the button item at position x
// among the content's children. A list without a snap component is left alone.
void Level_1ScrollBuilder::SetUpScrollList(ScrollRectEx* sre, int counter) {
  ScrollRectSnap* snap = SnapOf(sre);
  if (!snap) return;
  // The callback holds a Ref instead of the raw pointer, so it can check that the list still
  // exists when a snap arrives.
  Ref<ScrollRectEx> list(sre);
  snap->actionOnSnap = Action<int>(this, "SnapList" + std::to_string(counter), [list](int x) {
    ScrollRectEx* l = list.Get();
    RectTransform* content = ContentOf(l);
    if (!content || x < 0) return;
    // Looked up at each snap and not captured, so the index refers to the buttons present at that
    // moment. With three items, x = 3 is ignored.
    auto items = content->gameObject()->GetComponentsInChildren<ButtonGroupItemUniversal>();
    // An empty list (or an index past its buttons) has nothing to apply.
    if (static_cast<size_t>(x) < items.size()) items[x]->Activate(false);
  });
  snap->InitFadableObjects();
}

// Searches the whole table, so the last match would win if a group were listed twice. With five
// lists, a group at index 6 falls back to the main list with -1. An empty entry inside the range
// returns null with its real index, and SetUpButton then makes no button.
ScrollRectEx* Level_1ScrollBuilder::ResolveParentScroll(int& groupIndex, const std::string& groupID) const {
  int i = -1;
  for (size_t k = 0; k < configGroups.size(); ++k)
    if (configGroups[k] == groupID) i = static_cast<int>(k);
  if (i < 0 || i >= static_cast<int>(scrollList.size())) {
    groupIndex = -1;
    return mainScroll.Get();
  }
  groupIndex = i;
  return scrollList[i].Get();
}

void Level_1ScrollBuilder::TriggerHideActive() {
  if (Animator* a = GetComponent<Animator>()) a->SetTrigger("HideActive");
}

// The level changes at once although the layout follows 0.5 s later, so a repeated event during
// the delay does nothing.
void Level_1ScrollBuilder::SetMenuLevelOne() {
  if (currentLevel == 1) return;
  currentLevel = 1;
  SetMaskActive(mainScroll.Get(), false);
  TriggerHideActive();
  // The target is given as a string, so renaming the method means changing this text and its entry
  // in RegisterMenuLevelTypes as well.
  Invoke("PreparePanlesForLevelOne", 0.5f);
}

void Level_1ScrollBuilder::SetMenuLevelZero() {
  if (currentLevel == 0) return;
  currentLevel = 0;
  SetMaskActive(mainScroll.Get(), false);
  TriggerHideActive();
  Invoke("PreparePanlesForLevelZero", 0.5f);
}

// Turns the main list into the snapping strip and each group list into a free-scrolling column of
// _preferredSize. The swap returns null when a list has no content, and the spacing step is then
// skipped.
void Level_1ScrollBuilder::PreparePanlesForLevelOne() {
  if (ScrollRectEx* main = mainScroll.Get()) {
    auto* lg = SwapLayoutGroup<VerticalLayoutGroup, HorizontalLayoutGroup>(ContentOf(main));
    main->vertical = false;
    main->horizontal = true;
    ScrollRectSnap* snap = SnapOf(main);
    if (snap) snap->SetEnabled(true);
    main->inertia = false;
    if (lg) InitSpacingPaddingEtc(lg, 64);
    if (snap) {
      // Visibility is reset before the strip is sent to its active element, under the new
      // direction and spacing.
      snap->ResetVisibility();
      snap->SetTargetByIndex(main->ActiveElement(), 0);
    }
  }
  for (auto& ref : scrollList) {
    ScrollRectEx* list = ref.Get();
    if (!list) continue;
    auto* lg = SwapLayoutGroup<HorizontalLayoutGroup, VerticalLayoutGroup>(ContentOf(list));
    SetFlagsForScRollRect(list, false);
    if (auto* rt = dynamic_cast<RectTransform*>(list->transform())) rt->SetSizeDelta(_preferredSize);
    if (lg) InitSpacingPaddingEtc(lg, 32);
    // A column starts at its top; the offset left from horizontal scrolling means nothing here.
    if (RectTransform* content = ContentOf(list)) content->SetAnchoredPosition({0.f, 0.f});
    if (ScrollRectSnap* snap = SnapOf(list)) snap->ResetVisibility();
  }
  // Sent after every list has its new layout, so listeners find the menu already rearranged.
  EventManager::TriggerEvent("MenuLevelOne");
  Invoke("CallHideActive", 0.25f);
}

// The reverse of PreparePanlesForLevelOne: the main list scrolls freely from the top and each
// group list becomes a 400 by 256 row that snaps to its active option.
void Level_1ScrollBuilder::PreparePanlesForLevelZero() {
  if (ScrollRectEx* main = mainScroll.Get()) {
    auto* lg = SwapLayoutGroup<HorizontalLayoutGroup, VerticalLayoutGroup>(ContentOf(main));
    main->horizontal = false;
    main->vertical = true;
    ScrollRectSnap* snap = SnapOf(main);
    if (snap) snap->SetEnabled(false);
    main->inertia = true;
    if (lg) InitSpacingPaddingEtc(lg, 32);
    if (RectTransform* content = ContentOf(main)) content->SetAnchoredPosition({0.f, 0.f});
    if (snap) snap->ResetVisibility();
  }
  // Walks by index because configGroups[i] names the group of list i. A list beyond the groups
  // still gets its layout but is not scrolled to an option.
  for (size_t i = 0; i < scrollList.size(); ++i) {
    ScrollRectEx* list = scrollList[i].Get();
    if (!list) continue;
    auto* lg = SwapLayoutGroup<VerticalLayoutGroup, HorizontalLayoutGroup>(ContentOf(list));
    SetFlagsForScRollRect(list, true);
    if (auto* rt = dynamic_cast<RectTransform*>(list->transform())) rt->SetSizeDelta({400.f, 256.f});
    if (ScrollRectSnap* snap = SnapOf(list)) snap->ResetVisibility();
    if (lg) InitSpacingPaddingEtc(lg, 64);
    if (i < configGroups.size()) ScrollToCurrentConfig(configGroups[i]);
  }
  EventManager::TriggerEvent("MenuLevelZero");
  Invoke("CallHideActive", 0.25f);
}

void Level_1ScrollBuilder::CallHideActive() {
  SetMaskActive(mainScroll.Get(), false);
  TriggerHideActive();
}

// Sets everything that depends on a group list's direction. Snapping and inertia are opposites: a
// row snaps without inertia, a column glides without snapping. Content is pinned to the edge where
// scrolling starts, left for a row and top for a column, and stretches across the other axis.
void Level_1ScrollBuilder::SetFlagsForScRollRect(ScrollRectEx* scr, bool asHorizontal) {
  if (!scr) return;
  scr->horizontal = asHorizontal;
  scr->vertical = !asHorizontal;
  if (ScrollRectSnap* snap = SnapOf(scr)) snap->SetEnabled(asHorizontal);
  scr->inertia = !asHorizontal;
  if (RectTransform* content = ContentOf(scr)) {
    RectTransformExtensions::SetAnchor(content, asHorizontal ? AnchorPresets::VertStretchLeft : AnchorPresets::HorStretchTop,
                                       0, 0);
    RectTransformExtensions::SetPivot(content, asHorizontal ? PivotPresets::MiddleLeft : PivotPresets::TopCenter);
  }
}

// Children keep their own sizes, since the group neither controls nor expands them. The spacing
// also picks the alignment and padding, so changing a vertical caller from 32 to 40 would give it
// the horizontal settings.
void Level_1ScrollBuilder::InitSpacingPaddingEtc(HorizontalOrVerticalLayoutGroup* lg, int spacing) {
  lg->childForceExpandHeight = false;
  lg->childForceExpandWidth = false;
  lg->childControlHeight = false;
  lg->childControlWidth = false;
  lg->spacing = static_cast<float>(spacing);
  // 32 is what the vertical layouts pass, 64 the horizontal ones.
  if (spacing == 32) {
    lg->childAlignment = TextAnchor::UpperCenter;
    lg->padding.bottom = 64;
    lg->padding.top = 64;
  } else {
    lg->childAlignment = TextAnchor::MiddleLeft;
    lg->padding.bottom = 0;
    lg->padding.top = 0;
  }
}

// Called once when a switch is requested and once from CallHideActive 0.75 s later: an enabled
// mask goes off and comes back on. An extra call outside that pair would leave it inverted.
void Level_1ScrollBuilder::SetMaskActive(ScrollRectEx* scr, bool) {
  // A flip, not a set: a switch flips it twice, so the authored state comes back.
  if (!scr || !scr->viewport) return;
  if (auto* mask = scr->viewport->gameObject()->GetComponent<RectMask2D>()) mask->SetEnabled(!mask->IsEnabled());
}

// Sends the group's list to its active element, using the same index lookup as ResolveParentScroll
// but without the fallback to the main list.
void Level_1ScrollBuilder::ScrollToCurrentConfig(const std::string& groupID) {
  int i = -1;
  for (size_t k = 0; k < configGroups.size(); ++k)
    if (configGroups[k] == groupID) i = static_cast<int>(k);
  if (i < 0 || i >= static_cast<int>(scrollList.size()) || !scrollList[i]) return;
  if (ScrollRectSnap* snap = SnapOf(scrollList[i].Get())) snap->SetTargetByIndex(scrollList[i]->ActiveElement(), -128);
}

}  // namespace showroom
