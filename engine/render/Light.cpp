/*
 * Keeps one process-wide list of enabled lights: enabling a light appends it once, and disabling,
 * destroying or destructing it takes it out while the rest keep their order.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace showroom {

namespace {
std::vector<Light*>& ActiveLights() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

const std::vector<Light*>& Light::Active() { return ActiveLights(); }

void Light::OnEnable() {
    auto& l = ActiveLights();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Light::OnDisable() {
    auto& l = ActiveLights();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void Light::OnDestroy() { OnDisable(); }
Light::~Light() { OnDisable(); }

}  // namespace showroom
