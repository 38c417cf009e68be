#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "ARProvider.h"

namespace showroom {

// Pretends to be a supported device in a small room, so the AR flow can be tried on a desktop.
// The availability check and the session start each take a few polls (one per frame), as on a
// phone. While tracking, the device is held about 1.4 m above the floor looking down at it,
// swaying slightly; the arrow keys walk it (Up/Down along its heading, Left/Right turn it) and
// Page Up/Down tilt it, from the window or an input script. The room (floor, walls, a low table) is ray cast on the CPU
// into the camera picture. Planes are "detected" over the first seconds of tracking: the floor
// first, then the table top, then the front wall, each appearing small and growing in steps.
// Everything follows the frame times it is given, so a fixed frame time repeats exactly.
class SimulatedARProvider : public ARProvider {
 public:
  static constexpr const char* NAME = "simulated";
  static constexpr int CHECK_FRAMES = 3;
  static constexpr int SESSION_START_FRAMES = 2;

  // The room, in metres (session frame: y up, the device starts at x = z = 0 looking along +z).
  static constexpr float ROOM_MIN_X = -2.5f, ROOM_MAX_X = 2.5f;
  static constexpr float ROOM_MIN_Z = -2.0f, ROOM_MAX_Z = 4.0f;  // the front wall is at max z
  static constexpr float ROOM_HEIGHT = 2.6f;
  static constexpr float TABLE_MIN_X = 1.3f, TABLE_MAX_X = 2.1f;
  static constexpr float TABLE_MIN_Z = 2.3f, TABLE_MAX_Z = 3.1f;
  static constexpr float TABLE_HEIGHT = 0.74f;

  static constexpr float DEVICE_HEIGHT = 1.4f;
  static constexpr float DEVICE_PITCH_DEG = 45.f;  // below the horizon
  static constexpr float FOV_DEG = 60.f;           // vertical
  static constexpr int IMAGE_HEIGHT = 240;         // the picture's width follows the screen
  static constexpr float WALK_SPEED = 0.8f;        // m/s while an arrow key is held
  static constexpr float TURN_SPEED = 45.f;        // deg/s
  // Page Up/Down tilt the device up and down, as a person raises the phone to see a whole car.
  static constexpr float TILT_SPEED = 30.f;        // deg/s
  static constexpr float MIN_PITCH_DEG = 0.f, MAX_PITCH_DEG = 80.f;

  // Plane ids and when (seconds of tracking) each is first reported and fully grown.
  static constexpr TrackableId FLOOR_ID = 1, TABLE_ID = 2, WALL_ID = 3;
  static constexpr float FLOOR_APPEARS = 0.5f, TABLE_APPEARS = 1.5f, WALL_APPEARS = 2.0f;
  static constexpr float GROW_TIME = 2.0f;
  // Planes change at most this often, as a device refines them.
  static constexpr float PLANE_UPDATE_INTERVAL = 0.25f;
  static constexpr int FEATURE_POINT_COUNT = 240;

  SimulatedARProvider();

  std::string Name() const override { return NAME; }
  void BeginAvailabilityCheck() override { checkPolls_ = 0; }
  ARSessionState PollAvailability() override {
    return ++checkPolls_ >= CHECK_FRAMES ? ARSessionState::Ready : ARSessionState::CheckingAvailability;
  }
  void BeginSession() override;
  ARSessionState PollSession() override {
    return ++sessionPolls_ >= SESSION_START_FRAMES ? ARSessionState::SessionTracking
                                                   : ARSessionState::SessionInitializing;
  }

  void Update(float dt) override;
  ARPose CameraPose() const override { return pose_; }
  ARCameraIntrinsics Intrinsics() const override;
  const ARCameraImage* CameraImage() override;
  const std::vector<ARPlane>& Planes() const override { return planes_; }
  const std::vector<glm::vec3>& FeaturePoints() const override { return visiblePoints_; }
  // Like the phone framework it stands in for: planes within their polygon or bounds and feature
  // points, no infinite planes. (With them a tap on the floor beside the table would land on
  // the table top's extension, nearer than the floor, and the car would float.)
  TrackableType SupportedTrackableTypes() const override {
    return TrackableType::PlaneWithinPolygon | TrackableType::PlaneWithinBounds | TrackableType::FeaturePoint;
  }

  // Seconds of tracking so far.
  double trackingTime() const { return time_; }
  // Where the device stands on the floor and where it faces; tests and scripts may set it.
  glm::vec2 devicePosition() const { return walk_; }
  float deviceHeading() const { return heading_; }
  // Degrees below the horizon the device looks, before the sway.
  float devicePitch() const { return pitch_; }
  void SetDevice(glm::vec2 floorPosition, float headingDeg);
  // The slight hand sway; off for tests that want a still device.
  bool sway = true;

  // The colour the picture shows along a world ray (no plane overlay), linear 0..1.
  glm::vec3 Shade(const Ray& ray) const;

 private:
  void UpdatePose();
  void UpdatePlanes();
  int checkPolls_ = 0;
  int sessionPolls_ = 0;
  double time_ = 0.0;
  int planeStep_ = -1;
  glm::vec2 walk_{0.f};
  float heading_ = 0.f;
  float pitch_ = DEVICE_PITCH_DEG;
  ARPose pose_;
  std::vector<ARPlane> planes_;
  std::vector<glm::vec3> allPoints_;
  std::vector<glm::vec3> visiblePoints_;
  ARCameraImage image_;
  std::vector<glm::vec3> pixelDirs_;
  bool imageStale_ = true;
};

}  // namespace showroom
