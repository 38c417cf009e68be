/*
 * Turns touch and mouse state into enter, exit, press, click, drag and scroll calls on scene
 * objects. Process finds what lies under a pointer, then handles press and release, then hover,
 * then dragging; the later steps rely on what the press stored. That state lives in pointers_
 * between calls, one entry per pointer id. Touches are handled first, and the mouse only when no
 * touch is present. Of the enabled systems, only the one returned by current() does this work.
 */
#include "EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/Selectable.h"

namespace showroom {

namespace {
// Enabled systems in the order they were enabled. The static inside the function is built on first
// use, so it does not depend on initialisation order between source files.
std::vector<EventSystem*>& Enabled() {
  static std::vector<EventSystem*> list;
  return list;
}
}  // namespace

// The list spans scenes, so the earliest enabled system wins wherever it lives; when it is
// disabled, the next in line takes over.
EventSystem* EventSystem::current() { return Enabled().empty() ? nullptr : Enabled().front(); }

void EventSystem::OnEnable() {
  auto& list = Enabled();
  for (EventSystem* other : list)
    if (other->scene() == scene())
      Log::Warning("A second event system is enabled in the scene; only the first one handles input");
  list.push_back(this);
}

void EventSystem::OnDisable() {
  auto& list = Enabled();
  // Leaving the list first means current() no longer names this system while the exit handlers
  // run.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Pointers in flight end here: nothing stays hovered or pressed.
  for (auto& [id, data] : pointers_) HandlePointerExitAndEnter(data, nullptr);
  pointers_.clear();
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  results.clear();
  if (!scene()) return;
  scene()->ForEachObject(false, [&](SceneObject& o) {
    for (auto* r : o.GetComponents<GraphicRaycaster>())
      if (r->IsActiveAndEnabled()) r->Raycast(eventData.position, results);
  });
  std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
    // Front-most hit first: the higher sorting order, then the nearer distance between different
    // raycasters. Depth is compared only within one raycaster.
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.module != b.module) return a.distance < b.distance;
    return a.depth > b.depth;
  });
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 p) const {
  PointerEventData d;
  d.position = p;
  std::vector<RaycastResult> out;
  RaycastAll(d, out);
  return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && bool(it->second.pointerEnter);
}

// The result points into pointers_, so it must not be kept past the entry's removal, which for a
// touch comes in the Process call that sees it end.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(SceneObject* o) { selected_ = Ref<SceneObject>(o); }

// The created flag tells the caller that data.position holds no earlier position to measure a
// delta from.
PointerEventData& EventSystem::PointerData(int id, bool& created) {
  auto it = pointers_.find(id);
  created = it == pointers_.end();
  if (created) {
    it = pointers_.emplace(id, PointerEventData{}).first;
    it->second.pointerId = id;
  }
  return it->second;
}

void EventSystem::Hit(PointerEventData& data) {
  std::vector<RaycastResult> hits;
  RaycastAll(data, hits);
  // A miss stores an empty result, so the target of an earlier call does not linger.
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::Process() {
  if (!IsActiveAndEnabled() || current() != this) return;
  const Input& in = Input::Current();
  std::vector<int> live;
  for (const Touch& t : in.touches()) {
    bool created = false;
    PointerEventData& data = PointerData(t.fingerId, created);
    bool pressed = t.phase == TouchPhase::Began;
    bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // A finger first seen after its Began phase has no earlier position, so its delta is zero, and
    // it is treated as a press below.
    data.delta = (pressed || created) ? glm::vec2(0.f) : t.position - data.position;
    data.position = t.position;
    data.button = PointerEventData::InputButton::Left;
    data.scrollDelta = glm::vec2(0.f);
    Hit(data);
    ProcessPress(data, pressed || created, released, true);
    // A released finger has already been sent its exits by ProcessPress; ProcessMove would make it
    // enter the element again.
    if (!released) {
      ProcessMove(data);
      ProcessDrag(data);
      live.push_back(t.fingerId);
    }
  }
  // Fingers that went away without an end phase (or ended) drop their state.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // Only ids of zero and above are dropped here; an entry with a negative id outlives the
    // touches.
    if (it->first >= 0 && std::find(live.begin(), live.end(), it->first) == live.end()) {
      HandlePointerExitAndEnter(it->second, nullptr);
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }

  // The mouse, when it has been used and no finger is down.
  glm::vec2 m = in.mousePosition();
  bool buttonActivity = in.GetMouseButton(0) || in.GetMouseButtonDown(0) || in.GetMouseButtonUp(0);
  float wheel = in.GetAxis(Input::AXIS_SCROLL_WHEEL);
  // Until the mouse moves, clicks or scrolls for the first time it gets no entry, so nothing is
  // hovered merely because the cursor rests there.
  if (m != lastMouse_ || buttonActivity || wheel != 0.f) mouseSeen_ = true;
  if (!mouseSeen_ || in.touchCount() > 0) return;
  bool created = false;
  PointerEventData& data = PointerData(PointerEventData::MOUSE_LEFT_ID, created);
  data.delta = created ? glm::vec2(0.f) : m - data.position;
  data.position = m;
  lastMouse_ = m;
  data.button = PointerEventData::InputButton::Left;
  data.scrollDelta = glm::vec2(0.f, wheel);
  Hit(data);
  // Unlike a finger, the mouse keeps hovering after its button goes up, hence the false, and its
  // first appearance is not a press.
  ProcessPress(data, in.GetMouseButtonDown(0), in.GetMouseButtonUp(0), false);
  ProcessMove(data);
  ProcessDrag(data);
  if (data.IsScrolling()) {
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get(),
                                                    [&](IScrollHandler& h) { h.OnScroll(data); });
  }
}

