#pragma once

namespace showroom {

class AssetStore;

// Adds the render layer's file kinds to a store: ".glb" and ".gltf" models (ModelAsset),
// ".png", ".jpg" and ".jpeg" textures. Files are read and decoded on the store's worker; objects
// are made on the main thread. RegisterRenderTypes does this for AssetStore::Get().
void RegisterRenderLoaders(AssetStore& store);

}  // namespace showroom
