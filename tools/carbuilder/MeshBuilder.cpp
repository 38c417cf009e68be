/*
 * Turns polygons and simple solids into flat-shaded vertices, triangle indices and charts appended
 * to one primitive. The solids all end in Polygon: Box and Beam build two rings for ConvexLoft,
 * which passes on its sides and caps. ChamferRect and Circle just return rings. Polygon settles
 * the winding, so callers need only give a rough outward direction.
 */
#include "MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace showroom {

namespace {
constexpr float MIN_AREA = 1e-9f;
constexpr float PI = 3.14159265358979f;

// Needs at least one point, as the sum is divided by the count.
glm::vec3 Centroid(const std::vector<glm::vec3>& points) {
    glm::vec3 sum(0.0f);
    for (const auto& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}
}  // namespace

void MeshBuilder::Polygon(std::vector<glm::vec3> points, const glm::vec3& outward) {
    if (points.size() < 3) return;
    // Newell's normal copes with slightly non-planar quads.
    glm::vec3 n(0.0f);
    for (size_t i = 0; i < points.size(); ++i) {
        const glm::vec3& a = points[i];
        const glm::vec3& b = points[(i + 1) % points.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    // The Newell sum is twice the polygon's area as a vector, so collapsed faces are dropped here,
    // before normalising would divide by almost zero.
    if (glm::length(n) < MIN_AREA) return;
    n = glm::normalize(n);
    if (glm::dot(n, outward) < 0.0f) {
        // Reversing the points and negating the normal go together; otherwise the triangles would
        // face against their stored normal.
        std::reverse(points.begin(), points.end());
        n = -n;
    }

    // Chart axes along the longest edge keep the bounding rectangle tight.
    size_t longest = 0;
    float longestLen = -1.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        float len = glm::length(points[(i + 1) % points.size()] - points[i]);
        // The margin lets the earliest of equal edges win despite rounding, so a rectangle's chart
        // axis does not flip to the opposite side.
        if (len > longestLen + 1e-6f) {
            longestLen = len;
            longest = i;
        }
    }
    glm::vec3 u = points[(longest + 1) % points.size()] - points[longest];
    // On a slightly non-planar face the edge may lean out of the plane; removing its normal part
    // keeps u and v perpendicular.
    u = glm::normalize(u - n * glm::dot(u, n));
    glm::vec3 v = glm::cross(n, u);

    std::vector<glm::vec2> coords;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& p : points) {
        glm::vec2 c(glm::dot(p, u), glm::dot(p, v));
        coords.push_back(c);
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }

    auto first = static_cast<uint32_t>(primitive.positions.size());
    for (size_t i = 0; i < points.size(); ++i) {
        primitive.positions.push_back(points[i]);
        primitive.normals.push_back(n);
        primitive.uv0.push_back(coords[i]);
        // The per-vertex arrays grow in step. uv1 is only a placeholder here, and LightBaker skips
        // triangles whose uv1 area is zero, so it must be filled before baking.
        primitive.uv1.push_back(glm::vec2(0.0f));
        primitive.faceCoords.push_back(coords[i] - lo);
    }
    for (uint32_t i = 1; i + 1 < points.size(); ++i) {
        primitive.indices.push_back(first);
        primitive.indices.push_back(first + i);
        primitive.indices.push_back(first + i + 1);
    }
    primitive.charts.push_back({first, static_cast<uint32_t>(points.size()), hi - lo});
}

// Rings are matched index by index, so corner i of one must lie opposite corner i of the other.
// Outward is taken as the direction from the common centre to the face, which holds for convex
// solids.
void MeshBuilder::ConvexLoft(const std::vector<glm::vec3>& ringA, const std::vector<glm::vec3>& ringB) {
    std::vector<glm::vec3> all = ringA;
    all.insert(all.end(), ringB.begin(), ringB.end());
    glm::vec3 centre = Centroid(all);
    size_t n = ringA.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        std::vector<glm::vec3> quad{ringA[i], ringA[j], ringB[j], ringB[i]};
        Polygon(quad, Centroid(quad) - centre);
    }
    Polygon(ringA, Centroid(ringA) - centre);
    Polygon(ringB, Centroid(ringB) - centre);
}

void MeshBuilder::Box(const glm::vec3& min, const glm::vec3& max) {
    std::vector<glm::vec3> a{{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, max.y, min.z}, {min.x, max.y, min.z}};
    std::vector<glm::vec3> b{{min.x, min.y, max.z}, {max.x, min.y, max.z}, {max.x, max.y, max.z}, {min.x, max.y, max.z}};
    ConvexLoft(a, b);
}

void MeshBuilder::Beam(const glm::vec3& p0, const glm::vec3& p1, float halfSide, float halfOther,
                       const glm::vec3& sideHint) {
    glm::vec3 d = glm::normalize(p1 - p0);
    glm::vec3 side = sideHint - d * glm::dot(d, sideHint);
    // A hint parallel to the beam leaves nothing after projection, so an axis well away from the
    // beam's direction replaces it. p0 and p1 must differ for that direction to exist.
    if (glm::length(side) < 1e-6f) side = std::abs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    side = glm::normalize(side - d * glm::dot(d, side));
    glm::vec3 other = glm::cross(d, side);
    auto ring = [&](const glm::vec3& c) {
        return std::vector<glm::vec3>{c - side * halfSide - other * halfOther, c + side * halfSide - other * halfOther,
                                      c + side * halfSide + other * halfOther, c - side * halfSide + other * halfOther};
    };
    ConvexLoft(ring(p0), ring(p1));
}

// Two points replace each corner. The chamfer must stay below half the width and half the height,
// or neighbouring points pass each other.
std::vector<glm::vec3> MeshBuilder::ChamferRect(float z, float halfWidth, float y0, float y1, float chamfer) {
    float c = chamfer;
    return {{-halfWidth + c, y0, z}, {halfWidth - c, y0, z}, {halfWidth, y0 + c, z}, {halfWidth, y1 - c, z},
            {halfWidth - c, y1, z},  {-halfWidth + c, y1, z}, {-halfWidth, y1 - c, z}, {-halfWidth, y0 + c, z}};
}

std::vector<glm::vec3> MeshBuilder::Circle(const glm::vec3& centre, const glm::vec3& axisU, const glm::vec3& axisV,
                                           float radius, int segments) {
    std::vector<glm::vec3> points;
    // The first point is not repeated at the end, because Polygon and ConvexLoft close the ring
    // themselves.
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(centre + axisU * (radius * std::cos(a)) + axisV * (radius * std::sin(a)));
    }
    return points;
}

}  // namespace showroom
