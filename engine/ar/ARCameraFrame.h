#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace showroom {

// Pinhole intrinsics of the device camera, in pixels of its image.
struct ARCameraIntrinsics {
  glm::vec2 focalLength{0.f};     // fx, fy
  glm::vec2 principalPoint{0.f};  // cx, cy, from the image's bottom-left
  glm::ivec2 imageSize{0};
  // Vertical field of view in degrees, 0 when unknown.
  float VerticalFovDeg() const;
};

// The latest camera picture: RGBA8, rows top-down. `frame` changes whenever the pixels do, so
// the renderer uploads only new pictures.
struct ARCameraImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  uint64_t frame = 0;
};

}  // namespace showroom
