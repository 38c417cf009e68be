#pragma once
#include <string>

#include "engine/core/Component.h"

namespace showroom {

class BasicCarPreset;
class ICarInfoProvider;

// Steps the car to the next or previous option of one group, among those offered in the stored
// region, in the order the car lists them and wrapping at the ends: what a swipe over an option
// row does. An exterior colour brings the current panel colour along again, as a tap on the row.
class OptionStepper : public Component {
 public:
  std::string groupId = "CAR_EXTERIOR_COLOR";

  // +1 the next option, -1 the previous one; from no active option, the first or the last.
  void Step(int direction);
  void Next() { Step(1); }
  void Previous() { Step(-1); }

  // The application controller's current car unless one is handed in (tests).
  void SetProvider(ICarInfoProvider* p) { provider_ = p; }

 private:
  ICarInfoProvider* Provider() const;
  ICarInfoProvider* provider_ = nullptr;
};

}  // namespace showroom
