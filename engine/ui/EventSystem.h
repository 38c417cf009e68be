#pragma once
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace showroom {

// Turns touches and the mouse into pointer events on UI elements, once per frame (the frame
// loop's UI event phase). One per scene: the first enabled one is current.
class EventSystem : public Component {
 public:
  // Pixels a press must travel before it becomes a drag.
  int pixelDragThreshold = 10;

  static EventSystem* current();

  void OnEnable() override;
  void OnDisable() override;

  // Every UI element under the point, through every ray caster of the scene, front to back
  // (canvas sorting order, then drawing order).
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint) const;
  // Whether the pointer (a finger id, or PointerEventData::MOUSE_LEFT_ID) is over a UI element.
  bool IsPointerOverGameObject(int pointerId = PointerEventData::MOUSE_LEFT_ID) const;

  SceneObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(SceneObject* o);

  // Reads Input::Current() and dispatches this frame's pointer events.
  void Process();
  // The live state of a pointer, or null.
  const PointerEventData* GetPointerData(int pointerId) const;

 private:
  PointerEventData& PointerData(int id, bool& created);
  void ProcessPress(PointerEventData& data, bool pressed, bool released, bool leaveOnRelease);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter);
  void Hit(PointerEventData& data);

  std::map<int, PointerEventData> pointers_;
  Ref<SceneObject> selected_;
  glm::vec2 lastMouse_{0.f};
  bool mouseSeen_ = false;
};

}  // namespace showroom
