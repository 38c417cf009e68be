#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "ARPlane.h"
#include "ARPose.h"
#include "ARRaycastHit.h"
#include "TrackableType.h"
#include "engine/render/Ray.h"

namespace showroom {

// The geometry behind AR ray casts, shared by providers that keep their own trackables.

// A feature point counts as hit when it lies within this angle of the ray (seen from the origin).
constexpr float FEATURE_POINT_HIT_ANGLE_DEG = 1.0f;

// Ray through a screen pixel (origin bottom-left, y up) of a camera at `pose` with the vertical
// field of view `verticalFovDeg`, the screen being `screenSize` pixels.
Ray ARScreenPointToRay(const ARPose& pose, float verticalFovDeg, glm::vec2 screenSize, glm::vec2 screenPoint);

// Whether a local x-z point lies inside a convex or concave polygon (even-odd rule).
bool ARPolygonContains(const std::vector<glm::vec2>& polygon, glm::vec2 p);

// Appends the hits of `ray` against `planes` and `featurePoints` for the kinds in `mask`, then
// sorts everything in `hits` nearest first. A plane is hit only from its front (the normal's
// side) and gives at most one hit, of the most specific kind the mask asks for that applies:
// within polygon, then within bounds, then within infinity. Estimated planes, images and faces
// are not among these trackables and give no hits. Point ids are `featurePointIdBase + index`.
void ARRaycastTrackables(const Ray& ray, TrackableType mask, const std::vector<ARPlane>& planes,
                         const std::vector<glm::vec3>& featurePoints, std::vector<ARRaycastHit>& hits,
                         TrackableId featurePointIdBase = 1ull << 32);

}  // namespace showroom
