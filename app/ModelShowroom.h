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
// the model's size. Keep this object (and the model) alive as long as the scene runs; the model's
// component types must be registered before it is made (the car is a copy of the model).
class ModelShowroom {
 public:
  static constexpr const char* SCENE = "scenes/model.scene.json";
  // Room around the model's box when the camera frames it.
  static constexpr float FRAME_MARGIN = 1.15f;
  // The camera stays at least this many bounding radii from the model's middle.
  static constexpr float MIN_DISTANCE_RADII = 1.2f;
  // Models of a smaller bounding radius are shown enlarged to it.
  static constexpr float MIN_SHOWN_RADIUS = 0.5f;
  // How the placement controller turns the car in simple mode (it faces -x).
  static constexpr float PLACED_YAW = -90.0f;
  // Bounding radius of the car the studio was made around; larger models get it scaled up.
  static constexpr float STUDIO_MODEL_RADIUS = 2.5f;

  // The car: a root named `name` (made a configurable car by ModelVariantCar, starting with
  // `startVariant` when not empty), its first child "Pivot" at the middle of the model's bounds
  // (what the orbit camera turns about) and a copy of the model standing centred on the root's
  // origin (enlarged when it is very small).
  ModelShowroom(const ModelAsset& model, const std::string& name, const std::string& startVariant);

  const Template& Car() const { return *car_; }
  // The model's bounds in its own frame (a point at its origin when it has no meshes).
  const Bounds& ModelBounds() const { return bounds_; }
  // As the car shows it, in the car root's frame, and the enlargement that gives.
  const Bounds& ShownBounds() const { return shown_; }
  float ShownScale() const { return shownScale_; }
  // Bounding radius as shown.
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
  Bounds shown_;
  float shownScale_ = 1.0f;
  std::vector<std::string> variants_;
};

}  // namespace showroom
