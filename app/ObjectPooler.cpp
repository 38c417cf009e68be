/*
 * Pools copies of templates for reuse. A template is known by its pointer, and index i ties its
 * entry in pooledObjects to its copies in pooledObjectsList. Start pre-fills the pools,
 * GetPooledObject searches them and may extend them, and nothing is handed back explicitly:
 * deactivating a copy frees it.
 */
#include "ObjectPooler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace showroom {

namespace {
// An emptied reference is not free, so a search passes over it.
bool IsFree(const Ref<SceneObject>& copy) { return copy && !copy->activeInHierarchy(); }
}  // namespace

void ObjectPooler::Awake() { instance = this; }

void ObjectPooler::Start() {
  // List i belongs to template i. A template requested before this first frame already has its
  // list; the prefill goes into it rather than into a list no lookup would reach.
  if (pooledObjectsList.size() < pooledObjects.size()) pooledObjectsList.resize(pooledObjects.size());
  int amount = pooledAmount;
  if (amount < 0 || amount > MAX_POOLED_AMOUNT) {
    // A setting of -5 pre-fills 0 copies and 5000 pre-fills 1000; pooledAmount itself keeps the
    // authored value.
    amount = std::clamp(amount, 0, MAX_POOLED_AMOUNT);
    Log::Error("ObjectPooler on " + gameObject()->name + ": pooledAmount " + std::to_string(pooledAmount) +
               " is outside 0.." + std::to_string(MAX_POOLED_AMOUNT) + "; pre-filling " + std::to_string(amount) +
               " copies per template");
  }
  for (size_t i = 0; i < pooledObjects.size(); ++i) {
    SceneObject* templ = pooledObjects[i].Get();
    for (int k = 0; k < amount && templ; ++k)
      if (SceneObject* copy = MakeCopy(*templ)) pooledObjectsList[i].emplace_back(copy);
  }
}

// Copies come from a deactivated template, so they start inactive.
SceneObject* ObjectPooler::MakeCopy(SceneObject& templ) {
  // This switches off the template itself, and it stays off afterwards.
  templ.SetActive(false);
  Scene* s = scene() ? scene() : Scene::Active();
  return s ? s->Instantiate(templ) : nullptr;
}

SceneObject* ObjectPooler::GetPooledObject(SceneObject* requestedObject) {
  if (IsAbsent(requestedObject)) {
    Log::Error("TRYING TO SPAWN NULL OBJECT!");
    return nullptr;
  }
  for (size_t i = 0; i < pooledObjects.size(); ++i) {
    if (pooledObjects[i].Get() != requestedObject) continue;
    if (pooledObjectsList.size() <= i) pooledObjectsList.resize(i + 1);
    auto& list = pooledObjectsList[i];
    // Finding a copy does not reserve it: until the caller activates it, the next request can
    // return the same one.
    for (auto& copy : list)
      if (IsFree(copy)) return copy.Get();
    // willGrow limits only pools that already exist; an unlisted template still gets a pool and a
    // first copy below.
    if (!willGrow) return nullptr;
    SceneObject* copy = MakeCopy(*requestedObject);
    if (copy) list.emplace_back(copy);
    return copy;
  }
  // The new template goes last and the resize gives it a list, so back() below is its pool.
  pooledObjects.emplace_back(requestedObject);
  pooledObjectsList.resize(pooledObjects.size());
  SceneObject* copy = MakeCopy(*requestedObject);
  if (!copy) {
    Log::Error("Instantiation of object " + requestedObject->name + " failed!");
    return nullptr;
  }
  pooledObjectsList.back().emplace_back(copy);
  return copy;
}

SceneObject* ObjectPooler::GetPooledObject(SceneObject* requestedObject, const glm::vec3& position,
                                           const glm::quat& rotation, bool active) {
  SceneObject* copy = GetPooledObject(requestedObject);
  if (!copy) return nullptr;
  copy->transform()->SetPositionAndRotation(position, rotation);
  copy->SetActive(active);
  return copy;
}

void ObjectPooler::CleanUnusedObjects() {
  // Walking from the end keeps the indices still to be visited valid after an erase.
  for (auto& list : pooledObjectsList)
    for (size_t k = list.size(); k-- > 0;)
      if (!list[k] || !list[k]->activeInHierarchy()) list.erase(list.begin() + long(k));
}

}  // namespace showroom
