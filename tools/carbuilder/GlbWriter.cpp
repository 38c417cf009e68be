/*
 * Serialises a CarModel into the bytes of a binary glTF file. Write first turns each mesh-owning
 * node into a mesh, while BufferBuilder gathers the vertex and index data and the accessors and
 * views describing it. Nodes and materials follow, then the JSON is dumped, padded and framed with
 * the binary data. Indices tie the parts together, so nodes and materials must keep their model
 * order.
 */
#include "GlbWriter.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <stdexcept>
#include <string>

namespace showroom {

namespace {

// AppendU32 emits the low byte first, so this value lands in the file as 67 6C 54 46, the letters
// g, l, T, F.
constexpr uint32_t GLB_MAGIC = 0x46546C67;  // "glTF"
constexpr uint32_t CHUNK_JSON = 0x4E4F534A;
constexpr uint32_t CHUNK_BIN = 0x004E4942;
constexpr int FLOAT = 5126, UNSIGNED_SHORT = 5123, UNSIGNED_INT = 5125;
constexpr int ARRAY_BUFFER = 34962, ELEMENT_ARRAY_BUFFER = 34963;

// Grows one shared binary buffer along with the JSON that describes it. Each Add call appends one
// view and one accessor and returns the accessor's index, which stays valid because entries are
// only ever appended.
class BufferBuilder {
public:
    nlohmann::json accessors = nlohmann::json::array();
    nlohmann::json views = nlohmann::json::array();
    std::vector<uint8_t> data;

    template <typename Vec>
    int AddVectors(const std::vector<Vec>& values, const char* type, bool bounds) {
        constexpr int components = Vec::length();
        std::vector<float> flat;
        // The bounds start inverted so that the first value replaces both; x values of -1 and 2
        // end as min -1 and max 2.
        std::vector<float> lo(components, 1e30f), hi(components, -1e30f);
        for (const auto& v : values)
            for (int c = 0; c < components; ++c) {
                flat.push_back(v[c]);
                lo[c] = std::min(lo[c], v[c]);
                hi[c] = std::max(hi[c], v[c]);
            }
        int view = AddView(flat.data(), flat.size() * sizeof(float), ARRAY_BUFFER);
        nlohmann::json accessor = {{"bufferView", view}, {"componentType", FLOAT},
                                   {"count", values.size()}, {"type", type}};
        if (bounds) {
            accessor["min"] = lo;
            accessor["max"] = hi;
        }
        accessors.push_back(accessor);
        return static_cast<int>(accessors.size()) - 1;
    }

    int AddIndices(const std::vector<uint32_t>& indices, size_t vertexCount) {
        int view;
        int componentType;
        // With at most 65535 vertices the highest index is 65534, so it fits 16 bits and avoids
        // 65535, which glTF reserves as the primitive restart value. One vertex more switches to
        // 32 bits.
        if (vertexCount <= 0xFFFF) {
            std::vector<uint16_t> shorts(indices.begin(), indices.end());
            view = AddView(shorts.data(), shorts.size() * sizeof(uint16_t), ELEMENT_ARRAY_BUFFER);
            componentType = UNSIGNED_SHORT;
        } else {
            view = AddView(indices.data(), indices.size() * sizeof(uint32_t), ELEMENT_ARRAY_BUFFER);
            componentType = UNSIGNED_INT;
        }
        accessors.push_back({{"bufferView", view}, {"componentType", componentType},
                             {"count", indices.size()}, {"type", "SCALAR"}});
        return static_cast<int>(accessors.size()) - 1;
    }

private:
    // Pads the buffer to a multiple of 4 after each view, so the next one starts aligned as float
    // and 32-bit data need. Three 16-bit indices take 6 bytes, and the following view begins at
    // offset 8.
    int AddView(const void* bytes, size_t length, int target) {
        size_t offset = data.size();
        data.resize(offset + length);
        if (length > 0) std::memcpy(data.data() + offset, bytes, length);
        while (data.size() % 4 != 0) data.push_back(0);
        // The recorded length leaves out the padding: 6 in that case, not 8.
        views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}, {"target", target}});
        return static_cast<int>(views.size()) - 1;
    }
};

