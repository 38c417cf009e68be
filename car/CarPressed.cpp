#include "car/CarPressed.h"

#include "app/AppController.h"
#include "car/ColliderInteraction.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace showroom {

void CarPressed::Update() {
  const Input& input = Input::Current();
  const int count = input.touchCount();
  if (count == 1 && input.GetTouch(0).phase == TouchPhase::Began) {
    if (const Camera* cam = Camera::main()) {
      if (Physics::Raycast(cam->ScreenPointToRay(input.GetTouch(0).position), Physics::INFINITE_DISTANCE,
                           Layers::GetMask({CAR_MOVEMENT_LAYER_NAME}))) {
        carPressTimer = 0.f;
        pressed = true;
      }
    }
  }
  // A cancelled touch ends the press too: the system took the finger away, and a press left
  // standing would let the next touch anywhere drag the car.
  const TouchPhase phase = count == 1 ? input.GetTouch(0).phase : TouchPhase::Began;
  if ((count == 1 && (phase == TouchPhase::Ended || phase == TouchPhase::Canceled)) || count >= 2) pressed = false;
  if (ColliderInteraction::PointerOverUI()) pressed = false;
  carPressTimer += Time::deltaTime;
  if (AppController* app = AppController::instance.Get()) app->SetObjectPressed(carPressTimer > carPressTime && pressed);
}

}  // namespace showroom
