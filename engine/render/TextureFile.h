#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace showroom {

// Reads a PNG or JPEG file into a texture named after the file's stem; null with an error
// naming the file when it cannot be read or decoded.
std::shared_ptr<Texture> LoadTextureFile(const std::string& path, std::string& error);

}  // namespace showroom
