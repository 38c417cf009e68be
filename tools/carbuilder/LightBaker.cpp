/*
 * Computes two greyscale maps over the car's second UV set: how much of its surroundings a covered
 * texel sees, and how open the narrow cone along its normal is. Bake poses the nodes, gathers the
 * shading triangles in world space into a Bvh, then rasterises the charts in UV space and casts
 * rays from the matching surface points through Scene, which adds the ground. Worker threads share
 * the tree read-only and write separate rows of the maps. They must be joined before Dilate runs,
 * because it reads across rows.
 */
#include "LightBaker.h"

#include "TestCarDesign.h"
#include "UvAtlas.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

namespace showroom {

namespace {

constexpr float PI = 3.14159265358979f;
// Rays start this far off the surface along the normal, so a texel is not shaded by the very
// triangle it lies on.
constexpr float RAY_OFFSET = 0.003f;
constexpr float AMBIENT_FLOOR = 0.12f;  // darkest value, so cavities are not pitch black
constexpr int REFLECTION_LOBE = 12;     // Phong exponent of the reflection mask's lobe
constexpr unsigned MAX_THREADS = 4;     // the build machine is shared

struct Triangle {
    glm::vec3 a, b, c;
};

struct BvhNode {
    glm::vec3 min, max;
    int first = 0;  // leaf: first triangle; inner: index of the left child (right = left + 1)
    int count = 0;  // triangles in a leaf, 0 for inner nodes
};

// Bounding-box tree that answers whether anything blocks a ray, not what is nearest. Nothing
// changes it after construction, so several threads may query it at once.
class Bvh {
public:
    explicit Bvh(std::vector<Triangle> input) : triangles(std::move(input)) {
        order.resize(triangles.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        // Splits leave at least two triangles on either side (five become two and three), so the
        // node count stays below twice the triangle count and this reserve is enough.
        nodes.reserve(triangles.size() * 2);
        nodes.push_back({});
        Build(0, 0, static_cast<int>(order.size()));
        std::vector<Triangle> sorted;
        // Build permutes indices only. Copying the triangles into that order lets a leaf address
        // its own as one contiguous run.
        for (int i : order) sorted.push_back(triangles[i]);
        triangles = std::move(sorted);
    }

    // Walks the tree with an explicit stack and returns at the first hit within maxT. Visiting
    // order does not matter, since the answer is only yes or no.
    bool Occluded(const glm::vec3& origin, const glm::vec3& dir, float maxT) const {
        glm::vec3 inv;
        // Near-zero components are replaced by a tiny positive value, which keeps the slab
        // distances finite for rays parallel to an axis.
        for (int k = 0; k < 3; ++k) inv[k] = 1.0f / (std::abs(dir[k]) > 1e-12f ? dir[k] : 1e-12f);
        std::array<int, 64> stack;
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const BvhNode& node = nodes[stack[--top]];
            glm::vec3 t0 = (node.min - origin) * inv, t1 = (node.max - origin) * inv;
            glm::vec3 tn = glm::min(t0, t1), tf = glm::max(t0, t1);
            // Starting the entry at 0 and capping the exit at maxT rejects boxes behind the origin
            // or beyond the range as well as those the ray misses.
            float enter = std::max(std::max(tn.x, tn.y), std::max(tn.z, 0.0f));
            float exit = std::min(std::min(tf.x, tf.y), std::min(tf.z, maxT));
            if (enter > exit) continue;
            if (node.count == 0) {
                stack[top++] = node.first;
                stack[top++] = node.first + 1;
                continue;
            }
            for (int i = node.first; i < node.first + node.count; ++i)
                if (Hit(triangles[i], origin, dir, maxT)) return true;
        }
        return false;
    }

private:
    // Möller-Trumbore test. Taking the absolute value of the determinant makes triangles block
    // from both sides, so winding does not matter here; a tiny determinant means the ray runs
    // parallel to the plane.
    static bool Hit(const Triangle& t, const glm::vec3& o, const glm::vec3& d, float maxT) {
        glm::vec3 e1 = t.b - t.a, e2 = t.c - t.a;
        glm::vec3 p = glm::cross(d, e2);
        float det = glm::dot(e1, p);
        if (std::abs(det) < 1e-12f) return false;
        float invDet = 1.0f / det;
        glm::vec3 s = o - t.a;
        float u = glm::dot(s, p) * invDet;
        if (u < 0.0f || u > 1.0f) return false;
        glm::vec3 q = glm::cross(s, e1);
        float v = glm::dot(d, q) * invDet;
        if (v < 0.0f || u + v > 1.0f) return false;
        float dist = glm::dot(e2, q) * invDet;
        return dist > 1e-4f && dist < maxT;
    }

