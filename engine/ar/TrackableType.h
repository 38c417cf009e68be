#pragma once
#include <cstdint>

namespace showroom {

// Kinds of trackables an AR ray cast can hit, as bit flags; a cast takes a mask of them.
enum class TrackableType : uint32_t {
  None = 0,
  PlaneWithinPolygon = 1,   // inside a plane's boundary polygon
  PlaneWithinBounds = 2,    // inside the rectangle of a plane's extents
  PlaneWithinInfinity = 4,  // anywhere on a plane's infinite extension
  PlaneEstimated = 8,       // planes guessed from depth without a boundary
  FeaturePoint = 16,
  Image = 32,
  Face = 64,
  Planes = 15,
  All = 127,
};

constexpr TrackableType operator|(TrackableType a, TrackableType b) {
  return TrackableType(uint32_t(a) | uint32_t(b));
}
constexpr TrackableType operator&(TrackableType a, TrackableType b) {
  return TrackableType(uint32_t(a) & uint32_t(b));
}
constexpr bool HasAny(TrackableType mask, TrackableType kinds) { return (uint32_t(mask) & uint32_t(kinds)) != 0; }

// Trackables keep their id for their whole life; 0 is no trackable.
using TrackableId = uint64_t;

enum class TrackingState { None, Limited, Tracking };

enum class PlaneAlignment {
  HorizontalUp,    // floors, table tops: normal +y
  HorizontalDown,  // ceilings: normal -y
  Vertical,        // walls
};

}  // namespace showroom
