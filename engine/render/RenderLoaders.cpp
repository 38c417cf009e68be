/*
 * Supplies the asset store with two-stage loaders for models and images. The parse stage turns
 * file bytes into an intermediate, a GltfDocument or DecodedImage, and reports bad data by
 * throwing LoadError; the create stage receives that result as a type-erased pointer and builds
 * the asset from it. Both stages of a loader must agree on the intermediate type, since the cast
 * back is static.
 */
#include "engine/render/RenderLoaders.h"

#include <filesystem>
#include <span>

#include "engine/io/AssetStore.h"
#include "engine/io/LoadError.h"
#include "engine/render/ModelImporter.h"
#include "engine/render/Texture.h"
#include "engine/render/gltf/ConvertToLeftHanded.h"
#include "engine/render/gltf/GltfImageDecoder.h"
#include "engine/render/gltf/GltfReader.h"

namespace showroom {

namespace {

// 8192 x 8192 is 67,108,864 pixels, which take 256 MiB once decoded to four bytes each.
constexpr uint64_t MAX_TEXTURE_PIXELS = 8192ull * 8192ull;

// Views the source's bytes without copying them, so the span must not outlive the source.
std::span<const uint8_t> Bytes(const AssetSource& s) {
    return {reinterpret_cast<const uint8_t*>(s.bytes.data()), s.bytes.size()};
}

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

AssetLoader ModelLoader() {
    AssetLoader l;
    l.parse = [](const AssetSource& s) -> std::shared_ptr<void> {
        auto doc = std::make_shared<GltfDocument>();
        std::string error;
        // External buffers and images resolve next to the file, confined to its directory.
        if (!GltfReader::ReadFromMemory(Bytes(s), s.file.parent_path(), *doc, error, s.path)) throw LoadError(s.path, error);
        ConvertToLeftHanded(*doc);
        return doc;
    };
    l.create = [](const AssetSource& s, std::shared_ptr<void> parsed, AssetStore&) -> std::shared_ptr<Asset> {
        auto* doc = static_cast<GltfDocument*>(parsed.get());
        // Moves the document out, so one parse result can feed only one create call. A path of
        // "models/chair.glb" passes the name "chair".
        auto model = ModelImporter::FromDocument(std::move(*doc), std::filesystem::path(s.path).stem().string());
        model->path = s.path;
        return model;
    };
    return l;
}

AssetLoader TextureLoader() {
    AssetLoader l;
    l.parse = [](const AssetSource& s) -> std::shared_ptr<void> {
        auto img = std::make_shared<DecodedImage>();
        std::string error;
        if (!DecodeImageRgba8(Bytes(s), MAX_TEXTURE_PIXELS, img->width, img->height, img->rgba, error))
            throw LoadError(s.path, error);
        return img;
    };
    l.create = [](const AssetSource& s, std::shared_ptr<void> parsed, AssetStore&) -> std::shared_ptr<Asset> {
        auto* img = static_cast<DecodedImage*>(parsed.get());
        auto t = std::make_shared<Texture>(img->width, img->height, std::move(img->rgba));
        t->name = std::filesystem::path(s.path).stem().string();
        t->path = s.path;
        return t;
    };
    return l;
}

}  // namespace

void RegisterRenderLoaders(AssetStore& store) {
    for (const char* ext : {".glb", ".gltf"}) store.RegisterLoader(ext, ModelLoader());
    for (const char* ext : {".png", ".jpg", ".jpeg"}) store.RegisterLoader(ext, TextureLoader());
}

}  // namespace showroom
