/*
 * Places a copy of the model beneath the owning object on Awake and finds it again by comparing
 * child names with the model root's name, so no pointer to the copy is stored.
 */
#include "engine/render/ModelInstance.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace showroom {

SceneObject* ModelInstance::instance() const {
    const ModelAsset* m = model.Get();
    if (!m || !m->Root() || !gameObject()) return nullptr;
    for (auto& child : gameObject()->children())
        if (child->name == m->Root()->name) return child.get();
    return nullptr;
}

void ModelInstance::Awake() {
    const ModelAsset* m = model.Get();
    if (!m || !m->Root()) {
        Log::Warning("ModelInstance on " + gameObject()->name + " has no model");
        return;
    }
    // Renaming the copy hides it from this test, so another Awake would then add a second one.
    if (instance() || !scene()) return;
    scene()->Instantiate(*m->Root(), transform()->position(), transform()->rotation(), transform());
}

}  // namespace showroom
