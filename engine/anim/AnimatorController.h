#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"

namespace showroom {

class AssetStore;
struct TypeDesc;
struct FieldDesc;

// An animation controller as authored in a `.controller.json` file (docs/animation.md):
// parameters, clips, and layers of states joined by transitions. Read-only once loaded; the
// play state lives in each Animator.
class AnimatorController : public Asset {
 public:
  enum class ParameterType { Bool, Trigger, Float, Int };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0.f;  // bools and triggers as 0 / 1
  };

  // What a curve writes.
  enum class Target { LocalPosition, LocalRotation, LocalEulerAngles, LocalScale, Field };
  enum class Interpolation { Step, Linear, Cubic };
  struct Curve {
    std::string path;  // below the animator's object, "" for itself
    Target target = Target::LocalPosition;
    const TypeDesc* component = nullptr;  // Field: the component type
    const FieldDesc* field = nullptr;     // Field: the field
    std::string fieldName;                // as written, with its element suffix
    int element = -1;                     // one element of a vector or colour field, or -1
    int components = 0;                   // floats per value
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    std::vector<float> values;  // components per value; three values per key for Cubic
  };
  struct Clip {
    std::string name;
    float length = 0.f;
    std::vector<Curve> curves;
  };

  enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
  struct Condition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;
  };
  struct Transition {
    int to = -1;
    float duration = 0.f;
    bool hasExitTime = false;
    float exitTime = 0.f;
    bool canTransitionToSelf = false;
    std::vector<Condition> conditions;
  };
  struct State {
    std::string name;
    int clip = -1;
    float speed = 1.f;
    bool loop = false;
    std::vector<Transition> transitions;
  };
  struct Layer {
    std::string name;
    float weight = 1.f;
    int defaultState = 0;
    std::vector<State> states;
    std::vector<Transition> anyStateTransitions;
  };

  std::vector<Parameter> parameters;
  std::vector<Clip> clips;
  std::vector<Layer> layers;
  // Models whose clips are used, kept loaded as long as this controller.
  std::vector<std::shared_ptr<Asset>> models;

  int FindParameter(const std::string& name) const;
  int FindLayer(const std::string& name) const;
  std::string KindName() const override { return "AnimatorController"; }

  // Builds a controller from a parsed file; throws LoadError naming `file` and the place.
  // Model clips are loaded through `store` (null: the engine's store).
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc, const std::string& file,
                                                      AssetStore* store = nullptr);

  static constexpr const char* EXTENSION = ".controller.json";
};

const char* ParameterTypeName(AnimatorController::ParameterType t);

}  // namespace showroom
