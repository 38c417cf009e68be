/*
 * Checks that the camera components can be reached by name through the type registry, hold their
 * expected field lists, callable methods and defaults, and can be set up from a scene file. The
 * tests look types up by string, so they call RegisterSystemTypes before touching the registry.
 * One compares descriptors with a table, one builds fresh components from their descriptors, and
 * the last writes a scene to a temporary folder, loads it through an AssetStore and runs a frame.
 * That last test follows values from the JSON into the orbit camera, then lets the view switcher
 * overwrite them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/RegisterSystemTypes.h"
#include "camera/CameraCtrl.h"
#include "camera/CameraScriptWithXLimit.h"
#include "camera/CameraViewSwitcher.h"
#include "camera/ScaleUIByDistance.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderLoaders.h"

namespace showroom {
namespace {

// The names keep the order AllFields gives them, so comparing the result with a list also catches
// a reordered field.
std::vector<std::string> FieldNames(const TypeDesc& d) {
  std::vector<std::string> out;
  for (const FieldDesc* f : d.AllFields()) out.push_back(f->name);
  return out;
}

// What scenes and event lists can name on the camera classes, in declaration order.
TEST(CameraRegistration, FieldsInOrderAndEventTargets) {
  RegisterSystemTypes();
  struct Case {
    const char* type;
    std::vector<std::string> fields;
    std::vector<const char*> methods;
  };
  // The two script types share this head and tail. CameraScriptWithXLimit has its two extra limits
  // between them, after yMaxLimit and before wantedRotationAngleX, not at the end.
  const std::vector<std::string> scriptHead = {"target", "wantDistance", "distance", "maxDist", "minDist", "yMinLimit", "yMaxLimit"};
  const std::vector<std::string> scriptTail = {"wantedRotationAngleX", "wantedRotationAngleY", "curRotationAngleX",
                                               "curRotationAngleY", "canRotate", "targetSwitchingSpeed", "strafe"};
  // The first list is taken by value because it is extended in place; scriptHead has to stay
  // unchanged for the second script type.
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& mid, const std::vector<std::string>& b) {
    a.insert(a.end(), mid.begin(), mid.end());
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"Angles", {"insideCam", "wantedX", "wantedY", "distance", "goToDefaultOnMove", "customTarget", "customActions"}, {}},
      {"CameraCtrl",
       {"target", "zoomWithFOV", "canDisplace", "wantDistance", "distance", "maxDist", "minDist", "camShiftX", "camShiftY",
        "xSpeed", "ySpeed", "yMinLimit", "yMaxLimit", "fovZoomMin", "fovZoomMax", "wantedFOV", "wantedRotationAngleX",
        "wantedRotationAngleY", "curRotationAngleX", "curRotationAngleY", "canRotate", "oldShiftPos", "isGui",
        "goToDefaultOnMove", "defaultAngles", "thisCamera"},
       {"RorateYByDegree", "ZoomCamera"}},
      {"CameraViewSwitcher", {"camerasOrder", "angles"}, {"GoToSpecificCamera", "SetNextCamera"}},
      {"CameraScript", join(scriptHead, {}, scriptTail), {"MoveAwayCustom"}},
      {"CameraScriptWithXLimit", join(scriptHead, {"xMinLimit", "xMaxLimit"}, scriptTail), {"MoveAwayCustom"}},
      {"FaceCamera", {}, {}},
      {"LookAt", {}, {}},
      {"ScaleUIByDistance", {"scaleFactor"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The explicit std::string looks the type up by its registered name, the same text a scene
    // file puts in "type". A missing name ends the whole test here, since the lines below
    // dereference the descriptor.
    const TypeDesc* d = TypeRegistry::Get().Find(std::string(c.type));
    ASSERT_NE(d, nullptr);
    // Fields must match exactly, so adding, removing or moving one means updating the table.
    // Methods are checked for presence alone, and a further registered method does not fail the
    // test.
    EXPECT_EQ(FieldNames(*d), c.fields);
    for (const char* m : c.methods) EXPECT_NE(d->FindMethod(m), nullptr) << m;
  }
  // The application controller points the orbit camera at the car through a transform reference.
  const FieldDesc* target = TypeRegistry::Get().Find<CameraCtrl>()->FindField("target");
  // A ComponentRef to Transform is why the scene below gives "target" the id of the car's
  // transform, 2, and not the id of the car object, 1.
  EXPECT_EQ(target->type.kind, FieldKind::ComponentRef);
  EXPECT_EQ(*target->type.cppType, typeid(Transform));
}

// Builds components through the descriptor's create function, outside any scene and with no frame
// run, so the values seen are those a component has before a file's fields are applied.
TEST(CameraRegistration, NewComponentsHaveTheirDefaults) {
  RegisterSystemTypes();
  auto make = [](const char* type) { return TypeRegistry::Get().Find(std::string(type))->create(); };
  // The returned object has to stay in a local for as long as the cast pointer is used, because
  // the cast only borrows it.
  auto ctrlObj = make("CameraCtrl");
  auto* ctrl = dynamic_cast<CameraCtrl*>(ctrlObj.get());
  ASSERT_NE(ctrl, nullptr);
  EXPECT_FALSE(ctrl->zoomWithFOV);
  EXPECT_FALSE(ctrl->canDisplace);
  EXPECT_FLOAT_EQ(ctrl->distance, 10.f);
  EXPECT_FLOAT_EQ(ctrl->maxDist, 160.f);
  EXPECT_FLOAT_EQ(ctrl->minDist, 1.f);
  EXPECT_FLOAT_EQ(ctrl->xSpeed, 250.f);
  EXPECT_FLOAT_EQ(ctrl->ySpeed, 120.f);
  EXPECT_FLOAT_EQ(ctrl->yMinLimit, -20.f);
  EXPECT_FLOAT_EQ(ctrl->yMaxLimit, 80.f);
  EXPECT_FLOAT_EQ(ctrl->fovZoomMin, 40.f);
  EXPECT_FLOAT_EQ(ctrl->fovZoomMax, 85.f);
  EXPECT_FALSE(ctrl->isGui);
  EXPECT_FALSE(ctrl->goToDefaultOnMove);
  EXPECT_FALSE(ctrl->target);

  auto viewsObj = make("CameraViewSwitcher");
  auto* views = dynamic_cast<CameraViewSwitcher*>(viewsObj.get());
  ASSERT_NE(views, nullptr);
  // A new switcher has nine order entries, all 0, but no views to go with them; the views have to
  // be authored.
  EXPECT_EQ(views->camerasOrder, std::vector<int>(9, 0));
  EXPECT_TRUE(views->angles.empty());
  EXPECT_EQ(views->CurrentPosition(), 0);

  auto scriptObj = make("CameraScriptWithXLimit");
  auto* script = dynamic_cast<CameraScriptWithXLimit*>(scriptObj.get());
  ASSERT_NE(script, nullptr);
  EXPECT_FLOAT_EQ(script->distance, 10.f);
  EXPECT_FLOAT_EQ(script->maxDist, 160.f);
  EXPECT_FLOAT_EQ(script->minDist, 1.f);
  EXPECT_FLOAT_EQ(script->targetSwitchingSpeed, 5.f);
  EXPECT_FLOAT_EQ(script->xMinLimit, 0.f);
  EXPECT_FLOAT_EQ(script->xMaxLimit, 180.f);
  EXPECT_FALSE(script->InViewMode());

  auto scaleObj = make("ScaleUIByDistance");
  EXPECT_FLOAT_EQ(dynamic_cast<ScaleUIByDistance*>(scaleObj.get())->scaleFactor, 0.1f);
}

// A scene file authors the orbit camera and its views, the views' own targets and actions.
TEST(CameraRegistration, SceneFilesAuthorTheRigAndItsViews) {
  RegisterSystemTypes();
  TestHarness h;
  // Made active before loading and cleared again at the end, because the active scene is global
  // while the scene itself belongs to this test's harness.
  Scene::SetActive(&h.scene());
  // The process id keeps test processes running at the same time out of each other's folder.
  auto dir = std::filesystem::path(::testing::TempDir()) / ("showroom-camera-scene-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  AssetStore store;
  store.SetRoot(dir.string());
  RegisterRenderLoaders(store);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Load reads the file. Ids tie the objects together: target 2 is the car's transform,
  // customTarget 4 the seat's transform, and the action's target 7 the CameraCtrl component. The
  // order list is 0 to 8, so position and view index agree.
  std::ofstream(dir / "rig.scene.json") << R"({ "version": 1, "objects": [
    { "id": 1, "name": "Car", "transform": { "id": 2, "position": [0, 0.5, 0] } },
    { "id": 3, "name": "Seat", "transform": { "id": 4, "position": [0.2, 1.1, -0.4] } },
    { "id": 5, "name": "Main Camera", "tag": "MainCamera",
      "components": [
        { "id": 6, "type": "Camera" },
        { "id": 7, "type": "CameraCtrl", "fields": { "target": 2, "distance": 6, "minDist": 3,
          "defaultAngles": { "wantedX": 5 } } } ] },
    { "id": 8, "name": "Views", "components": [ { "id": 9, "type": "CameraViewSwitcher", "fields": {
      "camerasOrder": [0, 1, 2, 3, 4, 5, 6, 7, 8],
      "angles": [
        { "wantedX": 30, "distance": 5,
          "customActions": [ { "target": 7, "operation": "RorateYByDegree", "argument": 90 } ] },
        { "insideCam": true, "wantedX": -90, "customTarget": 4 },
        {}, {}, {}, {}, {}, {}, { "wantedX": 150, "wantedY": 12, "distance": 8 } ] } } ] }
  ] })";
  std::string error;
  ASSERT_TRUE(SceneFile::Load(store, "rig.scene.json", h.scene(), error)) << error;
  auto* ctrl = h.scene().FindObjectOfType<CameraCtrl>();
  auto* views = h.scene().FindObjectOfType<CameraViewSwitcher>();
  ASSERT_TRUE(ctrl && views);
  ASSERT_TRUE(ctrl->target);
  EXPECT_EQ(ctrl->target->gameObject()->name, "Car");
  // The file does not author thisCamera, yet it is already set after loading, before the first
  // frame.
  EXPECT_EQ(ctrl->thisCamera.Get(), h.scene().FindObjectOfType<Camera>());
  EXPECT_FLOAT_EQ(ctrl->defaultAngles.wantedX, 5.f);
  ASSERT_EQ(views->angles.size(), 9u);
  // Up to here the authored wantedX of 5 stands. The first frame puts the last of the nine views
  // in its place, with wantedX 150.
  h.Step();
  EXPECT_FLOAT_EQ(ctrl->defaultAngles.wantedX, 150.f) << "the switcher's default view replaces the authored one";
  // The view's own wantedX of 30 becomes the wanted angle, while its action's argument of 90 shows
  // up in the current angle. The view asks for distance 5, but the distance reads 3, the authored
  // minDist.
  views->GoToSpecificCamera(0);
  EXPECT_FLOAT_EQ(ctrl->curRotationAngleX, 90.f) << "the view's action ran";
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleX, 30.f);
  EXPECT_FLOAT_EQ(ctrl->distance, 3.f);
  // View 1 is an inside view with its own target: the orbit target moves from the car to the seat,
  // and zooming changes over to the field of view.
  views->GoToSpecificCamera(1);
  ASSERT_TRUE(ctrl->target);
  EXPECT_EQ(ctrl->target->gameObject()->name, "Seat");
  EXPECT_TRUE(ctrl->zoomWithFOV);
  // The scene is emptied while it is still the active one, and the pointer is cleared before the
  // harness goes out of scope.
  h.scene().Unload();
  Scene::SetActive(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace showroom
