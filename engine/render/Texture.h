#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

namespace showroom {

// RGBA8 image, rows top-down as image files store them (UV (0,0) samples the first row).
class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height, std::vector<uint8_t> rgba);
    Texture(const Texture& o) = default;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    // Colour maps are sRGB; data maps (normals, masks, light factors) are linear.
    bool srgb = true;
    // The asset this one belongs to (the model it was imported with), kept alive through it:
    // whatever reaches this asset reaches its owner.
    Ref<Asset> owner;

    // Replaces the pixels; false (nothing changed) when the size does not match the data.
    bool SetPixels(int w, int h, std::vector<uint8_t> rgba);
    uint64_t Version() const { return version_; }
    std::string KindName() const override { return "Texture"; }
    // The size must be that of the pixels; data files carry none (pixels come from image files).
    std::string CheckFields(std::string& field) const override;

    // A shared 2x2 white texture that lives for the whole process.
    static Texture* White();

private:
    uint64_t version_ = 1;
};

}  // namespace showroom
