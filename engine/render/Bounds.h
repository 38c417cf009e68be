/*
 * Grows a box to hold points or other boxes; center, size and extents are all zero while it is
 * empty.
 */
#pragma once

#include <glm/glm.hpp>

namespace showroom {

// Axis-aligned box; empty until the first point is added.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool empty = true;

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    void Encapsulate(const glm::vec3& p) {
        // The first point replaces the zero corners, which would otherwise pull the origin into
        // the box.
        if (empty) {
            min = max = p;
            empty = false;
        } else {
            min = glm::min(min, p);
            max = glm::max(max, p);
        }
    }
    void Encapsulate(const Bounds& b) {
        if (b.empty) return;
        Encapsulate(b.min);
        Encapsulate(b.max);
    }
};

}  // namespace showroom