// Shifting fixes the byte order as little-endian whatever the host uses, as GLB requires; 2
// becomes 02 00 00 00.
void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// Returns the complete file image and touches no disk. Throws std::logic_error when a primitive
// names a material that the model lacks.
std::vector<uint8_t> GlbWriter::Write(const CarModel& model) {
    BufferBuilder buffer;
    nlohmann::json meshes = nlohmann::json::array();
    // Maps a node index to its mesh index. The two differ because nodes that share a mesh or have
    // no primitives add none; such entries stay -1.
    std::vector<int> meshOfNode(model.nodes.size(), -1);

    for (size_t n = 0; n < model.nodes.size(); ++n) {
        const CarNode& node = model.nodes[n];
        if (node.meshOf >= 0 || node.primitives.empty()) continue;
        nlohmann::json primitives = nlohmann::json::array();
        for (const auto& p : node.primitives) {
            int material = model.FindMaterial(p.material);
            if (material < 0) throw std::logic_error("primitive of " + node.name + " uses unknown material " + p.material);
            // Braced lists evaluate left to right, so accessor numbers are repeatable: the first
            // primitive gets 0 to 3 here and 4 for its indices. Bounds are required by glTF for
            // POSITION; for TEXCOORD_1 they are extra information.
            nlohmann::json attributes = {
                {"POSITION", buffer.AddVectors(p.positions, "VEC3", true)},
                {"NORMAL", buffer.AddVectors(p.normals, "VEC3", false)},
                {"TEXCOORD_0", buffer.AddVectors(p.uv0, "VEC2", false)},
                {"TEXCOORD_1", buffer.AddVectors(p.uv1, "VEC2", true)},
            };
            primitives.push_back({{"attributes", attributes},
                                  {"indices", buffer.AddIndices(p.indices, p.positions.size())},
                                  {"material", material},
                                  {"mode", 4}});
        }
        meshes.push_back({{"name", node.name}, {"primitives", primitives}});
        meshOfNode[n] = static_cast<int>(meshes.size()) - 1;
    }

    nlohmann::json nodes = nlohmann::json::array();
    // Runs after the mesh loop because it needs the finished meshOfNode table. Every node is
    // written, even one without a mesh, so that the child indices and the scene's root index 0
    // still match the model.
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        const CarNode& node = model.nodes[n];
        nlohmann::json j = {{"name", node.name}};
        if (node.translation != glm::vec3(0.0f))
            j["translation"] = {node.translation.x, node.translation.y, node.translation.z};
        // glTF's order is x, y, z, w, with w last. An identity rotation is left out because it is
        // the default, as is a zero translation.
        if (node.rotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
            j["rotation"] = {node.rotation.x, node.rotation.y, node.rotation.z, node.rotation.w};
        if (!node.children.empty()) j["children"] = node.children;
        // Sharing is followed for one level only, so meshOf must name a node that owns primitives
        // itself; pointing at another sharing node would find -1 and write no mesh.
        int mesh = meshOfNode[node.meshOf >= 0 ? node.meshOf : n];
        if (mesh >= 0) j["mesh"] = mesh;
        nodes.push_back(j);
    }

    nlohmann::json materials = nlohmann::json::array();
    // Written in model order because primitives store the index that FindMaterial returned.
    for (const auto& m : model.materials) {
        nlohmann::json j = {{"name", m.name},
                            {"pbrMetallicRoughness",
                             {{"baseColorFactor", {m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a}},
                              {"metallicFactor", m.metallic},
                              {"roughnessFactor", m.roughness}}}};
        // These keys are written only when they differ from the glTF defaults of opaque,
        // single-sided and black emission.
        if (m.blend) j["alphaMode"] = "BLEND";
        if (m.doubleSided) j["doubleSided"] = true;
        if (m.emissive != glm::vec3(0.0f)) j["emissiveFactor"] = {m.emissive.r, m.emissive.g, m.emissive.b};
        materials.push_back(j);
    }

    nlohmann::json gltf = {
        {"asset", {{"version", "2.0"}, {"generator", "showroom carbuilder"}}},
        {"scene", 0},
        {"scenes", nlohmann::json::array({{{"name", "TestCar"}, {"nodes", nlohmann::json::array({0})}}})},
        {"nodes", nodes},
        {"meshes", meshes},
        {"materials", materials},
        {"accessors", buffer.accessors},
        {"bufferViews", buffer.views},
        {"buffers", nlohmann::json::array({{{"byteLength", buffer.data.size()}}})},
    };

    // The JSON chunk must end on a 4-byte boundary and is padded with spaces, which parsers
    // ignore. The padding has to come before the sizes below are taken.
    std::string json = gltf.dump();
    while (json.size() % 4 != 0) json.push_back(' ');

    std::vector<uint8_t> out;
    // Counts the 12-byte header and both 8-byte chunk headers: 100 bytes of JSON and 40 of data
    // give 168. The binary data is already a multiple of 4 because AddView pads it.
    uint32_t total = 12 + 8 + static_cast<uint32_t>(json.size()) + 8 + static_cast<uint32_t>(buffer.data.size());
    AppendU32(out, GLB_MAGIC);
    AppendU32(out, 2);
    AppendU32(out, total);
    AppendU32(out, static_cast<uint32_t>(json.size()));
    AppendU32(out, CHUNK_JSON);
    out.insert(out.end(), json.begin(), json.end());
    AppendU32(out, static_cast<uint32_t>(buffer.data.size()));
    AppendU32(out, CHUNK_BIN);
    out.insert(out.end(), buffer.data.begin(), buffer.data.end());
    return out;
}

}  // namespace showroom
