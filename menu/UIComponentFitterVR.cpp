/*
 * Fills an option panel for a car found in the scene, then places the panel, sets its tooltip
 * picture and tidies its list. SetGroupId and SetPosition only prepare values; enabling the panel
 * starts the routine that uses them, so they are best set first. The routine waits for the fill to
 * finish before the other steps, because those work on the finished entries. The panel owns its
 * car provider, which refers back to the panel to search its scene.
 */
#include "menu/UIComponentFitterVR.h"

#include "app/ObjectPooler.h"
#include "config/CarInfoProvider.h"
#include "config/CarObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/InfiniteScroll.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menu/ScrollSnapSimple.h"

namespace showroom {

namespace {

// The car found in the scene, found again once it is gone: a mode switch replaces the car, and a
// panel that kept the old one would wait for it for ever and apply its clicks to nothing.
class SceneCarProvider : public CarInfoProvider {
 public:
  SceneCarProvider(CarObject* car, const Component& owner) : CarInfoProvider(car), owner_(owner) {}

  BasicCarPreset* GetCurrentConfigurationItem(const std::string& s) const override {
    Rebind();
    return CarInfoProvider::GetCurrentConfigurationItem(s);
  }
  std::vector<BasicCarPreset*> GetCarPartsPreset(const std::string& s) const override {
    Rebind();
    return CarInfoProvider::GetCarPartsPreset(s);
  }
  bool IsPresetActive(const BasicCarPreset* b) const override {
    Rebind();
    return CarInfoProvider::IsPresetActive(b);
  }
  void ActivatePreset(BasicCarPreset* b) override {
    Rebind();
    CarInfoProvider::ActivatePreset(b);
  }

 private:
  // Runs before each forwarded call above. If no car is found the pointer stays empty and the next
  // call searches again. The cast is needed because the queries are const while finding a car
  // changes the provider.
  void Rebind() const {
    if (currentCar) return;
    Scene* s = owner_.scene();
    if (CarObject* car = s ? s->FindObjectOfType<CarObject>() : nullptr)
      const_cast<SceneCarProvider*>(this)->currentCar = car;
  }
  const Component& owner_;  // the panel, which owns this provider
};

}  // namespace

UIComponentFitterVR::UIComponentFitterVR() = default;
UIComponentFitterVR::~UIComponentFitterVR() = default;

UIComponentFitterVR::UIComponentFitterVR(const UIComponentFitterVR& o)
    : UIComponentFitter(o), toolTipImage(o.toolTipImage), sprites(o.sprites), desiredPosition(o.desiredPosition) {}

// Replaces the base step without calling it, so the application controller is not used and a
// provider set earlier is overwritten. The car may still be absent here, as the provider searches
// again on use.
void UIComponentFitterVR::OnCreated() {
  Scene* s = scene();
  CarObject* car = s ? s->FindObjectOfType<CarObject>() : nullptr;
  ownProvider_ = std::make_unique<SceneCarProvider>(car, *this);
  carInfoProvider = ownProvider_.get();
}

void UIComponentFitterVR::SetGroupId(const std::string& newGroupId) {
  Transform* t = transform();
  // The button is the third child, so at least three are needed. It is clicked while groupId still
  // holds the old group.
  if (t && t->childCount() > 2) {
    if (auto* button = t->GetChild(2)->gameObject()->GetComponent<Button>()) button->onClick.Invoke();
  }
  groupId = newGroupId;
}

void UIComponentFitterVR::SetPosition(Transform* p) {
  if (p) desiredPosition = p->position();
}

void UIComponentFitterVR::SetPosition() {
  Camera* cam = scene() ? Camera::MainOf(*scene()) : Camera::main();
  if (!cam) return;
  Transform* c = cam->transform();
  // The offset comes to (0, -0.15, 0.5) in the camera's own axes: an unrotated camera at (0, 1.6,
  // 0) gives (0, 1.45, 0.5).
  desiredPosition = c->position() + c->rotation() * ((glm::vec3(0.f, 0.f, 1.f) + glm::vec3(0.f, -1.f, 0.f) * 0.3f) * 0.5f);
}

Ref<Sprite> UIComponentFitterVR::GetSpriteByName(const std::string& name) {
  for (const NameSpriteContainer& c : sprites)
    if (c.name == name) return c.sprite;
  // A name without an entry gets a sprite with an empty rect instead of null. The member keeps it
  // alive, and the next miss replaces it.
  emptySprite_ = std::make_shared<Sprite>();
  emptySprite_->texture = Texture::White();
  emptySprite_->rect = glm::vec4(0.f);
  emptySprite_->pivot = glm::vec2(0.f);
  return emptySprite_.get();
}

void UIComponentFitterVR::OnEnable() {
  // The inner fill has its own handle, which the base does not know of; left running, it could add
  // entries alongside the new fill.
  StopCoroutine(baseFill_);
  UIComponentFitter::OnEnable();
}

Routine UIComponentFitterVR::OnEnableCoroutine(ICarInfoProvider* cip) {
  auto* scroll = GetComponent<ScrollRect>();
  RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  if (content) {
    // Switched on before the fill so that the new entries are laid out and the content is sized to
    // them.
    if (auto* group = content->GetComponent<HorizontalLayoutGroup>()) group->SetEnabled(true);
    if (auto* fitter = content->GetComponent<ContentSizeFitter>()) fitter->SetEnabled(true);
  }
  baseFill_ = StartCoroutine(BaseFill(cip));
  co_await baseFill_;

  // Read only after the fill, so a SetPosition call made while it waits still counts.
  transform()->SetPosition(desiredPosition);
  if (toolTipImage) {
    toolTipImage->sprite = GetSpriteByName(groupId);
    toolTipImage->SetNativeSize();
  }
  // The pool lets go of the unused entries before they are destroyed.
  if (ObjectPooler::instance) ObjectPooler::instance->CleanUnusedObjects();
  if (content) {
    // Goes backwards so that destroying a child does not shift the indices still to be visited.
    for (int i = content->childCount(); i-- > 0;) {
      SceneObject* child = content->GetChild(i)->gameObject();
      if (!child->activeInHierarchy()) DestroyImmediate(child);
    }
  }
  // Set up after the clean-up, so both start from the final entries.
  if (auto* snap = GetComponent<ScrollSnapSimple>()) snap->InitFadable();
  if (auto* infinite = GetComponent<InfiniteScroll>()) infinite->Init();
}

}  // namespace showroom
