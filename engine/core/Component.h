#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Object.h"
#include "Ref.h"
#include "Routine.h"
#include "Value.h"

namespace showroom {

class SceneObject;
class Transform;
class Scene;
struct TypeDesc;

// A behaviour attached to a scene object. The engine calls its lifecycle moments:
// Awake once when its object first becomes active in the hierarchy (also when the component is
// disabled), OnEnable/OnDisable, Start once before its first Update (only while enabled),
// Update, LateUpdate, OnMouseUp (a press that began on its collider was released), OnGUI,
// OnApplicationPause and OnDestroy. Within one moment components run in creation order.
class Component : public Object {
 public:
  Component();
  // Copies settings only: the copy is a new, not yet created component.
  Component(const Component& other);
  ~Component() override;

  SceneObject* gameObject() const { return object_; }
  Transform* transform() const;
  Scene* scene() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;

  // Lifecycle moments, overridden by behaviours.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The base versions mark the moment as unused so the frame loop stops calling it.
  virtual void Update() { MarkUnused(1u << 2); }
  virtual void LateUpdate() { MarkUnused(1u << 3); }
  virtual void OnMouseUp() {}
  virtual void OnGUI() { MarkUnused(1u << 4); }
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnDestroy() {}

  // Routines. A routine runs synchronously up to its first wait.
  RoutineHandle StartCoroutine(Routine routine);
  // Starts a routine registered under this name in the type registry, with one argument.
  RoutineHandle StartCoroutine(const std::string& name, const Value& argument = {});
  void StopCoroutine(const std::string& name);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();
  bool IsRoutineRunning(const std::string& name) const;

  // One-shot delayed calls of a registered operation, after scaled seconds.
  void Invoke(const std::string& operation, float seconds);
  void CancelInvoke();
  void CancelInvoke(const std::string& operation);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& operation) const;

  // Component lookups on this component's object (see SceneObject).
  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent(bool includeInactive = false) const;

  // Registered type of the most derived class, or null when unregistered.
  const TypeDesc* Type() const;
  std::string TypeName() const;
  std::string ToString() const override;

  bool IsAwake() const { return awoken_; }
  bool IsStarted() const { return started_; }

 protected:
  // Transform opts out of the behaviour lists.
  bool participates_ = true;

 private:
  friend class SceneObject;
  friend class Scene;
  void MarkUnused(unsigned flag);
  // Takes a routine into this component's and its scene's lists and runs it to its first wait.
  RoutineHandle Adopt(Routine routine, const std::string& routineName);
  // False, with the error line, when the object is not active in a scene.
  bool CanStartRoutines() const;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnabled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroyed_ = false;
  bool runnable_ = false;  // awake, enabled and active in hierarchy
  size_t slot_ = SIZE_MAX; // index in the scene's behaviour list
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace showroom

#include "SceneObject.h"