// Both flags may be set in one call. The press part runs first, so a touch that begins and ends
// between two calls can still click.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool leaveOnRelease) {
  SceneObject* over = data.pointerCurrentRaycast.gameObject.Get();
  if (pressed) {
    data.eligibleForClick = true;
    data.delta = glm::vec2(0.f);
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Pressing elsewhere than the selected element deselects it.
    if (ExecuteEvents::GetEventHandler<Selectable>(over) != selected_.Get()) SetSelectedGameObject(nullptr);
    // Hover is brought up to date before the press, so the element hears enter before down.
    if (data.pointerEnter.Get() != over) HandlePointerExitAndEnter(data, over);
    SceneObject* handler =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // If nothing takes the down event, the click handler is stored as the pressed object, because
    // the release compares against it.
    if (!handler) handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    data.clickCount = 1;
    data.clickTime = Time::unscaledTime;
    data.pointerPress = Ref<SceneObject>(handler);
    data.rawPointerPress = Ref<SceneObject>(over);
    // The drag target is looked up separately from the press target, so a button inside a
    // draggable list can take the press while the list takes the drag.
    data.pointerDrag = Ref<SceneObject>(ExecuteEvents::GetEventHandler<IDragHandler>(over));
    if (SceneObject* drag = data.pointerDrag.Get())
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(
          drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
  }
  if (released) {
    SceneObject* press = data.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // The release must resolve to the object that took the press: sliding off a button cancels the
    // click. An inner object that takes the down event but no clicks also keeps an outer one from
    // being clicked.
    if (press && press == clickHandler && data.eligibleForClick)
      ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    if (SceneObject* drag = data.pointerDrag.Get(); drag && data.dragging)
      ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // Cleared only after OnEndDrag, so that handler still sees the drag as running.
    data.dragging = false;
    data.pointerDrag = nullptr;
    // A lifted finger is no longer anywhere.
    if (leaveOnRelease) HandlePointerExitAndEnter(data, nullptr);
  }
}

void EventSystem::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  SceneObject* drag = data.pointerDrag.Get();
  if (!data.IsPointerMoving() || !drag) return;
  if (!data.dragging) {
    glm::vec2 d = data.pressPosition - data.position;
    float t = float(pixelDragThreshold);
    // The distance is measured from the press position, so slow movement adds up over several
    // calls. Squares are compared to avoid a root: with a threshold of 10, a move of (6, 8) gives
    // 100 >= 100 and starts the drag.
    if (!data.useDragThreshold || glm::dot(d, d) >= t * t) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
      data.dragging = true;
    }
  }
  // The call that begins a drag also sends its first OnDrag. An object that is both pressed and
  // dragged keeps its press, so its release can still count as a click.
  if (data.dragging) {
    // A drag is not a click: the pressed element hears the release now.
    if (SceneObject* press = data.pointerPress.Get(); press != drag) {
      ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      data.eligibleForClick = false;
      data.pointerPress = nullptr;
      data.rawPointerPress = nullptr;
    }
    // Fetched again because the handlers called above may have changed the drag target.
    if (SceneObject* d = data.pointerDrag.Get())
      ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
  }
}

// Moves the hover state to newEnter; null means the pointer is over nothing. Only objects whose
// state changes are called, and data.hovered lists those currently entered.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter) {
  SceneObject* oldEnter = data.pointerEnter.Get();
  if (!newEnter || !oldEnter) {
    // The loop runs over a copy, since an exit handler receives data and could change hovered
    // meanwhile.
    auto hovered = data.hovered;
    for (auto& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    data.hovered.clear();
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (oldEnter == newEnter && oldEnter) return;
  // Objects under both the old and the new element stay hovered.
  SceneObject* common = nullptr;
  // Going from A/B/C to A/B/D finds B: C gets exit, D gets enter, and A and B hear nothing. Going
  // from C up to B only exits C.
  for (SceneObject* a = oldEnter; a && !common; a = a->parent())
    for (SceneObject* b = newEnter; b; b = b->parent())
      if (a == b) {
        common = a;
        break;
      }
  for (SceneObject* t = oldEnter; t && t != common; t = t->parent()) {
    ExecuteEvents::Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    // Empty references are swept out along with the object just left.
    data.hovered.erase(std::remove_if(data.hovered.begin(), data.hovered.end(),
                                      [&](const Ref<SceneObject>& r) { return r.Get() == t || !r; }),
                       data.hovered.end());
  }
  // Set between the two loops, so enter handlers already see the new element. They are called from
  // the innermost object outwards.
  data.pointerEnter = Ref<SceneObject>(newEnter);
  for (SceneObject* t = newEnter; t && t != common; t = t->parent()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
    data.hovered.emplace_back(t);
  }
}

}  // namespace showroom
