/*
 * Merges a model's node tree into the car template when the car awakes. Awake picks the source
 * node, the model's root or the one at modelPath, and Bind walks both trees together, pairing
 * children by name. A missing model or path is logged and leaves the template as it was.
 */
#include "CarModel.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace showroom {

void CarModel::Awake() {
  if (!model || !model->Root()) {
    Log::Error("Car model missing on " + gameObject()->name + "; the car has no geometry");
    return;
  }
  const SceneObject* source = model->Root();
  if (!modelPath.empty()) {
    Transform* t = model->Root()->transform()->Find(modelPath);
    if (!t) {
      Log::Error("Car model " + model->name + " has no node " + modelPath);
      return;
    }
    source = t->gameObject();
  }
  Bind(*gameObject(), *source);
}

void CarModel::Bind(SceneObject& target, const SceneObject& source) {
  // Authored materials win; what the template leaves empty comes from the model.
  if (auto* from = source.GetComponent<MeshRenderer>()) {
    auto* to = target.GetComponent<MeshRenderer>();
    if (!to) to = target.AddComponent<MeshRenderer>();
    if (!to->mesh) to->mesh = from->mesh;
    // The material list is taken whole or not at all: one authored entry is enough to keep the
    // model's list out.
    if (to->sharedMaterials().empty()) to->SetSharedMaterials(from->sharedMaterials());
  }
  for (auto& child : source.children()) {
    SceneObject* match = nullptr;
    // Names must be unique among siblings: the first match is taken, so a second node of the same
    // name would bind to the same object.
    for (auto& mine : target.children())
      if (mine->name == child->name) {
        match = mine.get();
        break;
      }
    if (!match) {
      Scene* s = target.scene();
      if (!s) continue;
      match = s->Instantiate(*child, target.transform());
      if (!match) continue;
      // The copy must carry the node's name, because the check at the end of Bind pairs by name
      // again.
      match->name = child->name;
    }
    // The model's pose replaces the template's for matched children too; only the object Awake
    // starts from keeps its own.
    Transform* t = match->transform();
    t->SetLocalPosition(child->transform()->localPosition());
    t->SetLocalRotation(child->transform()->localRotation());
    t->SetLocalScale(child->transform()->localScale());
    Bind(*match, *child);
  }
  // A renderer the template lists under a name the model lacks (a typo, a renamed node) would
  // show nothing without a word.
  for (auto& mine : target.children()) {
    bool inModel = false;
    for (auto& child : source.children()) inModel |= child->name == mine->name;
    auto* r = mine->GetComponent<MeshRenderer>();
    if (!inModel && r && !r->mesh)
      Log::Warning("CarModel on " + gameObject()->name + ": " + mine->name + " expected a node of that name under " +
                   source.name + " in model " + model->name + ", found none; its renderer has no mesh and shows nothing");
  }
}

}  // namespace showroom
