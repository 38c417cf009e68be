/*
 * Keeps a texture's size, its RGBA bytes and its version in step. SetPixels validates before it
 * writes, and the constructor relies on it, falling back to an empty 0 x 0 texture when the data
 * does not fit.
 */
#include "engine/render/Texture.h"

namespace showroom {

Texture::Texture(int w, int h, std::vector<uint8_t> rgba) {
    if (!SetPixels(w, h, std::move(rgba))) width = height = 0;
}

bool Texture::SetPixels(int w, int h, std::vector<uint8_t> rgba) {
    // The casts come before the multiplication, so large sizes do not overflow int; a 2 x 2 image
    // needs exactly 16 bytes.
    if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) return false;
    width = w;
    height = h;
    pixels = std::move(rgba);
    // Renderer caches compare this number to notice new pixels.
    ++version_;
    return true;
}

std::string Texture::CheckFields(std::string& field) const {
    if (width > 0 && height > 0 && pixels.size() == size_t(width) * size_t(height) * 4) return {};
    if (width != 0 || height != 0) field = "/width";
    return "expected pixel data for a " + std::to_string(width) + " x " + std::to_string(height) + " texture, got " +
           (pixels.empty() ? std::string("none") : std::to_string(pixels.size()) + " bytes") +
           " (textures come from .png and .jpg files)";
}

Texture* Texture::White() {
    static Texture* white = [] {
        // Never deleted, so it stays usable during static destruction.
        auto* t = new Texture(2, 2, std::vector<uint8_t>(16, 255));
        t->name = "White";
        return t;
    }();
    return white;
}

}  // namespace showroom
