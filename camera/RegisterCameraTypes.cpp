/*
 * Describes the camera components and their view record to the type registry, member by member,
 * under string names. RegisterCameraTypes is the single entry point: it stops if the camera types
 * are already there, has the render and UI types registered next, and then adds its own. The two
 * focus-moving cameras go through one shared template, which takes a callback for the fields that
 * only one of them has.
 */
#include "RegisterCameraTypes.h"

#include "camera/CameraCtrl.h"
#include "camera/CameraScript.h"
#include "camera/CameraScriptWithXLimit.h"
#include "camera/CameraViewSwitcher.h"
#include "camera/FaceCamera.h"
#include "camera/LookAt.h"
#include "camera/ScaleUIByDistance.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/RegisterUiTypes.h"

namespace showroom {

namespace {

// A member of a base class as a member of T, so the builder of T takes it.
template <typename T, typename M, typename B> M T::*Own(M B::*m) { return static_cast<M T::*>(m); }

// The two focus-moving cameras share their fields; the yaw limits sit right after the pitch
// limits in the limited one.
template <typename T, typename Extra>
void RegisterCameraScript(TypeBuilder<T> b, Extra extraAfterPitchLimits) {
  // Component is named as the base even for the limited camera, so the shared fields are listed
  // again on that type instead of coming from CameraScript. Own is needed there because a pointer
  // to an inherited member has the type of the class that declares it, not of T.
  b.template Base<Component>()
      .Field("target", Own<T>(&T::target))
      .Field("wantDistance", Own<T>(&T::wantDistance))
      .Field("distance", Own<T>(&T::distance))
      .Field("maxDist", Own<T>(&T::maxDist))
      .Field("minDist", Own<T>(&T::minDist))
      .Field("yMinLimit", Own<T>(&T::yMinLimit))
      .Field("yMaxLimit", Own<T>(&T::yMaxLimit));
  // The callback gets the builder by reference, so its fields land on the same type, between
  // yMaxLimit and wantedRotationAngleX.
  extraAfterPitchLimits(b);
  // The cast on MoveAwayCustom does for a method what Own does for a field: it yields a member of
  // T even where the method is inherited.
  b.Field("wantedRotationAngleX", Own<T>(&T::wantedRotationAngleX))
      .Field("wantedRotationAngleY", Own<T>(&T::wantedRotationAngleY))
      .Field("curRotationAngleX", Own<T>(&T::curRotationAngleX))
      .Field("curRotationAngleY", Own<T>(&T::curRotationAngleY))
      .Field("canRotate", Own<T>(&T::canRotate))
      .Field("targetSwitchingSpeed", Own<T>(&T::targetSwitchingSpeed))
      .Field("strafe", Own<T>(&T::strafe))
      .Method("MoveAwayCustom", static_cast<void (T::*)()>(&T::MoveAwayCustom));
}

}  // namespace

void RegisterCameraTypes() {
  auto& reg = TypeRegistry::Get();
  // CameraCtrl stands for the whole set: it is registered below together with the others, so
  // finding it means an earlier call has been here.
  if (reg.Find<CameraCtrl>()) return;
  // These come after the check, so a repeated call skips them as well.
  RegisterRenderTypes();
  RegisterUiTypes();

  // The view record goes before its users: CameraCtrl takes one as defaultAngles and
  // CameraViewSwitcher holds a list of them.
  reg.Register<Angles>("Angles")
      .Field("insideCam", &Angles::insideCam)
      .Field("wantedX", &Angles::wantedX)
      .Field("wantedY", &Angles::wantedY)
      .Field("distance", &Angles::distance)
      .Field("goToDefaultOnMove", &Angles::goToDefaultOnMove)
      .Field("customTarget", &Angles::customTarget)
      .Field("customActions", &Angles::customActions);

  // Each string is the registry's name for a member and is independent of the C++ name, unusual
  // spellings such as RorateYByDegree included. Renaming a member can leave its string alone;
  // changing the string breaks whatever looks the member up by it.
  reg.Register<CameraCtrl>("CameraCtrl")
      .Base<Component>()
      .Field("target", &CameraCtrl::target)
      .Field("zoomWithFOV", &CameraCtrl::zoomWithFOV)
      .Field("canDisplace", &CameraCtrl::canDisplace)
      .Field("wantDistance", &CameraCtrl::wantDistance)
      .Field("distance", &CameraCtrl::distance)
      .Field("maxDist", &CameraCtrl::maxDist)
      .Field("minDist", &CameraCtrl::minDist)
      .Field("camShiftX", &CameraCtrl::camShiftX)
      .Field("camShiftY", &CameraCtrl::camShiftY)
      .Field("xSpeed", &CameraCtrl::xSpeed)
      .Field("ySpeed", &CameraCtrl::ySpeed)
      .Field("yMinLimit", &CameraCtrl::yMinLimit)
      .Field("yMaxLimit", &CameraCtrl::yMaxLimit)
      .Field("fovZoomMin", &CameraCtrl::fovZoomMin)
      .Field("fovZoomMax", &CameraCtrl::fovZoomMax)
      .Field("wantedFOV", &CameraCtrl::wantedFOV)
      .Field("wantedRotationAngleX", &CameraCtrl::wantedRotationAngleX)
      .Field("wantedRotationAngleY", &CameraCtrl::wantedRotationAngleY)
      .Field("curRotationAngleX", &CameraCtrl::curRotationAngleX)
      .Field("curRotationAngleY", &CameraCtrl::curRotationAngleY)
      .Field("canRotate", &CameraCtrl::canRotate)
      .Field("oldShiftPos", &CameraCtrl::oldShiftPos)
      .Field("isGui", &CameraCtrl::isGui)
      .Field("goToDefaultOnMove", &CameraCtrl::goToDefaultOnMove)
      .Field("defaultAngles", &CameraCtrl::defaultAngles)
      .Field("thisCamera", &CameraCtrl::thisCamera)
      .Method("RorateYByDegree", &CameraCtrl::RorateYByDegree)
      .Method("ZoomCamera", &CameraCtrl::ZoomCamera);

  // The current position and the saved camera defaults stay unregistered: they are run-time state,
  // and DoAllPreparations reads the defaults from the live camera while defaultTarget is empty.
  reg.Register<CameraViewSwitcher>("CameraViewSwitcher")
      .Base<Component>()
      .Field("camerasOrder", &CameraViewSwitcher::camerasOrder)
      .Field("angles", &CameraViewSwitcher::angles)
      .Method("GoToSpecificCamera", &CameraViewSwitcher::GoToSpecificCamera)
      .Method("SetNextCamera", &CameraViewSwitcher::SetNextCamera);

  // The plain camera has no yaw limits, so its callback adds nothing.
  RegisterCameraScript(reg.Register<CameraScript>("CameraScript"), [](TypeBuilder<CameraScript>&) {});
  RegisterCameraScript(reg.Register<CameraScriptWithXLimit>("CameraScriptWithXLimit"),
                       [](TypeBuilder<CameraScriptWithXLimit>& b) {
                         // Both limits are declared in CameraScriptWithXLimit itself, so their
                         // pointers already have the right type and need no Own.
                         b.Field("xMinLimit", &CameraScriptWithXLimit::xMinLimit)
                             .Field("xMaxLimit", &CameraScriptWithXLimit::xMaxLimit);
                       });

  // These two have no settings; LookAt works out its targetRotation in Update.
  reg.Register<FaceCamera>("FaceCamera").Base<Component>();
  reg.Register<LookAt>("LookAt").Base<Component>();
  // Only the factor is a setting; rectTransform is found in Awake.
  reg.Register<ScaleUIByDistance>("ScaleUIByDistance")
      .Base<Component>()
      .Field("scaleFactor", &ScaleUIByDistance::scaleFactor);
}

}  // namespace showroom
