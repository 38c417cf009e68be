#pragma once

namespace showroom {

class AssetStore;

// Asset kinds of the UI: ".ttf" fonts.
void RegisterUiLoaders(AssetStore& store);

}  // namespace showroom
