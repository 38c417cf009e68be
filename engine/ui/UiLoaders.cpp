#include "UiLoaders.h"

#include "engine/io/AssetStore.h"
#include "engine/io/LoadError.h"
#include "engine/ui/Font.h"

namespace showroom {

void RegisterUiLoaders(AssetStore& store) {
  AssetLoader l;
  // The font is checked on the worker; rasterising happens later, on first use of a size.
  l.parse = [](const AssetSource& s) -> std::shared_ptr<void> {
    std::string error;
    if (!Font::Validate(s.bytes, error)) throw LoadError(s.path, error);
    return std::make_shared<std::string>(s.bytes);
  };
  l.create = [](const AssetSource& s, std::shared_ptr<void> parsed, AssetStore&) -> std::shared_ptr<Asset> {
    std::string error;
    auto font = Font::FromBytes(std::move(*std::static_pointer_cast<std::string>(parsed)), error);
    if (!font) throw LoadError(s.path, error);
    font->path = s.path;
    return font;
  };
  store.RegisterLoader(".ttf", l);
}

}  // namespace showroom
