#pragma once

namespace showroom {

// Registers the lights, the door and roof actions and their helpers for scene files.
void RegisterMovingPartTypes();

}  // namespace showroom
