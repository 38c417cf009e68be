#include "ConvertToLeftHanded.h"

#include <utility>

namespace showroom {

namespace {

struct Mirror {
    glm::vec3 s;  // diagonal of S
    glm::vec3 q;  // sign applied to the quaternion's x, y, z (the angle reverses)

    explicit Mirror(GltfMirrorAxis axis)
        : s(axis == GltfMirrorAxis::X ? glm::vec3(-1, 1, 1) : glm::vec3(1, 1, -1)), q(-s) {}

    glm::vec3 Point(const glm::vec3& p) const { return p * s; }
    glm::vec4 Tangent(const glm::vec4& t) const { return glm::vec4(glm::vec3(t) * s, -t.w); }
    glm::quat Rotation(const glm::quat& r) const {
        return glm::quat(r.w, r.x * q.x, r.y * q.y, r.z * q.z);
    }
};

void ConvertPrimitive(GltfPrimitive& p, const Mirror& m) {
    for (auto& v : p.positions) v = m.Point(v);
    for (auto& v : p.normals) v = m.Point(v);
    for (auto& v : p.tangents) v = m.Tangent(v);
    // Index order stays: the mirror applies to the viewer too, so the winding seen on screen is
    // unchanged and counter-clockwise fronts stay counter-clockwise.
    // Mirrored bounds: min and max swap on the mirrored axis.
    glm::vec3 a = m.Point(p.boundsMin), b = m.Point(p.boundsMax);
    p.boundsMin = glm::min(a, b);
    p.boundsMax = glm::max(a, b);
}

void ConvertSampler(GltfAnimation::Sampler& sampler, GltfAnimation::Path path, const Mirror& m) {
    auto& out = sampler.output;
    if (path == GltfAnimation::Path::Translation && sampler.componentsPerValue == 3) {
        for (size_t i = 0; i + 2 < out.size(); i += 3) {
            glm::vec3 v = m.Point(glm::vec3(out[i], out[i + 1], out[i + 2]));
            out[i] = v.x, out[i + 1] = v.y, out[i + 2] = v.z;
        }
    } else if (path == GltfAnimation::Path::Rotation && sampler.componentsPerValue == 4) {
        for (size_t i = 0; i + 3 < out.size(); i += 4) {
            out[i] *= m.q.x, out[i + 1] *= m.q.y, out[i + 2] *= m.q.z;
        }
    }
    // Scales and morph weights do not change under a mirror.
}

}  // namespace

void ConvertToLeftHanded(GltfDocument& document, GltfMirrorAxis axis) {
    if (document.leftHanded) return;
    const Mirror m(axis);
    for (auto& node : document.nodes) {
        node.translation = m.Point(node.translation);
        node.rotation = m.Rotation(node.rotation);
    }
    for (auto& mesh : document.meshes)
        for (auto& p : mesh.primitives) ConvertPrimitive(p, m);
    for (auto& anim : document.animations) {
        // The reader guarantees that a sampler drives one kind of path only.
        std::vector<bool> done(anim.samplers.size(), false);
        for (const auto& ch : anim.channels) {
            if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= anim.samplers.size() || done[ch.sampler]) continue;
            done[ch.sampler] = true;
            ConvertSampler(anim.samplers[ch.sampler], ch.path, m);
        }
    }
    document.leftHanded = true;
}

}  // namespace showroom
