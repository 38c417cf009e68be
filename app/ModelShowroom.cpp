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
    : variants_(model.variants) {
  SceneObject* source = model.Root();
  if (source)
    for (MeshRenderer* r : source->GetComponentsInChildren<MeshRenderer>(true)) bounds_.Encapsulate(r->bounds());
  if (bounds_.empty) bounds_.Encapsulate(source ? source->transform()->position() : glm::vec3(0.0f));

  // A very small model is shown enlarged: the orbit camera keeps above the floor by a fixed
  // height, which would leave it looking down on a tiny model from far above.
  const float ownRadius = glm::length(bounds_.extents());
  shownScale_ = ownRadius > 0.0f && ownRadius < MIN_SHOWN_RADIUS ? MIN_SHOWN_RADIUS / ownRadius : 1.0f;
  // Standing on the root's origin, centred over it, whatever the file's own origin.
  const glm::vec3 c = bounds_.center();
  const glm::vec3 standPoint(c.x, bounds_.min.y, c.z);
  shown_.Encapsulate((bounds_.min - standPoint) * shownScale_);
  shown_.Encapsulate((bounds_.max - standPoint) * shownScale_);

  auto root = std::make_unique<SceneObject>(name);
  root->AddComponent<ModelVariantCar>()->startVariant = startVariant;
  auto pivot = std::make_unique<SceneObject>("Pivot");
  pivot->transform()->SetLocalPosition(shown_.center());
  Scene::AppendDetachedChild(*root, std::move(pivot));
  if (source) {
    auto body = Scene::Clone(*source);
    Transform* t = body->transform();
    t->SetLocalPosition((t->localPosition() - standPoint) * shownScale_);
    t->SetLocalScale(t->localScale() * shownScale_);
    Scene::AppendDetachedChild(*root, std::move(body));
  }
  car_ = std::make_shared<Template>(std::move(root));
  car_->name = name;
}

float ModelShowroom::Radius() const { return std::max(glm::length(shown_.extents()), 0.01f); }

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

  // The distance at which the model's box, as the car stands once placed, fits the view from
  // the orbit's starting angles with some room; never inside the bounding sphere, so turning the
  // view later cannot put the camera into the model.
  const float radius = Radius();
  const float aspect = float(Screen::width) / float(std::max(Screen::height, 1));
  const float tanV = std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const float tanH = tanV * aspect;
  const glm::quat view = math::Euler(orbit->curRotationAngleY, orbit->curRotationAngleX, 0.0f);
  const glm::vec3 right = view * glm::vec3(1, 0, 0), up = view * glm::vec3(0, 1, 0), forward = view * glm::vec3(0, 0, 1);
  const glm::quat placed = math::Euler(0.0f, PLACED_YAW, 0.0f);
  const glm::vec3 half = shown_.extents();
  float distance = radius * MIN_DISTANCE_RADII;
  for (int i = 0; i < 8; ++i) {
    // A corner of the box around the pivot (the middle of the bounds).
    const glm::vec3 corner = placed * glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
    const float depth = glm::dot(corner, forward);
    distance = std::max(distance, std::abs(glm::dot(corner, right)) * FRAME_MARGIN / tanH - depth);
    distance = std::max(distance, std::abs(glm::dot(corner, up)) * FRAME_MARGIN / tanV - depth);
  }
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
  const glm::vec3 centre = shown_.center();
  cam->transform()->SetPositionAndRotation(centre - forward * distance, view);

  if (variants_.empty()) {
    if (SceneObject* configure = scene.Find("Canvas/MainScreen/Configure")) configure->SetActive(false);
    Log::Info("The model has no material variants: nothing to configure, the menu is hidden");
  }
  return true;
}

}  // namespace showroom
