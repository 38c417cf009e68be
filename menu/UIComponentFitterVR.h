#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "menu/UIComponentFitter.h"

namespace showroom {

class CarInfoProvider;

// A group's tooltip picture.
struct NameSpriteContainer {
  std::string name;  // a group id
  Ref<Sprite> sprite;
};

// An option panel floating in the 3D view: after each rebuild it moves to its chosen place,
// shows the group's tooltip, destroys the entries that were not reused and re-initialises its
// snapping list's fading and its endless scroll.
class UIComponentFitterVR : public UIComponentFitter {
 public:
  Ref<Image> toolTipImage;
  std::vector<NameSpriteContainer> sprites;

  UIComponentFitterVR();
  UIComponentFitterVR(const UIComponentFitterVR& o);
  ~UIComponentFitterVR() override;

  // Closes the panel first through the button on its third child, as a click would.
  void SetGroupId(const std::string& newGroupId) override;
  void SetPosition(Transform* p);
  // Half a unit ahead of the main camera and 0.15 below its axis.
  void SetPosition();
  Ref<Sprite> GetSpriteByName(const std::string& name);
  glm::vec3 DesiredPosition() const { return desiredPosition; }

  void OnEnable() override;
  Routine OnEnableCoroutine(ICarInfoProvider* cip) override;

 protected:
  // The provider wraps the car found in the scene now.
  void OnCreated() override;

 private:
  Routine BaseFill(ICarInfoProvider* cip) { return UIComponentFitter::OnEnableCoroutine(cip); }

  glm::vec3 desiredPosition{0.f};
  RoutineHandle baseFill_;  // the base fill this one waits for
  std::unique_ptr<CarInfoProvider> ownProvider_;
  std::shared_ptr<Sprite> emptySprite_;
};

}  // namespace showroom
