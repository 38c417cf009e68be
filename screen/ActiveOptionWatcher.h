#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace showroom {

class BasicCarPreset;
class ICarInfoProvider;
class SceneObject;

// Shows a panel anew in the frame after the car's active option of a group changed, wherever it
// was chosen (the menu, another panel, a swipe), so a panel that stays open marks the new one.
// A hidden panel is left hidden: it is rebuilt when it is next shown anyway.
class ActiveOptionWatcher : public Component {
 public:
  Ref<SceneObject> panel;
  std::string groupId = "CAR_EXTERIOR_COLOR";

  void Update() override;

  // The application controller's current car unless one is handed in (tests).
  void SetProvider(ICarInfoProvider* p) { provider_ = p; }

 private:
  ICarInfoProvider* provider_ = nullptr;
  Ref<BasicCarPreset> last_;
  bool seen_ = false;
};

}  // namespace showroom
