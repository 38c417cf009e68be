/*
 * Does the geometry of AR picking: it turns a pixel into a world ray and finds what that ray meets
 * among planes and feature points. The default provider cast narrows the mask to the supported
 * kinds and hands its trackables to the shared routine, which tests planes first, then points, and
 * finally sorts by distance. Ray directions are expected to have unit length, since distances and
 * angles are read straight from dot products.
 */
#include "ARRaycast.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "ARProvider.h"
#include "engine/core/MathUtil.h"

namespace showroom {

float ARCameraIntrinsics::VerticalFovDeg() const {
  // Zero means the lens is unknown; ARRaycastManager::ScreenPointToRay then uses its default
  // angle.
  if (focalLength.y <= 0.f || imageSize.y <= 0) return 0.f;
  return glm::degrees(2.f * std::atan(0.5f * float(imageSize.y) / focalLength.y));
}

Ray ARScreenPointToRay(const ARPose& pose, float verticalFovDeg, glm::vec2 screenSize, glm::vec2 p) {
  float w = std::max(screenSize.x, 1.f), h = std::max(screenSize.y, 1.f);
  // The clamp keeps the tangent positive and finite.
  float t = std::tan(glm::radians(std::clamp(verticalFovDeg, 1.f, 179.f)) * 0.5f);
  // Pixels map to -1..1 on the plane one unit ahead. With a 200 by 100 screen and 90 degrees, t is
  // 1 and the pixel (200, 50) gives (2, 0, 1).
  glm::vec3 local((2.f * p.x / w - 1.f) * t * (w / h), (2.f * p.y / h - 1.f) * t, 1.f);
  Ray r;
  r.origin = pose.position;
  r.direction = glm::normalize(pose.rotation * local);
  return r;
}

bool ARPolygonContains(const std::vector<glm::vec2>& poly, glm::vec2 p) {
  bool inside = false;
  // j trails i by one, starting at the last vertex so the polygon is closed. An empty polygon
  // never enters the loop and contains nothing.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const glm::vec2& a = poly[i];
    const glm::vec2& b = poly[j];
    // The strict comparison on both ends counts a shared vertex for one side only and skips level
    // edges, so the division never meets a zero height.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

void ARRaycastTrackables(const Ray& ray, TrackableType mask, const std::vector<ARPlane>& planes,
                         const std::vector<glm::vec3>& featurePoints, std::vector<ARRaycastHit>& hits,
                         TrackableId featurePointIdBase) {
  constexpr TrackableType planeKinds =
      TrackableType::PlaneWithinPolygon | TrackableType::PlaneWithinBounds | TrackableType::PlaneWithinInfinity;
  if (HasAny(mask, planeKinds)) {
    for (const ARPlane& plane : planes) {
      if (plane.trackingState == TrackingState::None) continue;
      glm::vec3 n = plane.normal();
      float denom = glm::dot(ray.direction, n);
      if (denom >= -1e-6f) continue;  // parallel, or seen from behind
      float t = glm::dot(plane.pose.position - ray.origin, n) / denom;
      // Written as a negation so that NaN is rejected along with hits behind the origin.
      if (!(t > 0.f) || !std::isfinite(t)) continue;
      glm::vec3 point = ray.GetPoint(t);
      glm::vec2 local = plane.WorldToLocal(point);
      TrackableType kind = TrackableType::None;
      glm::vec2 d = glm::abs(local - plane.centerInPlane);
      bool inBounds = d.x <= plane.extents.x && d.y <= plane.extents.y;
      // Tried from the most specific kind to the loosest: a point outside the outline but inside
      // the extents becomes a bounds hit if the mask allows it.
      if (HasAny(mask, TrackableType::PlaneWithinPolygon) && plane.boundary.size() >= 3 &&
          ARPolygonContains(plane.boundary, local))
        kind = TrackableType::PlaneWithinPolygon;
      else if (HasAny(mask, TrackableType::PlaneWithinBounds) && inBounds)
        kind = TrackableType::PlaneWithinBounds;
      else if (HasAny(mask, TrackableType::PlaneWithinInfinity))
        kind = TrackableType::PlaneWithinInfinity;
      if (kind == TrackableType::None) continue;
      ARRaycastHit hit;
      hit.pose.position = point;
      hit.pose.rotation = plane.pose.rotation;
      hit.distance = t;
      hit.trackableId = plane.trackableId;
      hit.hitType = kind;
      hits.push_back(hit);
    }
  }
  if (HasAny(mask, TrackableType::FeaturePoint)) {
    float cosMax = std::cos(glm::radians(FEATURE_POINT_HIT_ANGLE_DEG));
    for (size_t i = 0; i < featurePoints.size(); ++i) {
      glm::vec3 v = featurePoints[i] - ray.origin;
      float along = glm::dot(v, ray.direction);
      float len = glm::length(v);
      // The cosine falls as the angle grows, so a smaller value means too far off the ray. Points
      // behind or exactly at the origin are dropped before the division.
      if (along <= 0.f || len <= 0.f || along / len < cosMax) continue;
      ARRaycastHit hit;
      hit.pose.position = featurePoints[i];
      hit.pose.rotation = math::LookRotation(-ray.direction);
      hit.distance = len;
      hit.trackableId = featurePointIdBase + i;
      hit.hitType = TrackableType::FeaturePoint;
      hits.push_back(hit);
    }
  }
  // The stable sort leaves equal distances in the order they were added, planes before points.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const ARRaycastHit& a, const ARRaycastHit& b) { return a.distance < b.distance; });
}

const std::vector<ARPlane>& ARProvider::Planes() const {
  // Static, so the returned reference stays valid after the call.
  static const std::vector<ARPlane> none;
  return none;
}

const std::vector<glm::vec3>& ARProvider::FeaturePoints() const {
  static const std::vector<glm::vec3> none;
  return none;
}

void ARProvider::Raycast(const Ray& ray, TrackableType mask, std::vector<ARRaycastHit>& hits) const {
  ARRaycastTrackables(ray, mask & SupportedTrackableTypes(), Planes(), FeaturePoints(), hits);
}

}  // namespace showroom
