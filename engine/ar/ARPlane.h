#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "ARPose.h"
#include "TrackableType.h"

namespace showroom {

// A detected flat surface. The plane lies in its pose's local x-z plane with the normal along
// the pose's up; the boundary polygon and the extents are in those local x-z coordinates
// (metres), the polygon convex and counter-clockwise seen from the normal's side.
struct ARPlane {
  TrackableId trackableId = 0;
  ARPose pose;
  glm::vec2 centerInPlane{0.f};  // centre of the extents rectangle, local x-z
  glm::vec2 extents{0.f};        // half sizes along local x and z
  std::vector<glm::vec2> boundary;
  PlaneAlignment alignment = PlaneAlignment::HorizontalUp;
  TrackingState trackingState = TrackingState::Tracking;

  glm::vec3 normal() const { return pose.up(); }
  glm::vec3 center() const { return LocalToWorld(centerInPlane); }
  glm::vec3 LocalToWorld(glm::vec2 p) const { return pose.position + pose.rotation * glm::vec3(p.x, 0.f, p.y); }
  // World point to local x-z (the height above the plane is dropped).
  glm::vec2 WorldToLocal(const glm::vec3& w) const {
    glm::vec3 l = glm::inverse(pose.rotation) * (w - pose.position);
    return {l.x, l.z};
  }
  bool operator==(const ARPlane&) const = default;
};

}  // namespace showroom
