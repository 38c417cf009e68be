#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Template.h"
#include "engine/render/Bounds.h"

namespace showroom {

class ModelAsset;
class Scene;

// Any imported model as the car of the model scene: its material variants become the colours
// that scene's menu offers, and the orbit camera, its clip planes and the studio are fitted to
// the model's size. Keep this object (and the model) alive as long as the scene runs.
class ModelShowroom {
 public:
  static constexpr const char* SCENE = "scenes/model.scene.json";
  // Room around the model's bounding sphere when the camera frames it.
  static constexpr float FRAME_MARGIN = 1.15f;
  // Bounding radius of the car the studio was made around; larger models get it scaled up.
  static constexpr float STUDIO_MODEL_RADIUS = 2.5f;

  // The car: a root named `name` (made a configurable car by ModelVariantCar, starting with
  // `startVariant` when not empty), its first child "Pivot" at the middle of the model's bounds
  // (what the orbit camera turns about) and a copy of the model standing centred on the root's
  // origin.
  ModelShowroom(const ModelAsset& model, const std::string& name, const std::string& startVariant);

  const Template& Car() const { return *car_; }
  // The model's bounds in its own frame (a point at its origin when it has no meshes).
  const Bounds& ModelBounds() const { return bounds_; }
  float Radius() const;
  const std::vector<std::string>& Variants() const { return variants_; }

  // Puts the car into the loaded model scene before its first frame: the app controller's car,
  // the camera's distance, starting place and clip planes, the studio's scale; the menu buttons
  // are switched off when the model has no variants. False with `error` when the scene lacks
  // the app controller or the orbit camera.
  bool Stage(Scene& scene, std::string& error) const;

 private:
  std::shared_ptr<Template> car_;
  Bounds bounds_;
  std::vector<std::string> variants_;
  std::string startVariant_;
};

}  // namespace showroom
