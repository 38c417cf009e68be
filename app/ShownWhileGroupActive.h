#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace showroom {

// Keeps `target` shown only while the current car has an active preset of `groupId`. A quick
// option panel fills only once its group has an active preset (a model shown with its own
// materials has none until a variant is picked), so the button that opens it waits as well.
class ShownWhileGroupActive : public Component {
 public:
  std::string groupId;
  Ref<SceneObject> target;

  void LateUpdate() override;
};

}  // namespace showroom