    void Build(int nodeIndex, int begin, int end) {
        // Two boxes are tracked: lo and hi enclose the whole triangles for the ray test, while clo
        // and chi enclose just the centroids and choose the split axis.
        glm::vec3 lo(1e30f), hi(-1e30f), clo(1e30f), chi(-1e30f);
        for (int i = begin; i < end; ++i) {
            const Triangle& t = triangles[order[i]];
            lo = glm::min(lo, glm::min(t.a, glm::min(t.b, t.c)));
            hi = glm::max(hi, glm::max(t.a, glm::max(t.b, t.c)));
            glm::vec3 c = (t.a + t.b + t.c) / 3.0f;
            clo = glm::min(clo, c);
            chi = glm::max(chi, c);
        }
        nodes[nodeIndex].min = lo;
        nodes[nodeIndex].max = hi;
        if (end - begin <= 4) {
            nodes[nodeIndex].first = begin;
            nodes[nodeIndex].count = end - begin;
            return;
        }
        glm::vec3 extent = chi - clo;
        int axis = extent.x > extent.y ? (extent.x > extent.z ? 0 : 2) : (extent.y > extent.z ? 1 : 2);
        // Splitting by count rather than by position halves the range even when centroids
        // coincide. Depth therefore grows with the logarithm of the triangle count, which keeps
        // the 64-entry stack in Occluded sufficient.
        int mid = (begin + end) / 2;
        auto centre = [&](int i) {
            const Triangle& t = triangles[i];
            // The sum of the corners orders triangles just as the centroid would, without the
            // division by three.
            return t.a[axis] + t.b[axis] + t.c[axis];
        };
        // Ties broken by index so the tree does not depend on the library's partitioning.
        std::nth_element(order.begin() + begin, order.begin() + mid, order.begin() + end, [&](int a, int b) {
            float ca = centre(a), cb = centre(b);
            return ca < cb || (ca == cb && a < b);
        });
        int left = static_cast<int>(nodes.size());
        // Both children are added before either is built, because the right child is found as left
        // + 1.
        nodes.push_back({});
        nodes.push_back({});
        nodes[nodeIndex].first = left;
        nodes[nodeIndex].count = 0;
        Build(left, begin, mid);
        Build(left + 1, mid, end);
    }

