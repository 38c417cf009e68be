/*
 * Links a component to its object and scene and manages its coroutines and delayed calls. Starting
 * a coroutine checks that the object is active, then Adopt shares one state between the component,
 * the scene and the returned handle. Delayed calls live in the scene's list, which the Invoke
 * functions fill, filter and search by target. The scene is reached through the owning object, so
 * a component without one has neither scene nor transform.
 */
#include "Component.h"

#include <algorithm>

#include "Log.h"
#include "Scene.h"
#include "Time.h"
#include "Transform.h"
#include "TypeRegistry.h"

namespace showroom {

Component::Component() = default;
Component::Component(const Component& o) : Object(o), participates_(o.participates_), enabled_(o.enabled_) {}

Component::~Component() {
  // The states are shared and can outlive the component, so its routines are ended here.
  for (auto& r : routines_) r->Destroy();
}

void Component::MarkUnused(unsigned flag) {
  Scene* s = scene();
  // The slot is trusted only after checking its range and that it still holds this component;
  // otherwise another component would be flagged.
  if (s && slot_ < s->live_.size() && s->live_[slot_].c == this) s->live_[slot_].flags |= uint8_t(flag);
}

Transform* Component::transform() const { return object_ ? object_->transform() : nullptr; }
Scene* Component::scene() const { return object_ ? object_->scene() : nullptr; }

bool Component::IsActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy() && !destroyed_; }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Scene* s = scene();
  // The new value is already stored; before Awake or under an inactive object nothing more
  // happens. A scene implies an object, so object_ needs no check of its own.
  if (!s || !awoken_ || destroyed_ || !object_->activeInHierarchy()) return;
  if (on) s->EnableComponent(this);
  else s->DisableComponent(this);
}

const TypeDesc* Component::Type() const { return TypeRegistry::Get().TypeOf(*this); }

std::string Component::TypeName() const {
  if (auto* t = Type()) return t->name;
  return typeid(*this).name();
}

std::string Component::ToString() const { return (object_ ? object_->name : name) + " (" + TypeName() + ")"; }

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!routine.Valid()) return {};
  if (!CanStartRoutines()) return {};
  return Adopt(std::move(routine), "");
}

bool Component::CanStartRoutines() const {
  if (scene() && !destroyed_ && object_->activeInHierarchy()) return true;
  Log::Error("Coroutine couldn't be started because the the game object '" + (object_ ? object_->name : name) +
             "' is inactive!");
  return false;
}

// Needs a valid routine and a scene; both callers check these first. Release hands the coroutine
// over to the state, and the promise gets a reference back to it.
RoutineHandle Component::Adopt(Routine routine, const std::string& routineName) {
  auto state = std::make_shared<RoutineState>();
  state->name = routineName;
  state->handle = routine.Release();
  state->handle.promise().state = state;
  state->owner = this;
  state->ownerLiveness = LivenessToken();
  routines_.push_back(state);
  scene()->AddRoutine(state);
  return RoutineHandle(state);
}

RoutineHandle Component::StartCoroutine(const std::string& routineName, const Value& argument) {
  const TypeDesc* t = Type();
  const RoutineDesc* r = t ? t->FindRoutine(routineName) : nullptr;
  if (!r) {
    Log::Error("Coroutine '" + routineName + "' couldn't be started: " + ToString() + " has no such routine");
    return {};
  }
  // Checked before start, so no coroutine is created for an object that cannot run it.
  if (!CanStartRoutines()) return {};
  Routine routine = r->start(this, argument);
  if (!routine.Valid()) return {};
  return Adopt(std::move(routine), routineName);
}

static void StopState(const std::shared_ptr<RoutineState>& r) {
  if (r->finished) return;
  if (r->running) {
    r->stopRequested = true;  // it is on the stack: the scheduler destroys it after it suspends
  } else {
    r->Destroy();
  }
}

void Component::StopCoroutine(const std::string& routineName) {
  // Loops over a copy, which keeps the states alive and the loop intact if stopping one changes
  // routines_.
  for (auto& r : std::vector(routines_))
    if (r->name == routineName) StopState(r);
}

void Component::StopCoroutine(const RoutineHandle& h) {
  // A handle to another component's routine is ignored.
  if (h.State() && h.State()->owner == this) StopState(h.State());
}

void Component::StopAllCoroutines() {
  for (auto& r : std::vector(routines_)) StopState(r);
}

bool Component::IsRoutineRunning(const std::string& routineName) const {
  // Finished states can still be in the list, so the name alone is not enough.
  for (auto& r : routines_)
    if (r->name == routineName && !r->finished) return true;
  return false;
}

void Component::Invoke(const std::string& operation, float seconds) {
  Scene* s = scene();
  if (!s) {
    Log::Error("Invoke of '" + operation + "' on " + ToString() + " outside a scene");
    return;
  }
  // Stores the due time, so 2.5 seconds asked for at time 10 is due at 12.5. The operation name is
  // not checked here.
  s->delayed_.push_back({this, LivenessToken(), operation, Time::time + double(seconds), Time::frameCount,
                         s->delayedOrder_++});
}

void Component::CancelInvoke() {
  if (Scene* s = scene())
    std::erase_if(s->delayed_, [this](const Scene::DelayedCall& d) { return d.target == this; });
}

void Component::CancelInvoke(const std::string& operation) {
  if (Scene* s = scene())
    std::erase_if(s->delayed_,
                  [&](const Scene::DelayedCall& d) { return d.target == this && d.operation == operation; });
}

bool Component::IsInvoking() const {
  // An entry can outlast its target and a new component can reuse the address, so the token must
  // be alive as well.
  if (Scene* s = scene())
    for (auto& d : s->delayed_)
      if (d.target == this && d.liveness->alive) return true;
  return false;
}

bool Component::IsInvoking(const std::string& operation) const {
  if (Scene* s = scene())
    for (auto& d : s->delayed_)
      if (d.target == this && d.operation == operation && d.liveness->alive) return true;
  return false;
}

}  // namespace showroom
