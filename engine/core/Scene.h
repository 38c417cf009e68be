#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SceneObject.h"
#include "Transform.h"

namespace showroom {

struct TypeDesc;

// One loaded scene: its root objects and the per-moment behaviour lists the frame loop runs.
class Scene {
 public:
  explicit Scene(std::string name = "Scene");
  ~Scene();
  Scene(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex = -1;

  // The scene that Instantiate and the free functions act on.
  static Scene* Active();
  static void SetActive(Scene* s);

  SceneObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  // Takes a detached hierarchy (built by a loader or a copy) into the scene under parent;
  // creation and enable run for it before this returns when it ends up active.
  SceneObject* Attach(std::unique_ptr<SceneObject> root, Transform* parent = nullptr);
  // Takes several detached roots at once (a scene file): every object is in the scene before the
  // first Awake runs, so lookups from Awake see the whole loaded scene.
  void AttachAll(std::vector<std::unique_ptr<SceneObject>> roots);

  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

  // Deep copy of original (a template or a scene object): references inside the copy point into
  // the copy, references outside stay.
  SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                           Transform* parent = nullptr);
  // A detached deep copy, not part of any scene (used for templates and by Instantiate).
  static std::unique_ptr<SceneObject> Clone(const SceneObject& original);
  // Builds detached hierarchies (loaders, templates): appends child under parent; both must be
  // outside any scene.
  static bool AppendDetachedChild(SceneObject& parent, std::unique_ptr<SceneObject> child);

  // Destroy at the end of the frame; DestroyImmediate at once. Both run OnDisable/OnDestroy first.
  void Destroy(Object* target);
  void DestroyImmediate(Object* target);

  // Lookups, depth-first from the first root. Active objects only unless includeInactive.
  template <typename T> T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    for (auto& r : roots_)
      if (!r->VisitSubtree(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
          }))
        break;
    return found;
  }
  template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_) {
      auto got = r->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), got.begin(), got.end());
    }
    return out;
  }
  // The first component whose class is exactly T (not a subclass).
  template <typename T> T* FindObjectOfExactType(bool includeInactive = false) const {
    for (auto* c : FindObjectsOfType<T>(includeInactive))
      if (typeid(*c) == typeid(T)) return c;
    return nullptr;
  }
  // Every component on an active object implementing interface I, class by class in registry
  // order, within a class in scene order.
  template <typename I> std::vector<I*> FindInterfaces() const {
    std::vector<I*> out;
    for (void* p : FindInterfacesRaw(typeid(I))) out.push_back(static_cast<I*>(p));
    return out;
  }
  std::vector<void*> FindInterfacesRaw(const std::type_info& iface) const;
  // An active object by name, or by path "a/b/c" from a root.
  SceneObject* Find(const std::string& nameOrPath) const;
  void ForEachObject(bool includeInactive, const std::function<void(SceneObject&)>& fn) const;
  size_t ObjectCount() const;

  // Frame moments, run by the frame loop in this order.
  void RunStarts();
  void RunUpdates();
  void RunRoutines();
  void RunDelayedCalls();
  void RunLateUpdates();
  void RunGui();
  void RunPause(bool paused);
  void EndOfFrame();
  // Tears everything down with OnDisable/OnDestroy (scene unload).
  void Unload();


 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  struct DelayedCall {
    Component* target;
    std::shared_ptr<Liveness> liveness;
    std::string operation;
    double due;
    int frame;
    uint64_t order;
  };

  void Reparent(SceneObject* o, SceneObject* newParent);
  // Takes an object and its subtree into an activation when it is active itself, marking it.
  static bool MarkActive(SceneObject& o);
  void Activate(SceneObject& root);
  void Deactivate(SceneObject& root);
  void AwakeAndEnable(std::vector<SceneObject*>& objs);
  void RegisterBehaviour(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void EndComponent(Component* c);
  void DestroyComponentNow(Component* c);
  void DestroyObjectNow(SceneObject* o);
  void DetachFromParent(SceneObject* o, std::unique_ptr<SceneObject>& out);
  std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(SceneObject* o);
  void AddRoutine(const std::shared_ptr<RoutineState>& s);
  void ResumeRoutine(const std::shared_ptr<RoutineState>& s);

  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  // Behaviours in creation order; null where destroyed, compacted at frame end. The flags mirror
  // the component's state so the per-frame loops read only this array.
  struct Slot {
    Component* c;
    uint8_t flags;
  };
  static constexpr uint8_t RUNNABLE = 1, STARTED = 2, NO_UPDATE = 4, NO_LATE_UPDATE = 8, NO_GUI = 16;
  void SetRunnable(Component* c, bool on);
  template <typename F> void RunMoment(uint8_t mask, uint8_t want, F&& moment);
  std::vector<Slot> live_;
  size_t liveCount_ = 0;
  bool startsPending_ = false;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<DelayedCall> delayed_;
  uint64_t delayedOrder_ = 0;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<std::unique_ptr<SceneObject>> graveyardObjects_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  int dispatching_ = 0;
  bool unloading_ = false;
};

// Shorthands on the active scene.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent = nullptr);
void Destroy(Object* target);
void DestroyImmediate(Object* target);

}  // namespace showroom
