#pragma once

namespace showroom {

// The swipe, lifecycle-list and timer components. Idempotent; part of RegisterScreenTypes.
void RegisterGestureTypes();

}  // namespace showroom
