/*
 * Rebuilds the list of offered options on each step, finds the active one in it and activates its
 * neighbour through the provider.
 */
#include "screen/OptionStepper.h"

#include <vector>

#include "app/AppController.h"
#include "config/BasicCarPreset.h"
#include "config/ICarInfoProvider.h"
#include "config/PresetGroups.h"

namespace showroom {

ICarInfoProvider* OptionStepper::Provider() const {
  if (provider_) return provider_;
  return AppController::instance.Get();
}

void OptionStepper::Step(int direction) {
  ICarInfoProvider* cip = Provider();
  if (!cip || direction == 0) return;
  std::vector<BasicCarPreset*> offered;
  for (BasicCarPreset* p : cip->GetCarPartsPreset(groupId))
    if (p && p->IsPartAvailableInRegion(cip->GetRegion())) offered.push_back(p);
  if (offered.empty()) return;
  const int n = static_cast<int>(offered.size());
  // Stays -1 also when the active option is not offered in this region.
  int current = -1;
  for (int i = 0; i < n; ++i)
    if (cip->IsPresetActive(offered[i])) current = i;
  // The added n keeps the index from going negative: with n = 3, current 0 and direction -1, (-1 %
  // 3 + 3) % 3 gives 2, the last option.
  int next;
  if (current < 0) next = direction > 0 ? 0 : n - 1;
  else next = ((current + direction) % n + n) % n;
  BasicCarPreset* chosen = offered[next];
  cip->ActivatePreset(chosen);
  if (chosen->groupId == PresetGroups::CAR_EXTERIOR_COLOR) {
    if (BasicCarPreset* panel = cip->GetCurrentConfigurationItem(PresetGroups::PANEL_COLOR)) cip->ActivatePreset(panel);
  }
}

}  // namespace showroom
