/*
 * Checks how CarModel completes a car in the scene from a model asset at the moment its object is
 * switched on. The fixture builds a small model tree by hand. Each test creates an inactive root,
 * gives it the binding and some children, and then activates it. Children are matched to model
 * nodes by name: a match takes over the node's data, a node without a match is copied in, and a
 * renderer without a match is reported.
 */
#include <gtest/gtest.h>

#include "car/CarModel.h"
#include "engine/core/MathUtil.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRenderTypes.h"

namespace showroom {
namespace {

class CarModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    Scene::SetActive(&h.scene());
    // Model: testcar / TestCar / {Body (paint), Lights (lamp) / Bulb}
    model = std::make_shared<ModelAsset>();
    model->name = "testcar";
    // The fixture holds the materials and the mesh for the length of a test, while the renderers
    // are handed plain pointers to them.
    paint = std::make_shared<Material>(Shader::Find("Showroom/BakedLit"), "Body_Paint");
    lamp = std::make_shared<Material>(Shader::Find("Showroom/BakedLit"), "Headlight");
    mesh = std::make_shared<Mesh>();
    model->root = std::make_unique<SceneObject>("testcar");
    auto car = std::make_unique<SceneObject>("TestCar");
    auto body = std::make_unique<SceneObject>("Body");
    // The height of 0.5 here and the turn of 30 degrees below differ from a new object's pose, so
    // a test can tell that the pose came from the model.
    body->transform()->SetLocalPosition(glm::vec3(0, 0.5f, 0));
    auto* br = body->AddComponent<MeshRenderer>();
    br->mesh = mesh.get();
    br->SetSharedMaterials({paint.get()});
    auto lights = std::make_unique<SceneObject>("Lights");
    lights->transform()->SetLocalRotation(math::Euler(0, 30, 0));
    lights->AddComponent<MeshRenderer>()->SetSharedMaterials({lamp.get()});
    // The tree is put together from the leaves up, because each append moves the child into its
    // parent and leaves the local pointer empty.
    Scene::AppendDetachedChild(*lights, std::make_unique<SceneObject>("Bulb"));
    Scene::AppendDetachedChild(*car, std::move(body));
    Scene::AppendDetachedChild(*car, std::move(lights));
    Scene::AppendDetachedChild(*model->root, std::move(car));
  }
  TestHarness h;
  std::shared_ptr<ModelAsset> model;
  std::shared_ptr<Material> paint, lamp;
  std::shared_ptr<Mesh> mesh;
};

TEST_F(CarModelTest, FillsListedObjectsAndCopiesInTheRest) {
  auto* root = h.scene().CreateObject("TestCar");
  // The root stays off while the model, the path and the children are set, since the filling
  // happens on activation and works with what is there by then.
  root->SetActive(false);
  auto* binding = root->AddComponent<CarModel>();
  binding->model = model.get();
  binding->modelPath = "TestCar";
  auto* body = h.scene().CreateObject("Body", root->transform());
  auto* bodyRenderer = body->AddComponent<MeshRenderer>();
  root->SetActive(true);

  // The renderer refers to the model's own mesh, not to a copy of it.
  EXPECT_EQ(bodyRenderer->mesh.Get(), mesh.get());
  ASSERT_EQ(bodyRenderer->sharedMaterials().size(), 1u);
  EXPECT_EQ(bodyRenderer->sharedMaterials()[0].Get(), paint.get());
  EXPECT_NEAR(body->transform()->localPosition().y, 0.5f, 1e-6f);
  Transform* lights = root->transform()->Find("Lights");
  ASSERT_NE(lights, nullptr);
  EXPECT_NEAR(lights->localEulerAngles().y, 30.f, 1e-3f);
  EXPECT_NE(lights->Find("Bulb"), nullptr);
  auto* lr = lights->gameObject()->GetComponent<MeshRenderer>();
  ASSERT_NE(lr, nullptr);
  EXPECT_EQ(lr->sharedMaterials()[0]->name, "Headlight");
  // Body was filled in place and Lights was added, which makes two. A third child would mean that
  // Body had been copied in beside the existing one.
  EXPECT_EQ(root->transform()->childCount(), 2);
}

TEST_F(CarModelTest, RendererUnderANameTheModelLacksIsWarned) {
  auto* root = h.scene().CreateObject("TestCar");
  root->SetActive(false);
  auto* binding = root->AddComponent<CarModel>();
  binding->model = model.get();
  binding->modelPath = "TestCar";
  h.scene().CreateObject("Bodyy", root->transform())->AddComponent<MeshRenderer>();
  h.scene().CreateObject("Body", root->transform())->AddComponent<MeshRenderer>();
  // Three names are missing from the model, but only Bodyy and Bulbb carry a renderer, so two
  // warnings are expected and this object causes none.
  h.scene().CreateObject("Hotspot", root->transform());  // not a renderer: the template's own
  auto* lights = h.scene().CreateObject("Lights", root->transform());
  h.scene().CreateObject("Bulbb", lights->transform())->AddComponent<MeshRenderer>();
  root->SetActive(true);
  auto warnings = h.log().Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 2u);
  // The nested Bulbb is reported before Bodyy, although Bodyy was created first. The checks rely
  // on that order.
  EXPECT_NE(warnings[0].find("Bulbb expected a node of that name under Lights"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("Bodyy expected a node of that name under TestCar"), std::string::npos) << warnings[1];
}

TEST_F(CarModelTest, AuthoredMaterialsWinAndAMissingNodeIsAnError) {
  auto* root = h.scene().CreateObject("TestCar");
  root->SetActive(false);
  auto* binding = root->AddComponent<CarModel>();
  binding->model = model.get();
  binding->modelPath = "TestCar";
  auto* body = h.scene().CreateObject("Body", root->transform())->AddComponent<MeshRenderer>();
  // The material is set before activation and differs from the model's paint, so the test can see
  // that it survives while the missing mesh is still filled in.
  body->SetSharedMaterials({lamp.get()});
  root->SetActive(true);
  EXPECT_EQ(body->sharedMaterials()[0].Get(), lamp.get());
  EXPECT_EQ(body->mesh.Get(), mesh.get());

  auto* other = h.scene().CreateObject("Other");
  other->SetActive(false);
  auto* wrong = other->AddComponent<CarModel>();
  wrong->model = model.get();
  wrong->modelPath = "NoSuchNode";
  other->SetActive(true);
  EXPECT_TRUE(h.log().Contains(LogLevel::Error, "Car model testcar has no node NoSuchNode"));
  // With no node to start from nothing is copied, not even the parts of the model that do exist.
  EXPECT_EQ(other->transform()->childCount(), 0);
}

}  // namespace
}  // namespace showroom
