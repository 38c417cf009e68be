#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ARCameraFrame.h"
#include "ARPlane.h"
#include "ARPose.h"
#include "ARRaycastHit.h"
#include "ARSessionState.h"
#include "TrackableType.h"
#include "engine/render/Ray.h"

namespace showroom {

// The device side of AR: answers the availability check, drives a session and, while it
// tracks, reports the camera (pose, intrinsics, picture), the trackables and ray casts against
// them. Everything the rest of the engine knows about the device comes through here, so a real
// device's framework is one more subclass. Polled once per frame from the main thread;
// providers never block. Poses are in the session's frame (y up), which the AR rig puts at the
// world origin.
class ARProvider {
 public:
  virtual ~ARProvider() = default;
  virtual std::string Name() const = 0;
  // A new availability check begins.
  virtual void BeginAvailabilityCheck() = 0;
  // The state the check ends in, or CheckingAvailability while it is still running.
  virtual ARSessionState PollAvailability() = 0;
  // A session was enabled on a supported device.
  virtual void BeginSession() {}
  // SessionInitializing while the session is starting, then SessionTracking.
  virtual ARSessionState PollSession() = 0;
  // The session was disabled; trackables may stay until the next one begins.
  virtual void EndSession() {}

  // One frame of a tracking session has passed (dt seconds). Called once per frame.
  virtual void Update(float dt) { (void)dt; }

  // Where the device camera is and how it sees.
  virtual ARPose CameraPose() const { return {}; }
  virtual ARCameraIntrinsics Intrinsics() const { return {}; }
  // The camera picture of this frame, or null when there is none (made on demand).
  virtual const ARCameraImage* CameraImage() { return nullptr; }

  // Trackables currently known, in detection order.
  virtual const std::vector<ARPlane>& Planes() const;
  virtual const std::vector<glm::vec3>& FeaturePoints() const;

  // The kinds of trackables this device casts against; kinds outside it never give hits.
  virtual TrackableType SupportedTrackableTypes() const {
    return TrackableType::PlaneWithinPolygon | TrackableType::PlaneWithinBounds | TrackableType::PlaneWithinInfinity |
           TrackableType::FeaturePoint;
  }
  // Hits of a world ray against the trackables of the supported kinds in `mask`, appended, all
  // of `hits` then sorted nearest first. The default casts against Planes() and FeaturePoints();
  // a device framework may do its own.
  virtual void Raycast(const Ray& ray, TrackableType mask, std::vector<ARRaycastHit>& hits) const;
};

}  // namespace showroom
