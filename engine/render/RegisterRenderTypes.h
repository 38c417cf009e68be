#pragma once

namespace showroom {

// Registers the render model's components, assets and records with the type registry (after
// the core types), and its file kinds with AssetStore::Get(). Idempotent.
void RegisterRenderTypes();

}  // namespace showroom
