#pragma once

namespace showroom {

// The mode-dependent screen elements (UISetActiveForAR, UIARVRToggle, UIScreenspaceCameraFix).
// Idempotent; part of RegisterScreenTypes.
void RegisterModeTypes();

}  // namespace showroom
