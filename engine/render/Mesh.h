#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"
#include "engine/render/SubMesh.h"

namespace showroom {

// Triangle mesh in our frame (left-handed, z forward), counter-clockwise front faces. Optional
// streams are empty or have one entry per position. Sub-mesh i is drawn with material slot i.
class Mesh : public Asset {
public:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> tangents;  // w: bitangent sign
    std::vector<glm::vec2> uv0;
    std::vector<glm::vec2> uv1;       // baked-light UVs
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;   // one over all indices when empty
    // The asset this one belongs to (the model it was imported with), kept alive through it:
    // whatever reaches this asset reaches its owner.
    Ref<Asset> owner;

    size_t SubMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // True when every index and stream length is consistent.
    bool IsValid(std::string* why = nullptr) const;

    // Call after editing the streams so backends upload the mesh again.
    void MarkChanged() { ++version_; }
    uint64_t Version() const { return version_; }
    std::string KindName() const override { return "Mesh"; }
    // Data files carry no vertices (meshes come from model files).
    std::string CheckFields(std::string& field) const override;

    // Process-wide primitives: a 1x1 plane on y = 0 facing up, a unit cube centred on the origin.
    static Mesh* Plane();
    static Mesh* Cube();

private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace showroom
