#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ModelAsset.h"

namespace showroom {

// Puts a copy of an imported model under this object when it wakes, so scene files can place
// glTF models. A copy of an object that already holds the model (a child named like the model's
// root) gets no second one.
class ModelInstance : public Component {
public:
    Ref<ModelAsset> model;

    void Awake() override;
    // The copy made for this object, or null.
    SceneObject* instance() const;
};

}  // namespace showroom