    std::vector<Triangle> triangles;
    std::vector<int> order;
    std::vector<BvhNode> nodes;
};

struct Pose {
    float doorDegrees;
    bool roofOpen;
};

glm::mat4 LocalMatrix(const CarNode& node, const Pose& pose) {
    glm::quat rotation = node.rotation;
    glm::vec3 translation = node.translation;
    // Multiplying on the right turns the door about its own y axis, after which the node's rest
    // rotation applies.
    if (node.name == "Door_FL") rotation = rotation * glm::angleAxis(glm::radians(pose.doorDegrees), glm::vec3(0, 1, 0));
    // The open position replaces the roof's translation; it is not an offset added to it.
    if (node.name == "Roof" && pose.roofOpen) translation = TestCarDesign::ROOF_OPEN_POSITION;
    return glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(rotation);
}

// Parents are written before their children, whose matrices build on them. The caller sizes out to
// the node count; nodes not reachable from the starting node keep what it put there.
void WorldMatrices(const CarModel& model, int node, const glm::mat4& parent, const Pose& pose,
                   std::vector<glm::mat4>& out) {
    out[node] = parent * LocalMatrix(model.nodes[node], pose);
    for (int child : model.nodes[node].children) WorldMatrices(model, child, out[node], pose, out);
}

bool InSubtree(const CarModel& model, int root, int node) {
    if (root == node) return true;
    for (int child : model.nodes[root].children)
        if (InSubtree(model, child, node)) return true;
    return false;
}

// Mirrors the 32 bits and scales by 2^-32, giving an evenly spread sequence: 1 becomes 0.5, 2
// becomes 0.25 and 3 becomes 0.75.
float RadicalInverse(uint32_t bits) {
    bits = (bits << 16u) | (bits >> 16u);
    bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
    bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
    bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
    bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
    return static_cast<float>(bits) * 2.3283064365386963e-10f;
}

// Mixes the bits so that neighbouring texel indices give unrelated jitter. It has no state, so the
// same texel gets the same value on each run.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Orthonormal basis around n (Duff et al.), branch on the sign only.
void Basis(const glm::vec3& n, glm::vec3& t, glm::vec3& b) {
    // Taking the sign from n.z keeps the magnitude of sign + n.z at 1 or more, so the division
    // below cannot hit zero. n must have unit length.
    float sign = std::copysign(1.0f, n.z);
    float a = -1.0f / (sign + n.z);
    float c = n.x * n.y * a;
    t = glm::vec3(1.0f + sign * n.x * n.x * a, sign * c, -sign * n.x);
    b = glm::vec3(c, sign + n.y * n.y * a, -n.y);
}

struct Scene {
    const Bvh& bvh;
    bool Occluded(const glm::vec3& origin, const glm::vec3& dir) const {
        // A descending ray meets y = 0 at -origin.y / dir.y: from height 0.5 with dir.y = -0.5
        // that is 1 metre, within range, so it is blocked. An origin below the plane gives a
        // negative distance, which also counts as blocked. This cheap test spares the tree walk.
        if (dir.y < 0.0f && -origin.y / dir.y < LightBaker::MAX_DISTANCE) return true;
        return bvh.Occluded(origin, dir, LightBaker::MAX_DISTANCE);
    }
};

// Fraction of unblocked rays; cosTheta(u) shapes the lobe around the normal.
template <typename Lobe>
float Visibility(const Scene& scene, const glm::vec3& p, const glm::vec3& n, int rays, glm::vec2 jitter, Lobe lobe) {
    glm::vec3 t, b;
    Basis(n, t, b);
    glm::vec3 origin = p + n * RAY_OFFSET;
    int open = 0;
    for (int i = 0; i < rays; ++i) {
        // The ray index spreads the samples and the jitter shifts the whole set, wrapping at 1.
        // With 48 rays, ray 47 and a shift of 0.5 give 1.49, which wraps to 0.49. Every texel thus
        // keeps an even pattern, but neighbours do not share the same banding.
        float u = std::fmod((static_cast<float>(i) + 0.5f) / static_cast<float>(rays) + jitter.x, 1.0f);
        float v = std::fmod(RadicalInverse(static_cast<uint32_t>(i)) + jitter.y, 1.0f);
        float cosTheta = lobe(u);
        // Rounding can push the squared cosine slightly above 1; the clamp keeps the square root
        // from returning NaN.
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float phi = 2.0f * PI * v;
        glm::vec3 dir = t * (sinTheta * std::cos(phi)) + b * (sinTheta * std::sin(phi)) + n * cosTheta;
        if (!scene.Occluded(origin, dir)) ++open;
    }
    return static_cast<float>(open) / static_cast<float>(rays);
}

uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Grows covered texels into the padding around charts so bilinear filtering never reads
// the background.
void Dilate(std::vector<uint8_t>& image, std::vector<uint8_t>& covered, int passes) {
    const int size = UvAtlas::SIZE;
    for (int pass = 0; pass < passes; ++pass) {
        // A pass reads the old arrays and writes the copies, so coverage grows by exactly one
        // texel per pass whatever the scan order. The mask is changed for the caller too.
        std::vector<uint8_t> nextImage = image, nextCovered = covered;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (covered[y * size + x]) continue;
                int sum = 0, count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= size || ny >= size || !covered[ny * size + nx]) continue;
                        sum += image[ny * size + nx];
                        ++count;
                    }
                if (count > 0) {
                    // Adding half the count rounds the mean to nearest: 10 and 11 give (21 + 1) /
                    // 2 = 11.
                    nextImage[y * size + x] = static_cast<uint8_t>((sum + count / 2) / count);
                    nextCovered[y * size + x] = 1;
                }
            }
        image.swap(nextImage);
        covered.swap(nextCovered);
    }
}

}  // namespace

