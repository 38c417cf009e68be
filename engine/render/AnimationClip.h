#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimationCurve.h"

namespace showroom {

// An animation read from a model file, in our frame; played by the animation layer.
class AnimationClip : public Asset {
public:
    float length = 0.0f;  // seconds, the last key of any curve
    std::vector<AnimationCurve> curves;
    // The asset this one belongs to (the model it was imported with), kept alive through it:
    // whatever reaches this asset reaches its owner.
    Ref<Asset> owner;
    std::string KindName() const override { return "AnimationClip"; }
    // Every curve names a known property and interpolation, and its keys fit its values.
    std::string CheckFields(std::string& field) const override;
};

}  // namespace showroom
