/*
 * Brings the car's doors and roof into the state a camera view asks for. Each action first makes
 * sure of the provider, then compares the part's state with the wanted one and invokes a collider
 * event only if they differ. The doors have one event for both directions, so Door::Opened
 * decides; the roof has one event per state, and the active object tells which applies.
 */
#include "car/CameraSwitchActions.h"

#include "engine/core/Scene.h"

namespace showroom {

// The result is ignored: the car may not be loaded yet, and each action tries again.
void CameraSwitchActions::Awake() { TryToLocateInfoProviderIfNeeded(); }

bool CameraSwitchActions::TryToLocateInfoProviderIfNeeded() {
  if (carMovingPartsInfoProvider) return true;
  Scene* scene = gameObject()->scene();
  carMovingPartsInfoProvider = scene ? scene->FindObjectOfType<CarMovingPartsInfoProvider>() : nullptr;
  return bool(carMovingPartsInfoProvider);
}

// Without the doors' Door their state is unknown; firing then could close open doors, so nothing
// is done.
void CameraSwitchActions::OpenTheDoors() {
  if (!TryToLocateInfoProviderIfNeeded()) return;
  auto* p = carMovingPartsInfoProvider.Get();
  if (p->doorsLMController && !p->doorsLMController->Opened() && p->doorsCEvent) p->doorsCEvent->triggerEvent.Invoke();
}

void CameraSwitchActions::CloseTheDoors() {
  if (!TryToLocateInfoProviderIfNeeded()) return;
  auto* p = carMovingPartsInfoProvider.Get();
  // This is the same event that OpenTheDoors fires, so without the Opened test closed doors would
  // get it too.
  if (p->doorsLMController && p->doorsLMController->Opened() && p->doorsCEvent) p->doorsCEvent->triggerEvent.Invoke();
}

void CameraSwitchActions::OpenTheRoof() {
  if (!TryToLocateInfoProviderIfNeeded()) return;
  auto* p = carMovingPartsInfoProvider.Get();
  // activeSelf reads the object's own flag, so an inactive parent does not change the answer.
  if (p->roofCEventClosed && p->roofCEventClosed->gameObject()->activeSelf()) p->roofCEventClosed->triggerEvent.Invoke();
}

void CameraSwitchActions::CloseTheRoof() {
  if (!TryToLocateInfoProviderIfNeeded()) return;
  auto* p = carMovingPartsInfoProvider.Get();
  if (p->roofCEventOpened && p->roofCEventOpened->gameObject()->activeSelf()) p->roofCEventOpened->triggerEvent.Invoke();
}

}  // namespace showroom
