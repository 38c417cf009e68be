#include "engine/physics/ColliderPointerEvents.h"

#include <set>

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace showroom {

namespace {
// The hook owns its state; the entry here expires with the loop's hooks, so a new loop at the
// same address gets a new one.
std::map<const FrameLoop*, std::weak_ptr<ColliderPointerEvents>>& Installed() {
  static std::map<const FrameLoop*, std::weak_ptr<ColliderPointerEvents>> map;
  return map;
}
}  // namespace

void ColliderPointerEvents::InstallOn(FrameLoop* loop) {
  if (!loop) return;
  auto& installed = Installed();
  std::erase_if(installed, [](const auto& e) { return e.second.expired(); });
  if (installed.count(loop)) return;
  auto events = std::make_shared<ColliderPointerEvents>();
  loop->AddHook(FramePhase::ColliderEvents, [events] { events->Process(); });
  installed[loop] = events;
}

std::shared_ptr<ColliderPointerEvents> ColliderPointerEvents::On(const FrameLoop* loop) {
  auto it = Installed().find(loop);
  return it == Installed().end() ? nullptr : it->second.lock();
}

void ColliderPointerEvents::Process() {
  const Input& input = Input::Current();
  std::set<int> down;
  std::vector<Ref<SceneObject>> released;
  for (const Touch& t : input.touches()) {
    down.insert(t.fingerId);
    if (t.phase == TouchPhase::Began) {
      pressed_.erase(t.fingerId);
      const Camera* cam = Camera::main();
      if (!cam) continue;
      auto hit = Physics::Raycast(cam->ScreenPointToRay(t.position));
      if (hit && hit->collider) pressed_[t.fingerId] = hit->collider->gameObject();
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      auto it = pressed_.find(t.fingerId);
      if (it == pressed_.end()) continue;
      if (t.phase == TouchPhase::Ended) released.push_back(it->second);
      pressed_.erase(it);
    }
  }
  // Fingers that left the list without an end (input reset) hold nothing any more.
  std::erase_if(pressed_, [&](const auto& e) { return !down.count(e.first); });
  // After the bookkeeping: a handler may change the scene.
  for (const Ref<SceneObject>& o : released)
    if (SceneObject* so = o.Get()) so->SendMouseUp();
}

}  // namespace showroom
