/*
 * Runs animation controllers: it keeps a list of enabled animators, and a hook on the frame loop
 * evaluates those of the loop's scene once per frame. An evaluation first advances the states of
 * each layer and takes transitions, then samples the clips of the playing states, blends the
 * layers from the first to the last over the rest values, and writes the result to transforms and
 * component fields. Two set-up steps happen on demand: EnsureState builds parameters and layers
 * from the controller, and Bind resolves its curves to channels. Changing the controller redoes
 * both, while enabling again redoes just the binding, so parameters and states survive a disable.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace showroom {

namespace {

using C = AnimatorController;

// Enabled animators in creation order.
std::vector<Animator*>& Enabled() {
  static std::vector<Animator*> list;
  return list;
}
// Shared by all animators, so an order number is not given out twice and sorting by it gives the
// order of Awake calls.
uint64_t g_nextOrder = 1;

// One step per loop; the entry expires with the loop's hooks, so a new loop at the same address
// gets its own.
std::map<const FrameLoop*, std::weak_ptr<int>>& Installed() {
  static std::map<const FrameLoop*, std::weak_ptr<int>> map;
  return map;
}

// The float pointer is a common form for the field's address. For Bool and Int fields the callers
// cast it back to the real type before they read or write.
float* FieldFloats(Component* c, const FieldDesc* f) { return static_cast<float*>(f->access(static_cast<Object*>(c))); }

// The float arrays hold x, y, z, w, but the glm constructor takes w first.
glm::quat ToQuat(const float* v) { return glm::quat(v[3], v[0], v[1], v[2]); }
void FromQuat(const glm::quat& q, float* v) { v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w; }

// Normalised linear blend along the shorter arc; close to slerp for the small steps of a pose.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
  // q and -q are the same rotation; a negative dot product means the blend would go the long way
  // round, so b is flipped.
  if (glm::dot(a, b) < 0.f) b = -b;
  glm::quat q = a * (1.f - t) + b * t;
  const float len = glm::length(q);
  // Two rotations that cancel out leave a length near zero, where dividing would give garbage; a
  // is kept instead.
  return len > 1e-8f ? q / len : a;
}

// Used between the keys of a rotation curve; cross-fades and layers go through Nlerp.
glm::quat Slerp(const glm::quat& a, glm::quat b, float t) {
  if (glm::dot(a, b) < 0.f) b = -b;
  return glm::normalize(glm::slerp(a, b, t));
}

// Moves from a (t = 0) to b (t = 1): with a = 2, b = 4 and t = 0.25 a plain value becomes 2.5. A
// rotation has to be blended as a whole, since blending its four floats separately would not leave
// a unit quaternion.
void Blend(const float* a, const float* b, float t, int n, bool rotation, float* out) {
  if (rotation) {
    FromQuat(Nlerp(ToQuat(a), ToQuat(b), t), out);
    return;
  }
  for (int i = 0; i < n; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
}

// The value of a curve at clip time `t` into `out` (curve.components floats).
void SampleCurve(const C::Curve& c, float t, float* out) {
  const int n = c.components;
  const bool cubic = c.interpolation == C::Interpolation::Cubic;
  // Floats per key. A cubic curve of 3 components stores 9 per key, so the value of key 2 starts
  // at 2 * 9 + 3 = 21.
  const int stride = cubic ? 3 * n : n;
  const int valueAt = cubic ? n : 0;  // cubic keys: in-tangent, value, out-tangent
  const size_t keys = c.times.size();
  auto value = [&](size_t k) { return &c.values[k * size_t(stride) + size_t(valueAt)]; };
  // Times outside the keys hold the first or last value. The curve must have at least one key,
  // because front() is read here.
  if (keys == 1 || t <= c.times.front()) {
    std::copy_n(value(0), n, out);
    return;
  }
  if (t >= c.times.back()) {
    std::copy_n(value(keys - 1), n, out);
    return;
  }
  // The last key at or before t.
  const size_t k1 = size_t(std::upper_bound(c.times.begin(), c.times.end(), t) - c.times.begin());
  // t now lies strictly inside the key range, so both neighbours exist. With keys at 0, 1 and 2
  // and t = 1, k1 is 2 and k0 is 1, which gives u = 0: exactly on a key, its own value is
  // returned.
  const size_t k0 = k1 - 1;
  const float span = c.times[k1] - c.times[k0];
  const float u = span > 0.f ? (t - c.times[k0]) / span : 1.f;
  const bool rotation = c.target == C::Target::LocalRotation && n == 4;
  switch (c.interpolation) {
    case C::Interpolation::Step: std::copy_n(value(k0), n, out); return;
    case C::Interpolation::Linear:
      if (rotation) FromQuat(Slerp(ToQuat(value(k0)), ToQuat(value(k1)), u), out);
      else
        for (int i = 0; i < n; ++i) out[i] = value(k0)[i] + (value(k1)[i] - value(k0)[i]) * u;
      return;
    case C::Interpolation::Cubic: {
      const float* p0 = value(k0);
      const float* p1 = value(k1);
      const float* b0 = &c.values[k0 * size_t(stride) + size_t(2 * n)];  // out-tangent of k0
      const float* a1 = &c.values[k1 * size_t(stride)];                   // in-tangent of k1
      const float u2 = u * u, u3 = u2 * u;
      // Hermite weights. At u = 0.5 they are 0.5, 0.125, 0.5 and -0.125. The tangents are slopes
      // per second, so they are multiplied by the span to fit u, which runs from 0 to 1.
      const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
      for (int i = 0; i < n; ++i) out[i] = h00 * p0[i] + h10 * span * b0[i] + h01 * p1[i] + h11 * span * a1[i];
      // The four components were interpolated separately, so the result has to be brought back to
      // unit length.
      if (rotation) FromQuat(glm::normalize(ToQuat(out)), out);
      return;
    }
  }
}

}  // namespace

std::string Animator::Who() const {
  return "Animator of " + (gameObject() ? gameObject()->ToString() : std::string("no object"));
}

// The number is kept through disabling and enabling, so an animator returns to its old place in
// the list.
void Animator::Awake() { order_ = g_nextOrder++; }

// Inserts by order number instead of appending, which keeps the list sorted when an older animator
// is enabled after a younger one. The search beforehand prevents a second entry, which would
// advance the animator twice per frame.
void Animator::OnEnable() {
  auto& list = Enabled();
  if (std::find(list.begin(), list.end(), this) == list.end())
    list.insert(std::upper_bound(list.begin(), list.end(), this, [](Animator* a, Animator* b) { return a->order_ < b->order_; }),
                this);
  bound_ = false;  // rest values and targets are read again when it next runs
  InstallOn(FrameLoop::Current());
}

void Animator::OnDisable() { std::erase(Enabled(), this); }
// The list holds plain pointers, so a destroyed animator must be gone from it before the next
// frame walks it.
void Animator::OnDestroy() { std::erase(Enabled(), this); }

// The hook owns the token and the map just watches it: when the loop drops its hooks the token
// dies, and the entry is cleared on the next call. Without a loop nothing is installed, and the
// animator waits in the list until some loop gets the step.
void Animator::InstallOn(FrameLoop* loop) {
  if (!loop) return;
  auto& installed = Installed();
  std::erase_if(installed, [](const auto& e) { return e.second.expired(); });
  if (installed.count(loop)) return;
  auto token = std::make_shared<int>(0);
  loop->AddHook(FramePhase::Animation, [loop, token] { EvaluateAll(*loop, Time::deltaTime); });
  installed[loop] = token;
}

void Animator::EvaluateAll(FrameLoop& loop, float dt) {
  // The list of enabled animators spans scenes, so those of other scenes are passed over here and
  // left to their own loop.
  const Scene* scene = &loop.scene();
  // A copy: nothing an evaluation writes should enable or disable animators, but be safe.
  std::vector<Animator*> list = Enabled();
  for (Animator* a : list)
    if (a->IsActiveAndEnabled() && a->scene() == scene) a->Evaluate(dt);
}

// Called ahead of access to parameters and layers, so values can be set before the first frame. A
// null forWhat makes a missing controller silent, which keeps Evaluate from logging on each frame.
bool Animator::EnsureState(const char* forWhat) {
  AnimatorController* c = controller.Get();
  if (!c) {
    if (forWhat) Log::Warning(Who() + " has no controller: " + forWhat + " ignored");
    return false;
  }
  // The same controller keeps its state. A different one falls through and starts from its
  // defaults, dropping the parameter values and layer weights set before.
  if (stateFor_.Get() == c) return true;
  stateFor_ = c;
  values_.clear();
  for (auto& p : c->parameters) values_.push_back(p.defaultValue);
  layers_.assign(c->layers.size(), {});
  for (size_t i = 0; i < c->layers.size(); ++i) {
    layers_[i].weight = c->layers[i].weight;
    layers_[i].current.state = c->layers[i].defaultState;
    layers_[i].next.state = -1;
  }
  // The channels and bindings point into the curves of the previous controller and must be made
  // again before the next sampling.
  bound_ = false;
  return true;
}

// Gives the index into values_, or -1 after a warning. With flagsInterchange a Bool call accepts a
// Trigger and the other way round; Float and Int calls need the exact type.
int Animator::ParameterFor(const std::string& name, C::ParameterType wanted, bool flagsInterchange) {
  if (!EnsureState(("parameter \"" + name + "\"").c_str())) return -1;
  const int i = controller->FindParameter(name);
  if (i < 0) {
    Log::Warning(Who() + ": parameter \"" + name + "\" does not exist");
    return -1;
  }
  const C::ParameterType t = controller->parameters[size_t(i)].type;
  auto flag = [](C::ParameterType x) { return x == C::ParameterType::Bool || x == C::ParameterType::Trigger; };
  if (t != wanted && !(flagsInterchange && flag(t) && flag(wanted))) {
    Log::Warning(Who() + ": parameter \"" + name + "\" is a " + ParameterTypeName(t) + ", not a " + ParameterTypeName(wanted));
    return -1;
  }
  return i;
}

// The trigger stays set over frames until a transition that tests it is taken or it is reset.
void Animator::SetTrigger(const std::string& n) {
  if (int i = ParameterFor(n, C::ParameterType::Trigger, true); i >= 0) values_[size_t(i)] = 1.f;
}
void Animator::ResetTrigger(const std::string& n) {
  if (int i = ParameterFor(n, C::ParameterType::Trigger, true); i >= 0) values_[size_t(i)] = 0.f;
}
void Animator::SetBool(const std::string& n, bool v) {
  if (int i = ParameterFor(n, C::ParameterType::Bool, true); i >= 0) values_[size_t(i)] = v ? 1.f : 0.f;
}
bool Animator::GetBool(const std::string& n) {
  int i = ParameterFor(n, C::ParameterType::Bool, true);
  return i >= 0 && values_[size_t(i)] != 0.f;
}
// A value that is not finite is refused here because it would stay in the parameter and upset
// later comparisons.
void Animator::SetFloat(const std::string& n, float v) {
  if (!std::isfinite(v)) {
    Log::Warning(Who() + ": parameter \"" + n + "\" cannot take a value that is not finite");
    return;
  }
  if (int i = ParameterFor(n, C::ParameterType::Float, false); i >= 0) values_[size_t(i)] = v;
}
float Animator::GetFloat(const std::string& n) {
  int i = ParameterFor(n, C::ParameterType::Float, false);
  return i >= 0 ? values_[size_t(i)] : 0.f;
}
// Parameters of all types share one float array: flags are 0 or 1, and integers are converted on
// the way in and out.
void Animator::SetInteger(const std::string& n, int v) {
  if (int i = ParameterFor(n, C::ParameterType::Int, false); i >= 0) values_[size_t(i)] = float(v);
}
int Animator::GetInteger(const std::string& n) {
  int i = ParameterFor(n, C::ParameterType::Int, false);
  return i >= 0 ? int(values_[size_t(i)]) : 0;
}

int Animator::layerCount() { return EnsureState(nullptr) ? int(layers_.size()) : 0; }

int Animator::GetLayerIndex(const std::string& n) {
  if (!EnsureState(("layer \"" + n + "\"").c_str())) return -1;
  const int i = controller->FindLayer(n);
  if (i < 0) Log::Warning(Who() + ": layer \"" + n + "\" does not exist");
  return i;
}

// Makes the state first, so an index is checked against the layers of the controller now set.
bool Animator::ValidLayer(int i, const char* what) {
  if (!EnsureState(what)) return false;
  if (i >= 0 && size_t(i) < layers_.size()) return true;
  Log::Warning(Who() + ": layer index " + std::to_string(i) + " does not exist (" + std::to_string(layers_.size()) + " layers)");
  return false;
}

std::string Animator::GetLayerName(int i) { return ValidLayer(i, "layer name") ? controller->layers[size_t(i)].name : std::string(); }

void Animator::SetLayerWeight(int i, float w) {
  if (!ValidLayer(i, "layer weight")) return;
  if (!std::isfinite(w)) {
    Log::Warning(Who() + ": a layer weight must be finite");
    return;
  }
  layers_[size_t(i)].weight = math::Clamp01(w);
}

float Animator::GetLayerWeight(int i) { return ValidLayer(i, "layer weight") ? layers_[size_t(i)].weight : 0.f; }

// During a cross-fade this answers for the state being left; the destination counts once the fade
// has ended.
bool Animator::IsInState(int i, const std::string& stateName) {
  if (!ValidLayer(i, "state")) return false;
  const int s = layers_[size_t(i)].current.state;
  return s >= 0 && controller->layers[size_t(i)].states[size_t(s)].name == stateName;
}

bool Animator::IsInTransition(int i) { return ValidLayer(i, "transition") && layers_[size_t(i)].next.state >= 0; }

// The time of a looping state is not wrapped, so it grows past the clip's length; wrapping happens
// on sampling.
float Animator::StateTime(int i) { return ValidLayer(i, "state time") ? layers_[size_t(i)].current.time : 0.f; }

// Stores the value a channel has before animation writes to it, the base that the layers are
// blended over. If the target is gone, the rest value stays at zero.
void Animator::ReadRest(Channel& ch) {
  if (ch.kind == Channel::Kind::Field) {
    Component* c = ch.component.Get();
    if (!c) return;
    const float* p = FieldFloats(c, ch.field);
    switch (ch.field->type.kind) {
      case FieldKind::Bool: ch.rest[0] = *reinterpret_cast<const bool*>(p) ? 1.f : 0.f; break;
      case FieldKind::Int: ch.rest[0] = float(*reinterpret_cast<const int*>(p)); break;
      // Element -1 stands for the field from its first float on, while element 2 starts at the
      // third.
      default: std::copy_n(p + std::max(ch.element, 0), ch.components, ch.rest);
    }
    return;
  }
  Transform* t = ch.transform.Get();
  if (!t) return;
  if (ch.kind == Channel::Kind::Position) {
    glm::vec3 v = t->localPosition();
    ch.rest[0] = v.x, ch.rest[1] = v.y, ch.rest[2] = v.z;
  } else if (ch.kind == Channel::Kind::Scale) {
    glm::vec3 v = t->localScale();
    ch.rest[0] = v.x, ch.rest[1] = v.y, ch.rest[2] = v.z;
  } else {
    FromQuat(t->localRotation(), ch.rest);
  }
}

void Animator::Write(const Channel& ch, const float* v) {
  if (ch.kind == Channel::Kind::Field) {
    Component* c = ch.component.Get();
    if (!c) return;
    float* p = FieldFloats(c, ch.field);
    switch (ch.field->type.kind) {
      // Blended flags lie between 0 and 1 and switch above one half, so exactly 0.5 still writes
      // false. Integers are rounded in the same spirit.
      case FieldKind::Bool: *reinterpret_cast<bool*>(p) = v[0] > 0.5f; break;
      case FieldKind::Int: *reinterpret_cast<int*>(p) = math::RoundToInt(v[0]); break;
      default: std::copy_n(v, ch.components, p + std::max(ch.element, 0));
    }
    return;
  }
  Transform* t = ch.transform.Get();
  if (!t) return;
  if (ch.kind == Channel::Kind::Position) t->SetLocalPosition({v[0], v[1], v[2]});
  else if (ch.kind == Channel::Kind::Scale) t->SetLocalScale({v[0], v[1], v[2]});
  else t->SetLocalRotation(ToQuat(v));
}

void Animator::Bind() {
  // Set before the work, so curves that find no target are reported once per binding and not on
  // each frame.
  bound_ = true;
  channels_.clear();
  bindings_.clear();
  const AnimatorController* c = controller.Get();
  SceneObject* self = gameObject();
  if (!c || !self) return;
  // One list per clip, empty ones included, because sampling indexes this by the clip's number.
  bindings_.resize(c->clips.size());
  for (size_t ci = 0; ci < c->clips.size(); ++ci) {
    const C::Clip& clip = c->clips[ci];
    for (const C::Curve& curve : clip.curves) {
      Transform* t = curve.path.empty() ? self->transform() : self->transform()->Find(curve.path);
      auto leftOut = [&](const std::string& what) {
        Log::Warning(Who() + ": clip \"" + clip.name + "\" animates " + what + " at \"" + curve.path + "\", which is missing; left out");
      };
      if (!t) {
        leftOut("an object");
        continue;
      }
      Channel ch;
      if (curve.target == C::Target::Field) {
        Component* comp = nullptr;
        // Takes the first component whose type is the wanted one or derives from it; components
        // without a registered type are passed over.
        for (auto& k : t->gameObject()->components()) {
          const TypeDesc* d = TypeRegistry::Get().TypeOf(*k);
          if (d && d->IsA(curve.component)) {
            comp = k.get();
            break;
          }
        }
        if (!comp) {
          leftOut("a " + curve.component->name);
          continue;
        }
        ch.kind = Channel::Kind::Field;
        ch.component = comp;
        // Looked up again here: the controller may outlive registrations made after it loaded.
        ch.field = curve.component->FindField(curve.fieldName.substr(0, curve.fieldName.find('.')));
        if (!ch.field) {
          leftOut("a field \"" + curve.fieldName + "\" of " + curve.component->name);
          continue;
        }
        // The field lookup used the name up to its first dot, so "tint.x" finds "tint"; the
        // element then tells which float inside it is animated.
        ch.element = curve.element;
        ch.components = curve.components;
      } else {
        ch.kind = curve.target == C::Target::LocalPosition ? Channel::Kind::Position
                  : curve.target == C::Target::LocalScale  ? Channel::Kind::Scale
                                                           : Channel::Kind::Rotation;
        ch.transform = t;
        ch.components = ch.kind == Channel::Kind::Rotation ? 4 : 3;
      }
      int index = -1;
      // Curves of different clips that drive the same value share one channel, so its rest value
      // is read once and cross-fades meet in one slot. Euler and quaternion curves of an object
      // share its Rotation channel too.
      for (size_t k = 0; k < channels_.size() && index < 0; ++k) {
        const Channel& o = channels_[k];
        if (o.kind == ch.kind && o.transform.Get() == ch.transform.Get() && o.component.Get() == ch.component.Get() &&
            o.field == ch.field && o.element == ch.element)
          index = int(k);
      }
      if (index < 0) {
        ReadRest(ch);
        index = int(channels_.size());
        channels_.push_back(ch);
      }
      bindings_[ci].push_back({&curve, index});
    }
  }
  // Four floats per channel whatever its size, so channel 3 starts at float 12.
  running_.assign(channels_.size() * 4, 0.f);
  bufA_.assign(channels_.size() * 4, 0.f);
  bufB_.assign(channels_.size() * 4, 0.f);
  markA_.assign(channels_.size(), 0);
  markB_.assign(channels_.size(), 0);
  touched_.assign(channels_.size(), 0);
}

// The conditions are joined by "and"; an empty list holds, which lets an exit time alone drive a
// transition. Equals and NotEqual compare whole numbers after cutting the fraction, so 2.9 equals
// 2.
bool Animator::ConditionsHold(const C::Transition& t) const {
  for (const C::Condition& c : t.conditions) {
    const float v = values_[size_t(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case C::ConditionMode::If: ok = v != 0.f; break;
      case C::ConditionMode::IfNot: ok = v == 0.f; break;
      case C::ConditionMode::Greater: ok = v > c.threshold; break;
      case C::ConditionMode::Less: ok = v < c.threshold; break;
      case C::ConditionMode::Equals: ok = int(v) == int(c.threshold); break;
      case C::ConditionMode::NotEqual: ok = int(v) != int(c.threshold); break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Evaluate(float dt) {
  if (!EnsureState(nullptr)) return;
  if (!bound_) Bind();
  const AnimatorController& c = *controller;
  // A negative speed gives 0 here, so it pauses the animator instead of playing backwards.
  dt = std::max(0.f, dt * speed);

  auto length = [&](int layer, int state) {
    const C::State& s = c.layers[size_t(layer)].states[size_t(state)];
    return s.clip >= 0 ? c.clips[size_t(s.clip)].length : 0.f;
  };
  // Normalised time: 1 is one clip length; a state without length counts as played once it ran.
  auto normalized = [&](int layer, int state, float time) {
    const float len = length(layer, state);
    return len > 0.f ? time / len : (time > 0.f ? 1.f : 0.f);
  };
  // Keeps the time before the step, because a loop's exit test needs both ends of the frame's
  // interval.
  auto advance = [&](int layer, Playing& p) {
    p.previous = p.time;
    p.time += dt * c.layers[size_t(layer)].states[size_t(p.state)].speed;
  };

  for (size_t li = 0; li < layers_.size(); ++li) {
    LayerState& ls = layers_[li];
    const C::Layer& L = c.layers[li];
    const int layer = int(li);
    advance(layer, ls.current);
    if (ls.next.state >= 0) {
      advance(layer, ls.next);
      ls.fadeTime += dt;
      // The destination becomes current with the time it gained during the fade, so its clip runs
      // on without a jump. Its own transitions can be taken in this same frame.
      if (ls.fadeTime >= ls.fadeDuration) {
        ls.flushClip = L.states[size_t(ls.current.state)].clip;
        ls.current = ls.next;
        ls.next.state = -1;
      }
    }
    if (ls.next.state >= 0) continue;  // no transition interrupts a cross-fade
    const C::State& cur = L.states[size_t(ls.current.state)];
    auto exitReached = [&](const C::Transition& t) {
      if (!t.hasExitTime) return true;
      const float n = normalized(layer, ls.current.state, ls.current.time);
      // On a loop, an exit time up to 1 comes round again in every loop (1: each loop's end).
      if (cur.loop && t.exitTime <= 1.f) {
        // Tests whether the exit point was crossed during this frame. With exit time 0.75 and a
        // step from 0.7 to 0.8, the floors are -1 and 0, so it fires; from 0.8 to 0.9 both are 0
        // and it does not.
        const float np = normalized(layer, ls.current.state, ls.current.previous);
        return std::floor(n - t.exitTime) > std::floor(np - t.exitTime);
      }
      // Elsewhere the test stays true once reached, so the conditions may come to hold later. An
      // exit time of 2 on a loop waits for two full rounds.
      return n >= t.exitTime;
    };
    const C::Transition* taken = nullptr;
    // Transitions from any state are tried before the state's own, and the first match in list
    // order wins. The self check stops a lasting condition from restarting the state each frame.
    for (const C::Transition& t : L.anyStateTransitions) {
      if (!t.canTransitionToSelf && t.to == ls.current.state) continue;
      if (exitReached(t) && ConditionsHold(t)) {
        taken = &t;
        break;
      }
    }
    if (!taken)
      for (const C::Transition& t : cur.transitions)
        if (exitReached(t) && ConditionsHold(t)) {
          taken = &t;
          break;
        }
    if (!taken) continue;
    // Clears the triggers this transition used. Parameters are shared by the layers, so a later
    // layer no longer sees them in this frame.
    for (const C::Condition& cond : taken->conditions)
      if (c.parameters[size_t(cond.parameter)].type == C::ParameterType::Trigger) values_[size_t(cond.parameter)] = 0.f;
    Playing start{taken->to, 0.f, 0.f};
    // Without a duration the switch is immediate and the old clip is flushed now. Otherwise the
    // fade starts at 0, so this frame still shows the old state.
    if (taken->duration <= 0.f) {
      ls.flushClip = cur.clip;
      ls.current = start;
    } else {
      ls.next = start;
      ls.fadeTime = 0.f;
      ls.fadeDuration = taken->duration;
    }
  }

  // The pose: layers in order, each over what lies below it.
  std::vector<int>& touchedList = touchedList_;
  touchedList.clear();
  // Samples a state's clip into buf and marks the channels it set. A channel enters order on its
  // first mark, so in a fade one driven by both states can be listed twice; clip time wraps for
  // loops and stops at the end otherwise.
  auto sample = [&](int layer, const Playing& p, std::vector<float>& buf, std::vector<uint8_t>& mark, std::vector<int>& order) {
    const C::State& s = c.layers[size_t(layer)].states[size_t(p.state)];
    if (s.clip < 0 || size_t(s.clip) >= bindings_.size()) return;
    const C::Clip& clip = c.clips[size_t(s.clip)];
    float t = p.time;
    if (clip.length > 0.f) t = s.loop ? std::fmod(t, clip.length) : std::min(t, clip.length);
    for (const Binding& b : bindings_[size_t(s.clip)]) {
      float v[4] = {0, 0, 0, 0};
      SampleCurve(*b.curve, t, v);
      float* out = &buf[size_t(b.channel) * 4];
      // Euler curves are interpolated as angles and converted afterwards, since the channel holds
      // a quaternion.
      if (b.curve->target == C::Target::LocalEulerAngles) FromQuat(math::Euler(glm::vec3(v[0], v[1], v[2])), out);
      else std::copy_n(v, b.curve->components, out);
      if (!mark[size_t(b.channel)]) {
        mark[size_t(b.channel)] = 1;
        order.push_back(b.channel);
      }
    }
  };
  std::vector<int>& layerChannels = layerChannels_;
  // Starts a channel from its rest value the first time a layer reaches it in this frame; later
  // layers find what the ones below left there.
  auto touch = [&](int chi) {
    if (touched_[size_t(chi)]) return;
    touched_[size_t(chi)] = 1;
    touchedList.push_back(chi);
    std::copy_n(channels_[size_t(chi)].rest, 4, &running_[size_t(chi) * 4]);
  };
  for (size_t li = 0; li < layers_.size(); ++li) {
    LayerState& ls = layers_[li];
    // Touching the old clip's channels without blending anything in gives them the rest value or
    // what lower layers set. This comes before the weight test, so it also happens for a layer at
    // weight 0.
    if (ls.flushClip >= 0 && size_t(ls.flushClip) < bindings_.size()) {
      for (const Binding& b : bindings_[size_t(ls.flushClip)]) touch(b.channel);
    }
    ls.flushClip = -1;
    // A layer without weight has still advanced and taken transitions above; it just adds nothing
    // to the pose.
    if (ls.weight <= 0.f) continue;
    layerChannels.clear();
    sample(int(li), ls.current, bufA_, markA_, layerChannels);
    const bool fading = ls.next.state >= 0;
    if (fading) sample(int(li), ls.next, bufB_, markB_, layerChannels);
    // The share of the destination: 0.1 seconds into a fade of 0.4 gives 0.25.
    const float t = fading && ls.fadeDuration > 0.f ? math::Clamp01(ls.fadeTime / ls.fadeDuration) : 1.f;
    for (int chi : layerChannels) {
      const size_t ch = size_t(chi);
      const Channel& channel = channels_[ch];
      float* run = &running_[ch * 4];
      touch(chi);
      const bool rotation = channel.kind == Channel::Kind::Rotation ||
                            (channel.kind == Channel::Kind::Field && channel.field->type.kind == FieldKind::Quat);
      const int n = channel.components;
      float layerValue[4];
      if (fading) {
        // Where one of the two states does not animate the channel, the value from below takes its
        // place, so the channel fades to or from that value.
        const float* a = markA_[ch] ? &bufA_[ch * 4] : run;
        const float* b = markB_[ch] ? &bufB_[ch * 4] : run;
        Blend(a, b, t, n, rotation, layerValue);
      } else {
        std::copy_n(&bufA_[ch * 4], 4, layerValue);
      }
      float blended[4];
      // Lays the layer over the running value by its weight: 10 from below and 20 here at weight
      // 0.25 give 12.5.
      Blend(run, layerValue, ls.weight, n, rotation, blended);
      std::copy_n(blended, 4, run);
      // The marks must be clear before the next layer samples into the same buffers. The buffers
      // can keep old numbers, as they are read just where a mark was set.
      markA_[ch] = markB_[ch] = 0;
    }
  }
  // Writing waits until the layers are done, so a target receives one final value per evaluation.
  // Channels that were not touched are left to whatever else sets them.
  for (int chi : touchedList) {
    touched_[size_t(chi)] = 0;
    Write(channels_[size_t(chi)], &running_[size_t(chi) * 4]);
  }
}

}  // namespace showroom
