#include "app/ModelShowroom.h"

#include <algorithm>
#include <cmath>

#include "app/AppController.h"
#include "camera/CameraCtrl.h"
#include "config/ModelVariantCar.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/Screen.h"

namespace showroom {

namespace {
// Near plane as a share of the orbit distance: the floor under the camera stays in view.
constexpr float NEAR_SHARE = 0.01f;
}  // namespace

ModelShowroom::ModelShowroom(const ModelAsset& model, const std::string& name, const std::string& startVariant)
    : variants_(model.variants), startVariant_(startVariant) {
  SceneObject* source = model.Root();
  if (source)
    for (MeshRenderer* r : source->GetComponentsInChildren<MeshRenderer>(true)) bounds_.Encapsulate(r->bounds());
  if (bounds_.empty) bounds_.Encapsulate(source ? source->transform()->position() : glm::vec3(0.0f));

  auto root = std::make_unique<SceneObject>(name);
  root->AddComponent<ModelVariantCar>()->startVariant = startVariant;
  auto pivot = std::make_unique<SceneObject>("Pivot");
  pivot->transform()->SetLocalPosition({0.0f, bounds_.size().y * 0.5f, 0.0f});
  Scene::AppendDetachedChild(*root, std::move(pivot));
  if (source) {
    auto body = Scene::Clone(*source);
    // Standing on the root's origin, centred over it, whatever the file's own origin.
    const glm::vec3 c = bounds_.center();
    body->transform()->SetLocalPosition(body->transform()->localPosition() - glm::vec3(c.x, bounds_.min.y, c.z));
    Scene::AppendDetachedChild(*root, std::move(body));
  }
  car_ = std::make_shared<Template>(std::move(root));
  car_->name = name;
}

float ModelShowroom::Radius() const { return std::max(glm::length(bounds_.extents()), 0.01f); }

bool ModelShowroom::Stage(Scene& scene, std::string& error) const {
  AppController* app = scene.FindObjectOfType<AppController>(true);
  CameraCtrl* orbit = scene.FindObjectOfType<CameraCtrl>(true);
  Camera* cam = orbit ? orbit->GetComponent<Camera>() : nullptr;
  if (!app || !cam) {
    error = std::string(SCENE) + ": expected an AppController and a Camera with a CameraCtrl, found " +
            (app ? "no orbit camera" : "no AppController");
    return false;
  }
  app->carPrefab = car_.get();

  // The distance at which the bounding sphere fits the narrower side of the view.
  const float radius = Radius();
  const float aspect = float(Screen::width) / float(std::max(Screen::height, 1));
  const float halfV = glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f)) * 0.5f;
  const float halfH = std::atan(std::tan(halfV) * aspect);
  const float distance = radius / std::sin(std::min(halfV, halfH)) * FRAME_MARGIN;
  orbit->distance = distance;
  orbit->minDist = distance * 0.25f;
  orbit->maxDist = distance * 4.0f;
  orbit->camShiftX = 0.0f;
  orbit->camShiftY = 0.0f;

  const float studioScale = std::max(1.0f, radius / STUDIO_MODEL_RADIUS);
  if (app->environment) app->environment->transform()->SetLocalScale(glm::vec3(studioScale));
  cam->nearClipPlane = distance * NEAR_SHARE;
  cam->farClipPlane = std::max(distance + radius * 2.0f, cam->farClipPlane * studioScale);

  // Where the orbit will hold the camera once the car stands at the origin, so the frames
  // before it loads show the same view.
  const glm::vec3 centre(0.0f, bounds_.size().y * 0.5f, 0.0f);
  const glm::quat r = math::Euler(orbit->curRotationAngleY, orbit->curRotationAngleX, 0.0f);
  cam->transform()->SetPositionAndRotation(centre + r * glm::vec3(0.0f, 0.0f, -distance), r);

  if (variants_.empty()) {
    if (SceneObject* configure = scene.Find("Canvas/MainScreen/Configure")) configure->SetActive(false);
    Log::Info("The model has no material variants: nothing to configure, the menu is hidden");
  } else {
    std::string names;
    for (const auto& v : variants_) names += (names.empty() ? "" : ", ") + v;
    Log::Info("Model variants offered as exterior colours: " + names +
              (startVariant_.empty() ? "; the model's own materials shown" : "; starting with " + startVariant_));
  }
  return true;
}

}  // namespace showroom
