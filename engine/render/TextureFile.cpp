/*
 * Turns an image file into a Texture in stages: size check, read, decode, wrap. Each failing stage
 * returns null with an error that starts with the path, and the pixel limit is handed to the
 * decoder.
 */
#include "engine/render/TextureFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/gltf/GltfImageDecoder.h"

namespace showroom {

namespace {
// 8192 x 8192 is 67,108,864 pixels, which at four bytes each makes 256 MiB of decoded data.
constexpr uint64_t MAX_TEXTURE_PIXELS = 8192ull * 8192ull;
constexpr uintmax_t MAX_TEXTURE_FILE_BYTES = 256ull << 20;
}  // namespace

std::shared_ptr<Texture> LoadTextureFile(const std::string& path, std::string& error) {
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": cannot read the file";
        return nullptr;
    }
    // Tested before reading, so an oversized file is not pulled into memory first.
    if (size > MAX_TEXTURE_FILE_BYTES) {
        error = path + ": file too large for a texture";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = path + ": cannot read the file";
        return nullptr;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string why;
    if (!DecodeImageRgba8(bytes, MAX_TEXTURE_PIXELS, w, h, rgba, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(w, h, std::move(rgba));
    texture->name = std::filesystem::path(path).stem().string();
    texture->path = path;
    return texture;
}

}  // namespace showroom
