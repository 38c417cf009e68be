#pragma once

namespace showroom {

// Presets, the car's configuration records and components, baked light and doors, and the car
// model binding. Idempotent; part of RegisterSystemTypes.
void RegisterConfigTypes();

}  // namespace showroom
