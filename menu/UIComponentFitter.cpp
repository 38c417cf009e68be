#include "menu/UIComponentFitter.h"

#include "app/AppController.h"
#include "app/ObjectPooler.h"
#include "config/BasicCarPreset.h"
#include "config/ICarInfoProvider.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "menu/ButtonGroupItem.h"
#include "menu/OptionDependencyMark.h"

namespace showroom {

void UIComponentFitter::OnCreated() {
  // A provider handed in before creation (a test double, a scene's own) is kept.
  if (!carInfoProvider && AppController::instance) carInfoProvider = AppController::instance.Get();
}

void UIComponentFitter::OnEnable() {
  StopCoroutine(fill_);
  fill_ = StartCoroutine(OnEnableCoroutine(carInfoProvider));
}

Routine UIComponentFitter::OnEnableCoroutine(ICarInfoProvider* cip) {
  if (!componentsRoot || !cip) co_return;
  for (int i = 0; i < componentsRoot->childCount(); ++i) componentsRoot->GetChild(i)->gameObject()->SetActive(false);

  while (!cip->GetCurrentConfigurationItem(groupId)) co_await WaitFrame();

  ObjectPooler* pool = ObjectPooler::instance.Get();
  if (!pool || !componentPrefab) co_return;
  for (BasicCarPreset* preset : cip->GetCarPartsPreset(groupId)) {
    if (!preset || !preset->IsPartAvailableInRegion(cip->GetRegion())) continue;
    SceneObject* entry = pool->GetPooledObject(componentPrefab->Root());
    if (!entry || !componentsRoot) continue;
    entry->transform()->SetParent(componentsRoot.Get(), false);
    entry->transform()->SetAsLastSibling();
    if (auto* image = entry->GetComponent<Image>()) image->sprite = preset->partSprite;
    auto* item = entry->GetComponent<ButtonGroupItem>();
    if (item) item->RemoveAllListeners();
    entry->SetActive(true);
    // Dependencies are not enforced here, only shown; a reused entry drops its old mark.
    auto* mark = entry->GetComponent<OptionDependencyMark>();
    if (!mark && !preset->partDependencies.empty()) mark = entry->AddComponent<OptionDependencyMark>();
    if (mark) mark->showNote = dependencyNotes;
    if (mark)
      mark->SetPreset(preset, [self = Ref<UIComponentFitter>(this)]() -> ICarInfoProvider* {
        UIComponentFitter* fitter = self.Get();
        return fitter ? fitter->carInfoProvider : nullptr;
      });
    if (item) {
      // Marked before the click callback is added, so marking does not apply the preset again.
      if (cip->IsPresetActive(preset)) item->Activate();
      else item->Deactivate();
      item->SetActivateEvent(Action<>([this, cip, preset] { OnEntryClicked(cip, preset); }));
    }
  }
}

void UIComponentFitter::OnEntryClicked(ICarInfoProvider* cip, BasicCarPreset* preset) {
  if (carInfoProvider) carInfoProvider->ActivatePreset(preset);
  // A panel colour may depend on the exterior colour: apply the current one again to match.
  if (preset->groupId == EXTERIOR_COLOR_GROUP && cip) {
    if (BasicCarPreset* panel = cip->GetCurrentConfigurationItem(PANEL_COLOR_GROUP)) cip->ActivatePreset(panel);
  }
}

}  // namespace showroom
