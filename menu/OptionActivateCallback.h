#pragma once
#include "engine/core/Action.h"

namespace showroom {

class BasicCarPreset;

// What choosing a menu option does: the preset is applied through the app controller, and a
// new exterior colour re-applies the active panel preset, whose materials follow the colour.
// Nothing happens without an app controller or once the preset is gone.
void ApplyMenuOption(BasicCarPreset* bcp);

// ApplyMenuOption for one preset, as the activate callback of its option button.
Action<> OptionActivateCallback(BasicCarPreset* bcp);

}  // namespace showroom
