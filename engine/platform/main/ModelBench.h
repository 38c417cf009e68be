#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace showroom {

class FrameHost;
class ModelAsset;
class Scene;

// Load, frame and variant-switch figures of one glTF model on a running host, printed as one
// JSON line. Every measured frame is waited for until the device has finished drawing it.
struct ModelBench {
  static constexpr int FRAMES = 60;
  static constexpr int SWITCHES = 200;
  static constexpr int MEMORY_SWITCHES = 1000;
  // Vertical field of view and camera direction (azimuth from +z towards +x, polar angle from
  // +y down) of the measured view; the camera frames the model's bounding sphere.
  static constexpr float FOV_DEG = 30.0f;
  static constexpr float AZIMUTH_DEG = 35.0f;
  static constexpr float POLAR_DEG = 70.0f;

  // Builds the scene shown for a model (the same one --model shows).
  using SceneBuilder = std::function<std::unique_ptr<Scene>(const ModelAsset&, Scene& running)>;

  // Imports `path`, shows it on `host` and measures. False with `error` when the model cannot
  // be loaded or a frame cannot be drawn.
  static bool Run(FrameHost& host, const std::string& path, const SceneBuilder& build, std::ostream& out,
                  std::string& error);
};

}  // namespace showroom
