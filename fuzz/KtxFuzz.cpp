// libFuzzer entry for environment files: arbitrary bytes through our KTX check, and whatever it
// accepts through Filament's own reader and texture upload (on the no-op backend, which needs no
// display). A file the check lets through must read back with the layout it reported and never
// trip Filament; reads past the input are caught by AddressSanitizer.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <filament/Engine.h>
#include <filament/IndirectLight.h>
#include <filament/Skybox.h>
#include <filament/Texture.h>
#include <image/KtxBundle.h>
#include <image/KtxUtility.h>
#include <math/vec3.h>

#include "engine/render/filament/KtxValidator.h"

using namespace showroom;

namespace {
filament::Engine* NoopEngine() {
    static filament::Engine* engine = filament::Engine::create(filament::Engine::Backend::NOOP);
    if (!engine) std::abort();
    return engine;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KtxLayout layout;
    std::string error;
    if (!KtxValidator::Validate(data, size, layout, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    image::KtxBundle bundle(data, static_cast<uint32_t>(size));
    if (bundle.getNumMipLevels() != layout.levels || bundle.isCubemap() != (layout.faces == 6) ||
        bundle.getInfo().pixelWidth != layout.width || bundle.getInfo().pixelHeight != layout.height) {
        std::abort();
    }
    for (uint32_t level = 0; level < layout.levels; ++level) {
        for (uint32_t face = 0; face < layout.faces; ++face) {
            uint8_t* blob = nullptr;
            uint32_t blobSize = 0;
            if (!bundle.getBlob({level, 0, face}, &blob, &blobSize)) std::abort();
            uint64_t w = std::max<uint32_t>(1, layout.width >> level), h = std::max<uint32_t>(1, layout.height >> level);
            if (blobSize < w * h * layout.bytesPerPixel) std::abort();
        }
    }
    filament::math::float3 sh[9];
    if (bundle.getSphericalHarmonics(sh) != layout.hasSphericalHarmonics) std::abort();

    filament::Engine* engine = NoopEngine();
    filament::Texture* texture = image::ktx::createTexture(engine, bundle, false, nullptr, nullptr);
    if (!texture) std::abort();
    if (layout.faces == 6) {
        filament::IndirectLight::Builder ibl;
        ibl.reflections(texture).intensity(30000.0f);
        if (layout.hasSphericalHarmonics) ibl.irradiance(3, sh);
        filament::IndirectLight* light = ibl.build(*engine);
        filament::Skybox* sky = filament::Skybox::Builder().environment(texture).build(*engine);
        engine->destroy(light);
        engine->destroy(sky);
    }
    engine->destroy(texture);
    engine->flushAndWait();  // the uploads read the bundle, which goes out of scope here
    return 0;
}
