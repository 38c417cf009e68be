#pragma once

namespace showroom {

// The menu's level builder and its navigation chrome (back control, icon swap, panel
// animation), for scene files. Idempotent; called by RegisterMenuTypes.
void RegisterMenuLevelTypes();

}  // namespace showroom
