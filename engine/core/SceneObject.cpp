/*
 * Builds, activates, extends and tears down scene nodes. The first component slot holds the
 * Transform from construction on, and components added later follow in order. Activity changes and
 * component start-up are passed to the scene, so an object outside a scene just records its own
 * flag.
 */
#include "SceneObject.h"

#include "Scene.h"
#include "Transform.h"

namespace showroom {

SceneObject::SceneObject(std::string n) : Object(std::move(n)) {
  auto t = std::make_unique<Transform>();
  // Linked by hand: AddComponent would go on to ReplaceTransform, which needs an existing
  // transform to copy from.
  t->object_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
  MarkDead();
  // Frees the subtree without recursion, deepest first, so every object still has its parent
  // (and the parent its list) while it goes.
  std::vector<std::unique_ptr<SceneObject>*> below;
  for (auto& c : children_)
    if (c) below.push_back(&c);
  for (size_t i = 0; i < below.size(); ++i)
    for (auto& g : (*below[i])->children_)
      if (g) below.push_back(&g);
  // The list is breadth-first: with children B and C, and D under B, it holds B, C, D and is freed
  // as D, C, B. reset() leaves a null slot in place, so the collected slot pointers stay valid.
  for (size_t i = below.size(); i-- > 0;) below[i]->reset();
  children_.clear();
  for (auto& c : components_) c->MarkDead();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!scene_) return;
  // Under an inactive parent the effective state cannot change, so the new flag is just kept.
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  if (!parentActive) return;
  if (active) scene_->Activate(*this);
  else scene_->Deactivate(*this);
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("A layer must be in the range 0..31, not " + std::to_string(layer));
    return;
  }
  layer_ = layer;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  if (auto* t = dynamic_cast<Transform*>(component.get())) {
    component.release();
    return ReplaceTransform(std::unique_ptr<Transform>(t));
  }
  Component* c = component.get();
  c->object_ = this;
  components_.push_back(std::move(component));
  if (scene_ && activeInHierarchy_) {
    scene_->RegisterBehaviour(c);
    if (c->participates_) {
      c->Awake();
      // Awake may have destroyed or disabled the component or switched the object off, so the
      // state is checked again.
      if (c->object_ && !c->destroyed_ && c->enabled_ && activeInHierarchy_) scene_->EnableComponent(c);
    }
  }
  return c;
}

Transform* SceneObject::ReplaceTransform(std::unique_ptr<Transform> t) {
  Transform* old = transform_;
  t->localPosition_ = old->localPosition_;
  t->localRotation_ = old->localRotation_;
  t->localScale_ = old->localScale_;
  t->object_ = this;
  transform_ = t.get();
  old->MarkDead();
  // This frees the old transform, so its pose must be read and transform_ repointed before.
  components_[0] = std::move(t);
  transform_->MarkDirty();
  return transform_;
}

void SceneObject::SendMouseUp() {
  if (!activeInHierarchy_) return;
  // Gathered first, since a handler may add components and so invalidate a loop over components_.
  std::vector<Ref<Component>> targets;
  for (auto& c : components_)
    if (c->runnable_) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (auto* c = r.Get(); c && c->runnable_) c->OnMouseUp();
}

void SceneObject::SetSceneRecursive(Scene* s) {
  VisitSubtree(true, [s](const SceneObject& o) {
    const_cast<SceneObject&>(o).scene_ = s;
    return true;
  });
}

std::string SceneObject::ToString() const { return name + " (SceneObject)"; }

}  // namespace showroom
