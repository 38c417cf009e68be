/*
 * Loads a binary glTF file into memory and answers questions about it. Load splits the bytes into
 * header fields, a parsed JSON tree and the BIN payload; the other readers resolve accessors and
 * nodes through that tree and copy values out of the payload, so they need a Load that left no
 * error.
 */
#include "GlbFile.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstring>
#include <fstream>
#include <iterator>

namespace showroom {

// Stream buffer iterators copy raw bytes without skipping whitespace. A file that can't be opened
// yields an empty vector, which Load reports as "too short".
std::vector<uint8_t> GlbFile::ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {
// Copies through memcpy because the offset need not be aligned. There is no bounds check, so Load
// tests sizes before it calls this.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
int Components(const std::string& type) {
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    return 4;
}
}  // namespace

GlbFile GlbFile::Load(const std::string& path, std::string& error) {
    GlbFile f;
    f.bytes = ReadBytes(path);
    // 28 bytes is the 12-byte header plus two 8-byte chunk headers, the least that the fixed
    // offsets below can read.
    if (f.bytes.size() < 28) {
        error = "too short";
        return f;
    }
    f.magic = U32(f.bytes, 0);
    f.version = U32(f.bytes, 4);
    f.length = U32(f.bytes, 8);
    uint32_t jsonLength = U32(f.bytes, 12);
    f.jsonType = U32(f.bytes, 16);
    // The extra 8 makes sure the BIN chunk header is also there before it is read.
    if (20 + static_cast<size_t>(jsonLength) + 8 > f.bytes.size()) {
        error = "JSON chunk overruns the file";
        return f;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    f.json = nlohmann::json::parse(f.bytes.begin() + 20, f.bytes.begin() + 20 + jsonLength, nullptr, false);
    if (f.json.is_discarded()) {
        error = "JSON chunk does not parse";
        return f;
    }
    size_t binAt = 20 + jsonLength;
    uint32_t binLength = U32(f.bytes, binAt);
    f.binType = U32(f.bytes, binAt + 4);
    if (binAt + 8 + binLength > f.bytes.size()) {
        error = "BIN chunk overruns the file";
        return f;
    }
    f.bin.assign(f.bytes.begin() + static_cast<long>(binAt + 8), f.bytes.begin() + static_cast<long>(binAt + 8 + binLength));
    return f;
}

std::vector<glm::vec4> GlbFile::ReadFloats(int accessor) const {
    const auto& a = json["accessors"][accessor];
    const auto& view = json["bufferViews"][a["bufferView"].get<int>()];
    int n = Components(a["type"]);
    // Both offsets are optional in glTF and count as 0 when absent; a view at 96 with an accessor
    // at 12 starts at byte 108.
    size_t offset = view.value("byteOffset", 0) + a.value("byteOffset", 0);
    std::vector<glm::vec4> out;
    for (size_t i = 0; i < a["count"].get<size_t>(); ++i) {
        glm::vec4 v(0.0f);
        // Elements are packed without stride: component 1 of VEC3 element 2 lies (2 * 3 + 1) * 4 =
        // 28 bytes past the offset.
        for (int c = 0; c < n; ++c) std::memcpy(&v[c], bin.data() + offset + (i * n + c) * 4, 4);
        out.push_back(v);
    }
    return out;
}

std::vector<uint32_t> GlbFile::ReadIndices(int accessor) const {
    const auto& a = json["accessors"][accessor];
    const auto& view = json["bufferViews"][a["bufferView"].get<int>()];
    size_t offset = view.value("byteOffset", 0) + a.value("byteOffset", 0);
    int type = a["componentType"];
    std::vector<uint32_t> out;
    for (size_t i = 0; i < a["count"].get<size_t>(); ++i) {
        // 5123 is glTF's unsigned short, widened here; other component types are read as 4 bytes.
        if (type == 5123) {
            uint16_t v;
            std::memcpy(&v, bin.data() + offset + i * 2, 2);
            out.push_back(v);
        } else {
            uint32_t v;
            std::memcpy(&v, bin.data() + offset + i * 4, 4);
            out.push_back(v);
        }
    }
    return out;
}

int GlbFile::NodeIndex(const std::string& name) const {
    for (size_t i = 0; i < json["nodes"].size(); ++i)
        if (json["nodes"][i].value("name", "") == name) return static_cast<int>(i);
    return -1;
}

glm::mat4 GlbFile::LocalMatrix(int node) const {
    const auto& n = json["nodes"][node];
    glm::vec3 t(0.0f);
    glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
    if (n.contains("translation")) t = {n["translation"][0], n["translation"][1], n["translation"][2]};
    // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
    if (n.contains("rotation")) r = glm::quat(n["rotation"][3].get<float>(), n["rotation"][0].get<float>(),
                                               n["rotation"][1].get<float>(), n["rotation"][2].get<float>());
    return glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(r);
}

}  // namespace showroom
