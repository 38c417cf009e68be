#pragma once

#include "MeshPrimitive.h"

#include <glm/glm.hpp>

#include <vector>

namespace showroom {

// Appends flat-shaded faces to a primitive. Every face becomes one UV1 chart; UV0 is the
// face's planar coordinates in metres.
class MeshBuilder {
public:
    explicit MeshBuilder(MeshPrimitive& primitive) : primitive(primitive) {}

    // A planar convex polygon, wound so its normal points along `outward`.
    void Polygon(std::vector<glm::vec3> points, const glm::vec3& outward);
    // A convex solid between two rings of equal length, with end caps; faces point away from
    // the solid's centre.
    void ConvexLoft(const std::vector<glm::vec3>& ringA, const std::vector<glm::vec3>& ringB);
    void Box(const glm::vec3& min, const glm::vec3& max);
    // A box of half sizes (halfSide, halfOther) around the segment p0..p1; the side axis is
    // `sideHint` made perpendicular to the segment.
    void Beam(const glm::vec3& p0, const glm::vec3& p1, float halfSide, float halfOther,
              const glm::vec3& sideHint);

    // An octagon-ish rounded rectangle in the x-y plane at depth z (x from -halfWidth).
    static std::vector<glm::vec3> ChamferRect(float z, float halfWidth, float y0, float y1,
                                              float chamfer);
    // A regular polygon around `centre` in the plane spanned by axisU and axisV.
    static std::vector<glm::vec3> Circle(const glm::vec3& centre, const glm::vec3& axisU,
                                         const glm::vec3& axisV, float radius, int segments);

private:
    MeshPrimitive& primitive;
};

}  // namespace showroom