LightBaker::Maps LightBaker::Bake(const CarModel& model, float doorDegrees, bool roofOpen) {
    const int size = UvAtlas::SIZE;
    std::vector<glm::mat4> world(model.nodes.size(), glm::mat4(1.0f));
    WorldMatrices(model, 0, glm::mat4(1.0f), Pose{doorDegrees, roofOpen}, world);

    int hiddenSet = model.FindNode("Wheels_Classic");
    std::vector<Triangle> triangles;
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        // This wheel set casts no shade, but the bake loop below does not skip it, so its charts
        // still receive texels.
        if (hiddenSet >= 0 && InSubtree(model, hiddenSet, static_cast<int>(n))) continue;
        // Lamp glows are off until the lights are switched on.
        if (model.nodes[n].name.ends_with("_Glow")) continue;
        for (const auto& primitive : model.PrimitivesOf(static_cast<int>(n))) {
            if (primitive.material == "Glass") continue;
            for (size_t i = 0; i + 2 < primitive.indices.size(); i += 3) {
                Triangle t;
                t.a = glm::vec3(world[n] * glm::vec4(primitive.positions[primitive.indices[i]], 1.0f));
                t.b = glm::vec3(world[n] * glm::vec4(primitive.positions[primitive.indices[i + 1]], 1.0f));
                t.c = glm::vec3(world[n] * glm::vec4(primitive.positions[primitive.indices[i + 2]], 1.0f));
                triangles.push_back(t);
            }
        }
    }
    Bvh bvh(std::move(triangles));
    Scene scene{bvh};

    Maps maps;
    // Texels that neither a chart nor the dilation reaches stay white, meaning unshaded.
    maps.light.assign(size * size, 255);
    maps.reflection.assign(size * size, 255);
    std::vector<uint8_t> covered(size * size, 0);

    // Both lobes map u = 0 to the normal itself. At u = 0.5 this one gives a cosine of 0.707, or
    // 45 degrees, and the narrow one 0.948, or about 18 degrees. The cosine weighting lies in the
    // ray density, so Visibility can simply count open rays.
    auto cosineLobe = [](float u) { return std::sqrt(1.0f - u); };
    auto narrowLobe = [](float u) { return std::pow(1.0f - u, 1.0f / (REFLECTION_LOBE + 1.0f)); };

    // Rows are shared out round-robin; every texel is computed from its own inputs only, and each
    // worker walks the triangles in the same order, so the result does not depend on the thread count.
    auto bakeRows = [&](int worker, int workers) {
        for (size_t n = 0; n < model.nodes.size(); ++n) {
            // LocalMatrix combines only rotation and translation, so the upper 3x3 part turns
            // normals correctly without an inverse transpose.
            const glm::mat3 normalMatrix(world[n]);
            for (const auto& primitive : model.nodes[n].primitives) {
                if (primitive.region == AtlasRegion::NEUTRAL) continue;
                for (const auto& chart : primitive.charts) {
                    // Retraces the triangle fan that MeshBuilder::Polygon emits: four vertices
                    // give (0, 1, 2) and (0, 2, 3). The two must stay in step.
                    for (uint32_t k = 1; k + 1 < chart.vertexCount; ++k) {
                        uint32_t ids[3] = {chart.firstVertex, chart.firstVertex + k, chart.firstVertex + k + 1};
                        glm::vec2 uv[3];
                        glm::vec3 pos[3];
                        for (int c = 0; c < 3; ++c) {
                            uv[c] = primitive.uv1[ids[c]] * static_cast<float>(size);
                            pos[c] = glm::vec3(world[n] * glm::vec4(primitive.positions[ids[c]], 1.0f));
                        }
                        glm::vec3 normal = glm::normalize(normalMatrix * primitive.normals[ids[0]]);
                        // Twice the signed area in texels. Dividing the edge functions by it
                        // cancels the sign, so charts of either winding work; near-zero areas are
                        // skipped before that division.
                        float area = (uv[1].x - uv[0].x) * (uv[2].y - uv[0].y) - (uv[2].x - uv[0].x) * (uv[1].y - uv[0].y);
                        if (std::abs(area) < 1e-8f) continue;
                        int x0 = std::max(0, static_cast<int>(std::floor(std::min({uv[0].x, uv[1].x, uv[2].x}))));
                        int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({uv[0].x, uv[1].x, uv[2].x}))));
                        int y0 = std::max(0, static_cast<int>(std::floor(std::min({uv[0].y, uv[1].y, uv[2].y}))));
                        int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({uv[0].y, uv[1].y, uv[2].y}))));
                        for (int y = y0; y <= y1; ++y) {
                            // A row belongs to one worker, so the reads and writes of covered and
                            // the maps below need no lock.
                            if (y % workers != worker) continue;
                            for (int x = x0; x <= x1; ++x) {
                                // The first triangle to reach a texel keeps it, so texels on a
                                // fan's shared diagonal are not traced twice.
                                if (covered[y * size + x]) continue;
                                glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                                auto edge = [&](int i, int j) {
                                    return ((uv[j].x - uv[i].x) * (p.y - uv[i].y) - (p.x - uv[i].x) * (uv[j].y - uv[i].y)) / area;
                                };
                                // Barycentric weights of the texel centre: w0 is 1 at corner 0 and
                                // 0 on the opposite edge. The small negative tolerance stops
                                // centres on a shared edge from falling through both triangles.
                                float w0 = edge(1, 2), w1 = edge(2, 0), w2 = edge(0, 1);
                                if (w0 < -1e-4f || w1 < -1e-4f || w2 < -1e-4f) continue;
                                glm::vec3 point = pos[0] * w0 + pos[1] * w1 + pos[2] * w2;
                                uint32_t h = Hash(static_cast<uint32_t>(y * size + x));
                                glm::vec2 jitter(static_cast<float>(h & 0xFFFFu) / 65536.0f,
                                                 static_cast<float>(h >> 16) / 65536.0f);
                                float light = Visibility(scene, point, normal, LIGHT_RAYS, jitter, cosineLobe);
                                float mirror = Visibility(scene, point, normal, REFLECTION_RAYS, jitter, narrowLobe);
                                // The floor compresses the range instead of clipping it: fully
                                // blocked gives 31, half open 0.56 or 143, and fully open 255.
                                maps.light[y * size + x] = ToByte(AMBIENT_FLOOR + (1.0f - AMBIENT_FLOOR) * light);
                                maps.reflection[y * size + x] = ToByte(mirror);
                                covered[y * size + x] = 1;
                            }
                        }
                    }
                }
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // worker, and eight cores into four.
    int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS));
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w) threads.emplace_back(bakeRows, w, workers);
    // The calling thread takes share 0 itself. The lambda refers to locals of this function, so
    // the joins must come before any of them goes away.
    bakeRows(0, workers);
    for (auto& t : threads) t.join();

    // Dilate enlarges the mask it is given, so the second map needs the original coverage to grow
    // from the same texels.
    std::vector<uint8_t> coveredCopy = covered;
    Dilate(maps.light, covered, UvAtlas::PAD + 1);
    Dilate(maps.reflection, coveredCopy, UvAtlas::PAD + 1);
    return maps;
}

}  // namespace showroom
