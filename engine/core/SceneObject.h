#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Component.h"
#include "Log.h"

namespace showroom {

class Scene;
class Transform;

// A node of the scene: name, own active flag, layer, a Transform and ordered components.
// An object owns its components and its children.
class SceneObject : public Object {
 public:
  explicit SceneObject(std::string name = "SceneObject");
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself, all its ancestors active, and part of a scene.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int layer() const { return layer_; }
  void SetLayer(int layer);
  std::string tag;

  // Adds a component; on an active object its Awake and OnEnable run before this returns.
  template <typename T, typename... A> T* AddComponent(A&&... args) {
    return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T(std::forward<A>(args)...))));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  // A Transform subclass replaces the object's transform, keeping its pose.
  Transform* ReplaceTransform(std::unique_ptr<Transform> t);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <typename T> T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <typename T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // This object and its descendants, depth first.
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](const SceneObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitSubtree(includeInactive, [&](const SceneObject& o) {
      for (auto* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object and its ancestors, nearest first.
  template <typename T> T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (includeInactive || o->activeInHierarchy_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <typename T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const SceneObject* o = this; o; o = o->parent_)
      if (includeInactive || o->activeInHierarchy_)
        for (auto* t : o->GetComponents<T>()) out.push_back(t);
    return out;
  }

  // Depth-first pre-order walk; visit returns false to stop. Inactive subtrees are skipped
  // unless includeInactive. Walks by an explicit stack: a hierarchy may be deeper than the call
  // stack could follow.
  template <typename F> bool VisitSubtree(bool includeInactive, F&& visit) const {
    std::vector<const SceneObject*> stack{this};
    while (!stack.empty()) {
      const SceneObject* o = stack.back();
      stack.pop_back();
      if (!includeInactive && !o->activeInHierarchy_) continue;
      if (!visit(*o)) return false;
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return true;
  }
  // Pre-order, by an explicit stack: `enter` decides whether a node and its subtree are taken.
  template <typename F> void CollectSubtree(std::vector<SceneObject*>& out, F&& enter) {
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (!enter(*o)) continue;
      out.push_back(o);
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
  }

  // Calls OnMouseUp on the enabled components of an active object (physics dispatches this).
  void SendMouseUp();

  bool IsDestroyPending() const { return destroyPending_; }
  std::string ToString() const override;

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void SetSceneRecursive(Scene* s);

  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool destroying_ = false;
  int layer_ = 0;
};

template <typename T> T* Component::GetComponent() const { return object_ ? object_->GetComponent<T>() : nullptr; }
template <typename T> T* Component::GetComponentInChildren(bool inc) const {
  return object_ ? object_->GetComponentInChildren<T>(inc) : nullptr;
}
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return object_ ? object_->GetComponentsInChildren<T>(inc) : std::vector<T*>{};
}
template <typename T> T* Component::GetComponentInParent(bool inc) const {
  return object_ ? object_->GetComponentInParent<T>(inc) : nullptr;
}

}  // namespace showroom
