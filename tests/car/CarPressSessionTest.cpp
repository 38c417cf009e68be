#include <gtest/gtest.h>

#include "app/AppController.h"
#include "car/CarPressed.h"
#include "car/Door.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

// The shipped main scene driven by data/input/drag-car.input at the frame time of the headless
// runs: a tap on the driver door, then a press held on the car.
class CarPressSessionTest : public MainSceneSession {
 protected:
  void SetUp() override {
    MainSceneSession::SetUp();
    LoadMainScene();
    Play("drag-car.input");
  }
  // What the ray through a pixel meets first on a layer.
  Collider* Under(glm::vec2 pixel, const char* layer) {
    auto hit = Physics::Raycast(Camera::MainOf(h.scene())->ScreenPointToRay(pixel), Physics::INFINITE_DISTANCE,
                                Layers::GetMask({layer}));
    return hit ? hit->collider.Get() : nullptr;
  }

};

TEST_F(CarPressSessionTest, TapOpensTheDoorAndAHeldPressCountsAfterHalfASecond) {
  h.Step(15);
  AppController* app = AppController::instance.Get();
  ASSERT_NE(app, nullptr);
  SceneObject* car = app->currentCarGameobject.Get();
  ASSERT_TRUE(car && car->activeInHierarchy()) << "placed before the script's first touch";
  SceneObject* doorObject = car->transform()->Find("Door_FL")->gameObject();
  auto* door = doorObject->GetComponent<Door>();
  // The script's points are on what they are meant for.
  EXPECT_EQ(Under({760, 360}, "Clickable"), doorObject->GetComponent<MeshCollider>());
  EXPECT_EQ(Under({400, 380}, "CarMovement"), car->GetComponent<BoxCollider>());
  EXPECT_NE(Under({400, 380}, "Clickable"), doorObject->GetComponent<MeshCollider>()) << "the held press is off the door";

  ASSERT_FALSE(door->Opened());
  h.Step();  // frame 15: the tap lands on the door
  EXPECT_TRUE(door->Opened());
  const glm::vec3 placed = car->transform()->position();
  const glm::quat heading = car->transform()->rotation();

  h.Step(34);  // frames 16..49
  std::vector<bool> pressed;
  for (int frame = 50; frame <= 111; ++frame) {
    h.Step();
    pressed.push_back(app->ObjectPressed());
  }
  // Down on 50; the timer passes 0.5 s in the frame it reads 16 x 0.0333 = 0.533 (frame 65);
  // the finger lifts on 110.
  for (int frame = 50; frame <= 111; ++frame)
    EXPECT_EQ(pressed[size_t(frame - 50)], frame >= 65 && frame < 110) << "frame " << frame;
  EXPECT_TRUE(door->Opened()) << "the held press was not a tap on the door";
  // The simple-mode controller has no drag point to offer: a held press leaves the car where it
  // was placed, and no drag ever started (it would have vibrated).
  EXPECT_EQ(car->transform()->position(), placed);
  EXPECT_EQ(car->transform()->rotation(), heading);
  EXPECT_EQ(h.input().vibrationCount(), 0);
}

}  // namespace
}  // namespace showroom
