#pragma once

namespace showroom {

class AssetStore;

// Registers Animator and AnimatorController, and the `.controller.json` loader on the engine's
// asset store. Idempotent; registers the render types it builds on first.
void RegisterAnimTypes();
// The controller file loader on another store (tests, tools).
void RegisterAnimLoaders(AssetStore& store);

}  // namespace showroom
