/*
 * Checks mesh streams for consistency, computes bounds and builds the shared plane and cube. Both
 * primitives are put together by AddQuad, which appends four vertices and two triangles per call.
 * Bounds change only in RecalculateBounds, so it has to follow an edit of the positions.
 */
#include "engine/render/Mesh.h"

namespace showroom {

void Mesh::RecalculateBounds() {
    bounds_ = Bounds();
    for (const glm::vec3& p : positions) bounds_.Encapsulate(p);
}

// Stops at the first problem; why may be null and is left alone on success.
bool Mesh::IsValid(std::string* why) const {
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    const size_t n = positions.size();
    if (n == 0) return fail("no positions");
    if (!normals.empty() && normals.size() != n) return fail("normals do not match positions");
    if (!tangents.empty() && tangents.size() != n) return fail("tangents do not match positions");
    if (!uv0.empty() && uv0.size() != n) return fail("uv0 does not match positions");
    if (!uv1.empty() && uv1.size() != n) return fail("uv1 does not match positions");
    if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
    for (uint32_t i : indices)
        if (i >= n) return fail("index out of range");
    // The sum is taken in 64 bits, so a huge offset plus count cannot wrap round and pass the
    // test.
    for (const SubMesh& s : subMeshes)
        if (uint64_t(s.indexOffset) + s.indexCount > indices.size()) return fail("sub-mesh out of range");
    return true;
}

std::string Mesh::CheckFields(std::string& field) const {
    std::string why;
    if (IsValid(&why)) return {};
    return "expected a mesh with vertices, got one with " + why + " (meshes come from .glb and .gltf files)";
}

namespace {

// u and v are half-extents, so the quad spans 2u by 2v around c. For the plane, cross((0,0,0.5),
// (0.5,0,0)) is (0,0.25,0), which normalises to +y.
void AddQuad(Mesh& m, glm::vec3 c, glm::vec3 u, glm::vec3 v) {
    // Corners c-u-v, c-u+v, c+u+v, c+u-v wound so the front face looks along cross(v, u).
    glm::vec3 n = glm::normalize(glm::cross(v, u));
    uint32_t base = uint32_t(m.positions.size());
    glm::vec3 p[4] = {c - u - v, c - u + v, c + u + v, c + u - v};
    // Texture v runs downwards: the +v edge of the quad gets 0 and the -v edge gets 1.
    glm::vec2 t[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(p[i]);
        m.normals.push_back(n);
        m.uv0.push_back(t[i]);
    }
    for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + i);
}

}  // namespace

Mesh* Mesh::Plane() {
    // The lambda runs once, on the first call; later callers share the same mesh, so an edit to it
    // shows everywhere.
    static Mesh* plane = [] {
        auto* m = new Mesh();
        m->name = "Plane";
        AddQuad(*m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f});
        m->RecalculateBounds();
        return m;
    }();
    return plane;
}

Mesh* Mesh::Cube() {
    static Mesh* cube = [] {
        auto* m = new Mesh();
        m->name = "Cube";
        const float h = 0.5f;
        AddQuad(*m, {0, 0, -h}, {h, 0, 0}, {0, h, 0});   // front (-z), seen from -z
        AddQuad(*m, {0, 0, h}, {-h, 0, 0}, {0, h, 0});   // back
        AddQuad(*m, {h, 0, 0}, {0, 0, h}, {0, h, 0});    // right
        AddQuad(*m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0});  // left
        AddQuad(*m, {0, h, 0}, {h, 0, 0}, {0, 0, h});    // top
        AddQuad(*m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h});  // bottom
        m->RecalculateBounds();
        return m;
    }();
    return cube;
}

}  // namespace showroom
