#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace showroom {

// Keeps inactive copies of templates for reuse. A copy is free while it is not active in the
// hierarchy; the caller places, parents and activates what it gets.
class ObjectPooler : public Component {
 public:
  // The pooler created last.
  static inline Ref<ObjectPooler> instance;

  // Entry i is the template of pool i; grows when a new template is requested.
  std::vector<Ref<SceneObject>> pooledObjects;
  // Most copies the pre-fill makes of one template; more is a data error (each copy is a whole
  // hierarchy, and the pool grows on demand anyway).
  static constexpr int MAX_POOLED_AMOUNT = 1000;

  // Copies made of every listed template before the first frame, 0..MAX_POOLED_AMOUNT.
  int pooledAmount = 0;
  bool willGrow = true;
  // Entry i holds the copies made from template i.
  std::vector<std::vector<Ref<SceneObject>>> pooledObjectsList;

  ObjectPooler() = default;
  // Settings only: a copy of a pooler starts with pools of its own, never sharing copies.
  ObjectPooler(const ObjectPooler& o)
      : Component(o), pooledObjects(o.pooledObjects), pooledAmount(o.pooledAmount), willGrow(o.willGrow) {}

  void Awake() override;
  void Start() override;

  // A free copy of the template, or null.
  SceneObject* GetPooledObject(SceneObject* requestedObject);
  // The same, then placed in the world and (de)activated. Null when the pooler answers none.
  SceneObject* GetPooledObject(SceneObject* requestedObject, const glm::vec3& position, const glm::quat& rotation,
                               bool active);
  // Forgets every free copy (they are not destroyed).
  void CleanUnusedObjects();

 private:
  SceneObject* MakeCopy(SceneObject& templ);
};

}  // namespace showroom
