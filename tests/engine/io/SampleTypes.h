/*
 * Declares sample assets, components and a record, and registers them by name so that JSON files
 * can refer to them. RegisterSampleTypes has to run before such a file is parsed. Probe does most
 * of the work: its fields take loaded values, its Awake records what was already wired, and its
 * methods are targets for event listeners.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/RegisterIoTypes.h"
#include "engine/io/Template.h"

// Types with a field of every kind the registry knows, shared by the io tests, the scene fuzzer
// and the load benchmark.
namespace showroom::sample {

enum class Mode { Off, Slow, Fast };

struct Range {
  float min = 0.f;
  float max = 1.f;
  std::vector<int> steps;
  Mode mode = Mode::Off;
};

class Preset : public Asset {
 public:
  std::string displayName;
  Color tint;
  // Refers to its own type, so loading one preset can pull in another.
  Ref<Preset> fallback;
  std::vector<Range> ranges;
  std::string KindName() const override { return "Preset"; }
};

class Probe : public Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0.f;
  std::string label;
  glm::vec2 v2{0.f};
  glm::vec3 v3{0.f};
  glm::vec4 v4{0.f};
  // glm takes w first, so this is the identity rotation; files list the same value as [x, y, z,
  // w].
  glm::quat q{1.f, 0.f, 0.f, 0.f};
  Color color;
  Ref<SceneObject> other;
  Ref<Probe> peer;
  // The base class as target lets this point at a transform as well as at an ordinary component.
  Ref<Component> anyComponent;
  Ref<Preset> preset;
  Ref<Template> prefab;
  std::vector<float> weights;
  std::array<int, 3> triple{};
  std::vector<Ref<SceneObject>> targets;
  std::vector<std::vector<int>> grid;
  Range range;
  std::vector<Range> ranges;
  Mode mode = Mode::Off;
  VoidEvent onClick;
  IntEvent onCount;
  StringEvent onText;

  // What Awake saw: references are wired and the whole file is in the scene by then.
  std::string awakeOther;
  size_t awakeProbes = 0;
  int hits = 0;

  // The count scans the scene; the benchmark turns it off.
  static inline bool countOnAwake = true;

  void Awake() override {
    // The name is copied at once, because a later look at `other` could not tell whether it was
    // already wired when Awake ran.
    awakeOther = other ? other->name : "";
    // Each awakening probe searches the scene, so the total work grows with the square of the
    // number of probes.
    if (countOnAwake) awakeProbes = scene() ? scene()->FindObjectsOfType<Probe>().size() : 0;
  }
  void Hit() { ++hits; }
  void Add(int n) { count += n; }
  void SetLabel(std::string s) { label = std::move(s); }
  void Choose(Preset* p) { preset = Ref<Preset>(p); }
};

class Marker : public Component {};

// A Transform subclass with its own field (as UI rect transforms are).
class WideTransform : public Transform {
 public:
  float width = 0.f;
};

inline void RegisterSampleTypes() {
  RegisterIoTypes();
  auto& reg = TypeRegistry::Get();
  // Probe stands for the whole set: once it is registered the rest is too, and repeated calls from
  // each test's setup stop here. RegisterIoTypes above still runs on every call.
  if (reg.Find<Probe>()) return;
  reg.RegisterEnum<Mode>("Mode", {{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
  reg.Register<Range>("Range").Field("min", &Range::min).Field("max", &Range::max).Field("steps", &Range::steps).Field(
      "mode", &Range::mode);
  reg.Register<Preset>("Preset")
      .Base<Asset>()
      .Field("displayName", &Preset::displayName)
      .Field("tint", &Preset::tint)
      .Field("fallback", &Preset::fallback)
      .Field("ranges", &Preset::ranges);
  reg.Register<Probe>("Probe")
      .Base<Component>()
      .Field("flag", &Probe::flag)
      .Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("label", &Probe::label)
      .Field("v2", &Probe::v2)
      .Field("v3", &Probe::v3)
      .Field("v4", &Probe::v4)
      .Field("q", &Probe::q)
      .Field("color", &Probe::color)
      .Field("other", &Probe::other)
      .Field("peer", &Probe::peer)
      .Field("anyComponent", &Probe::anyComponent)
      .Field("preset", &Probe::preset)
      .Field("prefab", &Probe::prefab)
      .Field("weights", &Probe::weights)
      .Field("triple", &Probe::triple)
      .Field("targets", &Probe::targets)
      .Field("grid", &Probe::grid)
      .Field("range", &Probe::range)
      .Field("ranges", &Probe::ranges)
      .Field("mode", &Probe::mode)
      .Field("onClick", &Probe::onClick)
      .Field("onCount", &Probe::onCount)
      .Field("onText", &Probe::onText)
      .Method("Hit", &Probe::Hit)
      .Method("Add", &Probe::Add)
      .Method("SetLabel", &Probe::SetLabel)
      .Method("Choose", &Probe::Choose);
  reg.Register<Marker>("Marker").Base<Component>();
  reg.Register<WideTransform>("WideTransform").Base<Transform>().Field("width", &WideTransform::width);
}

}  // namespace showroom::sample
