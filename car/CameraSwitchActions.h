#pragma once

#include "car/CarMovingPartsInfoProvider.h"
#include "engine/core/Component.h"

namespace showroom {

// Door and roof actions for camera views: each fires the part's collider event, exactly as a tap
// on the part would, and only when the part is not already in the wanted state. The car is loaded
// and replaced at run time, so its provider is looked up again whenever the stored one is gone.
class CameraSwitchActions : public Component {
 public:
  void Awake() override;

  void OpenTheDoors();
  void CloseTheDoors();
  void OpenTheRoof();
  void CloseTheRoof();

  bool TryToLocateInfoProviderIfNeeded();
  CarMovingPartsInfoProvider* Provider() const { return carMovingPartsInfoProvider.Get(); }

 private:
  Ref<CarMovingPartsInfoProvider> carMovingPartsInfoProvider;
};

}  // namespace showroom
