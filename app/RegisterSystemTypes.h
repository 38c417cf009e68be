#pragma once

namespace showroom {

// Registers the system's components, presets and records with their authorable fields.
// Idempotent; registers the engine layers it builds on first.
void RegisterSystemTypes();

}  // namespace showroom
