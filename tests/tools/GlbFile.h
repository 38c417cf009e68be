#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace showroom {

// A deliberately small GLB reader for checking generated files: header, JSON chunk, BIN
// chunk and tightly packed accessors. Independent of the engine's reader on purpose.
struct GlbFile {
    std::vector<uint8_t> bytes;
    uint32_t magic = 0, version = 0, length = 0;
    uint32_t jsonType = 0, binType = 0;
    nlohmann::json json;
    std::vector<uint8_t> bin;

    // Empty error on success.
    static GlbFile Load(const std::string& path, std::string& error);

    std::vector<glm::vec4> ReadFloats(int accessor) const;  // unused components are 0
    std::vector<uint32_t> ReadIndices(int accessor) const;
    int NodeIndex(const std::string& name) const;
    glm::mat4 LocalMatrix(int node) const;

    static std::vector<uint8_t> ReadBytes(const std::string& path);
};

}  // namespace showroom
