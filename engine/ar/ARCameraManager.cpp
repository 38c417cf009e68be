#include "ARCameraManager.h"

#include "ARSession.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBackground.h"

namespace showroom {

void ARCameraManager::Update() {
  if (!ARSession::IsTracking()) return;
  ARSession::AdvanceFrame();
  ARProvider& provider = ARSession::Provider();
  ARPose pose = provider.CameraPose();
  transform()->SetLocalPosition(pose.position);
  transform()->SetLocalRotation(pose.rotation);
  Camera* cam = GetComponent<Camera>();
  if (cam) {
    float fov = provider.Intrinsics().VerticalFovDeg();
    if (fov > 0.f) cam->fieldOfView = fov;
  }
  // The picture is this camera's view of the world: while another camera (a virtual view) is
  // used instead, nothing is drawn behind the scene.
  if (cam && !cam->IsEnabled()) {
    if (CameraBackground::enabled) CameraBackground::Clear();
    lastImageFrame_ = ~0ull;
    return;
  }
  if (!showCameraImage) return;
  if (const ARCameraImage* image = provider.CameraImage()) {
    if (image->frame != lastImageFrame_ || !CameraBackground::enabled) {
      CameraBackground::Set(image->width, image->height, image->rgba);
      lastImageFrame_ = image->frame;
    }
  }
}

void ARCameraManager::OnDisable() {
  CameraBackground::Clear();
  lastImageFrame_ = ~0ull;
}

}  // namespace showroom
