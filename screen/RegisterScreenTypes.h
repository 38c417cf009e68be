#pragma once

namespace showroom {

// The screen elements' components (region texts and marks, mode-dependent elements, gestures,
// lifetimes), for scene files. Idempotent; part of RegisterSystemTypes.
void RegisterScreenTypes();

}  // namespace showroom
