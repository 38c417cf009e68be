#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/ModelAsset.h"

namespace showroom {

class SceneObject;

// Binds a car template to its imported model. The template lists only the objects that its
// components refer to (renderers of material groups, switchable wheel sets, doors), under the
// names of the model's nodes; on creation this fills them from the model (meshes, materials,
// local poses) and copies in every model node the template leaves out. It must be the first
// component of the car's root so the car's other components see a whole car.
class CarModel : public Component {
 public:
  Ref<ModelAsset> model;
  // The model node that stands for this object, "TestCar"; empty for the model's root.
  std::string modelPath;

  void Awake() override;

 private:
  void Bind(SceneObject& target, const SceneObject& source);
};

}  // namespace showroom
