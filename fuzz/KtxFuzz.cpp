// libFuzzer entry for environment files: bytes through our KTX check, and whatever it accepts
// through Filament's own reader and texture upload (on the no-op backend, which needs no
// display). A file the check lets through must read back with the layout it reported and never
// trip Filament; reads past the input are caught by AddressSanitizer.
// An input starting with 'G' describes a file instead (size, format, faces, levels, key/value
// pairs, level sizes slightly off or not, a byte changed): raw bytes rarely pass the check, and
// the accepted side is the one Filament sees.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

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
struct Format {
    uint32_t type, format, internal, bytesPerPixel;
};
constexpr Format FORMATS[] = {
    {0x1401, 0x1908, 0x8058, 4}, {0x1401, 0x1907, 0x1907, 3}, {0x1401, 0x1903, 0x8229, 1},
    {0x140B, 0x1908, 0x881A, 8}, {0x1406, 0x1907, 0x8815, 12}, {0x8C3A, 0x1907, 0x8C3A, 4},
    {0x1401, 0x8227, 0x822B, 2}, {0x1406, 0x1908, 0x8058, 4},  // the last: type and format disagree
};

void Put(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4);
}

std::vector<uint8_t> Generate(FuzzedDataProvider& in) {
    const Format& f = FORMATS[in.ConsumeIntegralInRange<size_t>(0, std::size(FORMATS) - 1)];
    const bool cube = in.ConsumeBool();
    const uint32_t width = in.ConsumeIntegralInRange<uint32_t>(0, 40);
    const uint32_t height = cube && in.ConsumeBool() ? width : in.ConsumeIntegralInRange<uint32_t>(0, 40);
    const uint32_t faces = cube ? 6 : 1;
    const uint32_t levels = in.ConsumeIntegralInRange<uint32_t>(0, 7);
    std::vector<uint8_t> kv;
    for (int pairs = in.ConsumeIntegralInRange<int>(0, 3); pairs > 0; --pairs) {
        std::string pair;
        switch (in.ConsumeIntegralInRange<int>(0, 2)) {
            case 0: {
                pair = std::string("sh") + '\0';
                for (int i = in.ConsumeIntegralInRange<int>(20, 30); i > 0; --i) {
                    pair += std::to_string(in.ConsumeFloatingPoint<float>()) + " ";
                }
                break;
            }
            case 1: pair = std::string("KTXorientation") + '\0' + in.ConsumeRandomLengthString(16); break;
            default: pair = in.ConsumeRandomLengthString(24); break;
        }
        Put(kv, uint32_t(pair.size()) + in.ConsumeIntegralInRange<uint32_t>(0, 1) * in.ConsumeIntegral<uint8_t>());
        kv.insert(kv.end(), pair.begin(), pair.end());
        kv.resize((kv.size() + 3) & ~std::size_t(3), 0);
    }
    std::vector<uint8_t> out = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
    for (uint32_t v : {0x04030201u, f.type, 1u, f.format, f.internal, f.format, width, height, 0u, 0u, faces, levels,
                       uint32_t(kv.size())}) {
        Put(out, v);
    }
    out.insert(out.end(), kv.begin(), kv.end());
    for (uint32_t level = 0; level < std::max(1u, levels); ++level) {
        uint32_t w = std::max(1u, width >> level), h = std::max(1u, height >> level);
        uint32_t imageSize = ((w * f.bytesPerPixel + 3) & ~3u) * h;
        if (in.ConsumeIntegralInRange<int>(0, 15) == 0) imageSize += in.ConsumeIntegralInRange<int32_t>(-8, 8);
        Put(out, imageSize);
        out.insert(out.end(), std::size_t(imageSize % 65536) * faces, uint8_t(level));
    }
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0 && !out.empty()) {
        out[in.ConsumeIntegralInRange<size_t>(0, out.size() - 1)] ^= in.ConsumeIntegralInRange<uint8_t>(1, 255);
    }
    if (in.ConsumeIntegralInRange<int>(0, 15) == 0) out.resize(in.ConsumeIntegralInRange<size_t>(0, out.size() + 8));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize) {
    std::unique_ptr<uint8_t[]> generated;
    const uint8_t* data = input;
    size_t size = inputSize;
    if (inputSize > 0 && input[0] == 'G') {
        FuzzedDataProvider provider(input + 1, inputSize - 1);
        std::vector<uint8_t> file = Generate(provider);
        // An allocation of exactly its size, so reads past the end are caught as for raw input.
        size = file.size();
        generated = std::make_unique<uint8_t[]>(size);
        std::memcpy(generated.get(), file.data(), size);
        data = generated.get();
    }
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
