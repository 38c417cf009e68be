/*
 * Turns a parsed controller document into an AnimatorController, or throws LoadError with the file
 * and the JSON place of the first problem. FromJson makes an empty controller and hands it to a
 * Reader, which fills it in place in three passes: parameters, then clips, then layers. The order
 * matters because states look up clips by name and transition conditions look up parameters by
 * name, and both store the index found. Small typed getters do the checking, so the passes read
 * values and add only the rules particular to them. Clips come either from curves written in the
 * document or from an animation of a model loaded through the asset store.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <initializer_list>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "engine/io/JsonText.h"
#include "engine/io/LoadError.h"
#include "engine/render/ModelAsset.h"

namespace showroom {

using nlohmann::json;

// Gives the same words that Parameters accepts in "type", so the errors from ConditionAt speak the
// file's own language. A new enum value needs a case here and a branch there.
const char* ParameterTypeName(AnimatorController::ParameterType t) {
  switch (t) {
    case AnimatorController::ParameterType::Bool: return "bool";
    case AnimatorController::ParameterType::Trigger: return "trigger";
    case AnimatorController::ParameterType::Float: return "float";
    case AnimatorController::ParameterType::Int: return "int";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "?";
}

// Linear search by exact name, giving the index that Condition::parameter stores, or -1.
// Parameters also calls it before adding an entry, so during loading it sees just the entries
// already accepted; that is how a repeated name is caught.
int AnimatorController::FindParameter(const std::string& n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return int(i);
  return -1;
}

int AnimatorController::FindLayer(const std::string& n) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == n) return int(i);
  return -1;
}

namespace {

using C = AnimatorController;

// Reads one file with its name and the places of its values at hand.
struct Reader {
  // All three members are references, so a Reader must not outlive the arguments of FromJson.
  // `out` is written as reading goes on, and later steps search what earlier ones put there.
  const std::string& file;
  AssetStore& store;
  C& out;

  // Throws in every case; [[noreturn]] lets callers use the checked value straight after the test.
  // The document root has an empty pointer, which is shown as "/" in the message.
  [[noreturn]] void Fail(const std::string& at, const std::string& what) const { throw LoadError(file, at.empty() ? "/" : at, what); }

  // Returns `j` itself, so a call can check and bind in one line. Unknown keys are errors, not
  // ignored: a misspelt "treshold" is reported at its own place with the allowed keys listed,
  // where it would otherwise quietly leave a default in force. A new key in the format must be
  // added to the list at the matching call.
  const json& Object(const json& j, const std::string& at, std::initializer_list<const char*> keys) const {
    if (!j.is_object()) Fail(at, "expected an object, got " + JsonText::TypeName(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) {
        std::string list;
        for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + "\"" + k + "\"";
        Fail(JsonText::Append(at, it.key()), "expected one of " + list + ", got \"" + it.key() + "\"");
      }
    }
    return j;
  }
  // Null means the key is absent. A key written with a JSON null is present and yields a pointer,
  // so the typed getters reject it as a wrong type instead of using the default. The pointer goes
  // into the document and lives as long as it does.
  const json* Opt(const json& j, const char* key) const {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  }
  // `def` is used only when the key is absent and not required. An empty string counts as given;
  // Name is the getter that refuses it.
  std::string String(const json& j, const char* key, const std::string& at, bool required, std::string def = {}) const {
    const json* v = Opt(j, key);
    if (!v) {
      if (required) Fail(JsonText::Append(at, key), "expected a string (required)");
      return def;
    }
    if (!v->is_string()) Fail(JsonText::Append(at, key), "expected a string, got " + JsonText::TypeName(*v));
    return v->get<std::string>();
  }
  std::string Name(const json& j, const std::string& at) const {
    std::string n = String(j, "name", at, true);
    if (n.empty()) Fail(JsonText::Append(at, "name"), "expected a name that is not empty");
    return n;
  }
  float Number(const json& v, const std::string& at) const {
    if (!v.is_number()) Fail(at, "expected a number, got " + JsonText::TypeName(v));
    // Read as a double first, so that the range can be tested before narrowing. The limit lies
    // just under the largest float, about 3.4028e38: 1e39 is a fine double but would not fit, and
    // is refused here.
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) Fail(at, "expected a finite number");
    return float(d);
  }
  float Number(const json& j, const char* key, const std::string& at, float def) const {
    const json* v = Opt(j, key);
    return v ? Number(*v, JsonText::Append(at, key)) : def;
  }
  bool Bool(const json& j, const char* key, const std::string& at, bool def) const {
    const json* v = Opt(j, key);
    if (!v) return def;
    if (!v->is_boolean()) Fail(JsonText::Append(at, key), "expected true or false, got " + JsonText::TypeName(*v));
    return v->get<bool>();
  }
  const json& Array(const json& j, const char* key, const std::string& at) const {
    // Static because a reference is returned: a missing list has to refer to something that
    // outlives the call. Callers then loop zero times and need no separate test for absence.
    static const json empty = json::array();
    const json* v = Opt(j, key);
    if (!v) return empty;
    if (!v->is_array()) Fail(JsonText::Append(at, key), "expected a list, got " + JsonText::TypeName(*v));
    return *v;
  }
  std::vector<float> Floats(const json& j, const char* key, const std::string& at) const {
    const std::string p = JsonText::Append(at, key);
    // Array treats a missing list as empty, so presence is tested first to give "required" as the
    // message. A list that is present but empty passes here; CheckKeys refuses it for "times".
    if (!Opt(j, key)) Fail(p, "expected a list of numbers (required)");
    const json& a = Array(j, key, at);
    std::vector<float> v;
    v.reserve(a.size());
    for (size_t i = 0; i < a.size(); ++i) v.push_back(Number(a[i], JsonText::Append(p, i)));
    return v;
  }

  void Parameters(const json& doc) {
    const json& list = Array(doc, "parameters", "");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = JsonText::Pointer({"parameters", i});
      const json& pj = Object(list[i], at, {"name", "type", "default"});
      C::Parameter p;
      p.name = Name(pj, at);
      if (out.FindParameter(p.name) >= 0) Fail(JsonText::Append(at, "name"), "expected a name not used before, \"" + p.name + "\" is");
      const std::string type = String(pj, "type", at, true);
      if (type == "bool") p.type = C::ParameterType::Bool;
      else if (type == "trigger") p.type = C::ParameterType::Trigger;
      else if (type == "float") p.type = C::ParameterType::Float;
      else if (type == "int") p.type = C::ParameterType::Int;
      else Fail(JsonText::Append(at, "type"), "expected \"bool\", \"trigger\", \"float\" or \"int\", got \"" + type + "\"");
      if (const json* d = Opt(pj, "default")) {
        const std::string dp = JsonText::Append(at, "default");
        // Tested before the value is looked at, so a trigger with any default fails, even false.
        // Its defaultValue stays at the initial 0.
        if (p.type == C::ParameterType::Trigger) Fail(dp, "expected no default for a trigger (triggers start unset)");
        if (p.type == C::ParameterType::Bool) {
          if (!d->is_boolean()) Fail(dp, "expected true or false, got " + JsonText::TypeName(*d));
          // All parameter kinds share one float, so true is kept as 1 and false as 0.
          p.defaultValue = d->get<bool>() ? 1.f : 0.f;
        } else {
          p.defaultValue = Number(*d, dp);
          // Ints are stored as floats too, so wholeness is checked by comparing with the floor: -3
          // passes, while 2.5 has the floor 2 and fails.
          if (p.type == C::ParameterType::Int && p.defaultValue != std::floor(p.defaultValue))
            Fail(dp, "expected a whole number for an int parameter");
        }
      }
      out.parameters.push_back(p);
    }
  }

  // Makes sure times and values fit together before the curve is kept. Times start at 0 or later
  // and may repeat but not go back. Cubic keys hold three values each, so a curve with 3
  // components and 2 keys needs 2 * 3 * 3 = 18 floats, against 6 for step or linear.
  void CheckKeys(C::Curve& c, const std::string& at) const {
    if (c.times.empty()) Fail(JsonText::Append(at, "times"), "expected at least one key");
    for (size_t k = 0; k < c.times.size(); ++k)
      if (c.times[k] < 0 || (k > 0 && c.times[k] < c.times[k - 1]))
        Fail(JsonText::Append(JsonText::Append(at, "times"), k), "expected times that do not decrease, from 0 on");
    const size_t perKey = size_t(c.components) * (c.interpolation == C::Interpolation::Cubic ? 3 : 1);
    if (c.values.size() != c.times.size() * perKey)
      Fail(JsonText::Append(at, "values"), "expected " + std::to_string(c.times.size() * perKey) + " values (" +
                                               std::to_string(c.times.size()) + " keys of " + std::to_string(perKey) + "), got " +
                                               std::to_string(c.values.size()));
  }

  // Floats needed for one value of a field. Bools and ints count as one float, like parameters.
  // Zero marks a kind that a curve cannot write, which FieldTarget turns into an error.
  static int Components(FieldKind k) {
    switch (k) {
      case FieldKind::Bool: case FieldKind::Int: case FieldKind::Float: return 1;
      case FieldKind::Vec2: return 2;
      case FieldKind::Vec3: return 3;
      case FieldKind::Vec4: case FieldKind::Color: case FieldKind::Quat: return 4;
      default: return 0;
    }
  }

  // Resolves a component field to its registry descriptions, so a wrong name fails at load. The
  // field may carry an element suffix: "tint.b" on a colour field splits into "tint" and "b",
  // which is at index 2 of "rgba", giving element 2 and components 1. Without a suffix, element
  // stays -1 and the curve carries the whole value.
  void FieldTarget(const json& cj, C::Curve& c, const std::string& at) const {
    const std::string type = String(cj, "component", at, true);
    const TypeDesc* t = TypeRegistry::Get().Find(type);
    // Being registered is not enough: assets are in the same registry, and curves may name only
    // components.
    if (!t || t->category != TypeCategory::Component)
      Fail(JsonText::Append(at, "component"), "expected a registered component type, got \"" + type + "\"");
    std::string name = String(cj, "field", at, true);
    c.fieldName = name;
    std::string suffix;
    if (auto dot = name.find('.'); dot != std::string::npos) {
      suffix = name.substr(dot + 1);
      name = name.substr(0, dot);
    }
    const FieldDesc* f = t->FindField(name);
    const std::string fp = JsonText::Append(at, "field");
    if (!f) Fail(fp, "expected a registered field of " + t->name + ", got \"" + name + "\"");
    const int n = Components(f->type.kind);
    if (!n)
      Fail(fp, "expected a field of kind float, int, bool, vector, colour or quaternion; \"" + name + "\" is " +
                   FieldKindName(f->type.kind));
    c.target = C::Target::Field;
    c.component = t;
    c.field = f;
    c.components = n;
    if (!suffix.empty()) {
      const char* letters = f->type.kind == FieldKind::Color ? "rgba" : "xyzw";
      const size_t at2 = std::string_view(letters).find(suffix);
      // The length test is needed because find() matches substrings: "xy" would be found at 0. The
      // comparison with `n` keeps "z", index 2, off a Vec2. Quaternions are refused here, so they
      // can be written only as a whole.
      if (f->type.kind == FieldKind::Quat || n < 2 || suffix.size() != 1 || at2 == std::string::npos || int(at2) >= n)
        Fail(fp, "expected an element of \"" + name + "\" (" + std::string(letters, size_t(n)) + "), got \"." + suffix + "\"");
      c.element = int(at2);
      // Must follow the lookup and replace the full count set above, since CheckKeys later sizes
      // the values by it: one float per key for a single element.
      c.components = 1;
    }
  }

  // Builds a clip from curves in the document. Each curve gets its target first, since that sets
  // components, then its interpolation, and CheckKeys needs both to work out how many values to
  // expect.
  C::Clip WrittenClip(const json& j, const std::string& name, const std::string& at) const {
    Object(j, at, {"curves", "length"});
    C::Clip clip;
    clip.name = name;
    const json& list = Array(j, "curves", at);
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string cp = JsonText::Append(JsonText::Append(at, "curves"), i);
      const json& cj = Object(list[i], cp, {"path", "property", "component", "field", "interpolation", "times", "values"});
      C::Curve c;
      c.path = String(cj, "path", cp, false);
      const bool hasProperty = Opt(cj, "property") != nullptr;
      // Equal sides mean that both forms were given or neither. With just one of "component" and
      // "field" the test passes, and FieldTarget then reports the other as required.
      if (hasProperty == (Opt(cj, "component") || Opt(cj, "field")))
        Fail(cp, "expected either \"property\" or \"component\" with \"field\"");
      if (hasProperty) {
        const std::string p = String(cj, "property", cp, true);
        if (p == "localPosition") c.target = C::Target::LocalPosition, c.components = 3;
        else if (p == "localRotation") c.target = C::Target::LocalRotation, c.components = 4;
        else if (p == "localEulerAngles") c.target = C::Target::LocalEulerAngles, c.components = 3;
        else if (p == "localScale") c.target = C::Target::LocalScale, c.components = 3;
        else
          Fail(JsonText::Append(cp, "property"),
               "expected \"localPosition\", \"localRotation\", \"localEulerAngles\" or \"localScale\", got \"" + p + "\"");
      } else {
        FieldTarget(cj, c, cp);
      }
      const std::string interp = String(cj, "interpolation", cp, false, "linear");
      if (interp == "linear") c.interpolation = C::Interpolation::Linear;
      else if (interp == "step") c.interpolation = C::Interpolation::Step;
      else if (interp == "cubic") c.interpolation = C::Interpolation::Cubic;
      else Fail(JsonText::Append(cp, "interpolation"), "expected \"linear\", \"step\" or \"cubic\", got \"" + interp + "\"");
      c.times = Floats(cj, "times", cp);
      c.values = Floats(cj, "values", cp);
      CheckKeys(c, cp);
      // back() relies on CheckKeys having refused empty times, and is the curve's latest key
      // because times do not decrease. Curves ending at 1.5 and 2 give a length of 2.
      clip.length = std::max(clip.length, c.times.back());
      clip.curves.push_back(std::move(c));
    }
    // A written length replaces the one derived from the keys, whether longer or shorter. A longer
    // one leaves time after the last key.
    if (Opt(j, "length")) {
      clip.length = Number(j, "length", at, 0.f);
      if (clip.length < 0) Fail(JsonText::Append(at, "length"), "expected a length of 0 or more");
    }
    return clip;
  }

  // Rebases a path onto `root`. With the root "Rig", "Rig/Arm" gives "Arm" and "Rig" gives "".
  // "Rigging/Arm" is outside, because the prefix has to end at a slash. `inside` is separate from
  // the result since "" is a valid path, the root itself.
  static std::string Relative(const std::string& path, const std::string& root, bool& inside) {
    inside = true;
    if (root.empty()) return path;
    if (path == root) return "";
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/')
      return path.substr(root.size() + 1);
    inside = false;
    return {};
  }

  // Copies one animation of a model into a clip of the controller, keeping the curves under "root"
  // and placing them under "prefix". With the root "Rig" and the prefix "Body", "Rig/Arm" becomes
  // "Body/Arm", and the root itself becomes "Body".
  C::Clip ModelClip(const json& j, const std::string& name, const std::string& at) {
    Object(j, at, {"model", "animation", "root", "prefix"});
    const std::string modelPath = String(j, "model", at, true);
    const std::string animation = String(j, "animation", at, true);
    const std::string root = String(j, "root", at, false);
    const std::string prefix = String(j, "prefix", at, false);
    std::shared_ptr<Asset> asset;
    try {
      asset = store.LoadOrThrow(modelPath);
    } catch (const LoadError& e) {
      // Thrown again from here so that the error points to the "model" entry of the controller
      // file; the loader's own message is kept inside it.
      Fail(JsonText::Append(at, "model"), std::string("expected a model that loads: ") + e.what());
    }
    // The store loads assets of other kinds too, so a path that loads is not yet known to be a
    // model.
    auto model = std::dynamic_pointer_cast<ModelAsset>(asset);
    if (!model) Fail(JsonText::Append(at, "model"), "expected a model (.glb or .gltf), the file holds a " + asset->KindName());
    const AnimationClip* source = model->FindClip(animation);
    if (!source) {
      std::string names;
      for (auto& c : model->clips) names += std::string(names.empty() ? "" : ", ") + "\"" + c->name + "\"";
      Fail(JsonText::Append(at, "animation"),
           "expected an animation of " + modelPath + " (" + (names.empty() ? "it has none" : names) + "), got \"" + animation + "\"");
    }
    // Compares pointers, so several clips taken from one loaded model hold it once.
    if (std::find(out.models.begin(), out.models.end(), asset) == out.models.end()) out.models.push_back(asset);
    C::Clip clip;
    clip.name = name;
    // Taken from the source, not from the curves kept below, so leaving some out does not shorten
    // the clip.
    clip.length = source->length;
    for (const AnimationCurve& s : source->curves) {
      C::Curve c;
      if (s.property == "localPosition") c.target = C::Target::LocalPosition;
      else if (s.property == "localRotation") c.target = C::Target::LocalRotation;
      else if (s.property == "localScale") c.target = C::Target::LocalScale;
      else continue;  // morph weights are not played
      bool inside = false;
      std::string rel = Relative(s.path, root, inside);
      // Curves outside the root are left out without an error. A root that matches nothing
      // therefore gives a clip of full length with no curves.
      if (!inside) continue;
      c.path = prefix.empty() ? rel : rel.empty() ? prefix : prefix + "/" + rel;
      c.components = s.components;
      c.interpolation = s.interpolation == "step" ? C::Interpolation::Step
                        : s.interpolation == "cubic" ? C::Interpolation::Cubic : C::Interpolation::Linear;
      c.times = s.times;
      c.values = s.values;
      const size_t perKey = size_t(c.components) * (c.interpolation == C::Interpolation::Cubic ? 3 : 1);
      // The same size rule as in CheckKeys, but a curve that breaks it is dropped and the rest of
      // the clip is still used, while a written curve fails the load.
      if (c.times.empty() || c.values.size() != c.times.size() * perKey) continue;
      clip.curves.push_back(std::move(c));
    }
    return clip;
  }

  // Clips are keyed by name, so no check for repeats is needed. nlohmann::json keeps object keys
  // sorted, so clip indices follow the order of names, not the order in the file.
  void Clips(const json& doc) {
    const json* list = Opt(doc, "clips");
    if (!list) return;
    if (!list->is_object()) Fail("/clips", "expected an object of clips by name, got " + JsonText::TypeName(*list));
    for (auto it = list->begin(); it != list->end(); ++it) {
      const std::string at = JsonText::Pointer({"clips", it.key()});
      if (it.key().empty()) Fail(at, "expected a clip name that is not empty");
      if (!it->is_object()) Fail(at, "expected an object, got " + JsonText::TypeName(*it));
      // Either key selects the model form, so an entry with just one of them is told that the
      // other is required, rather than that the key is unknown.
      out.clips.push_back(it->contains("model") || it->contains("animation") ? ModelClip(*it, it.key(), at)
                                                                             : WrittenClip(*it, it.key(), at));
    }
  }

  int FindClip(const std::string& n) const {
    for (size_t i = 0; i < out.clips.size(); ++i)
      if (out.clips[i].name == n) return int(i);
    return -1;
  }

  // Ties the mode to the parameter's type: bools take "if" and "ifNot", triggers only "if", floats
  // "greater" and "less", and ints those two plus "equals" and "notEqual". Each refused pairing
  // has its own message below.
  C::Condition ConditionAt(const json& j, const std::string& at) const {
    Object(j, at, {"parameter", "mode", "threshold"});
    C::Condition c;
    const std::string pn = String(j, "parameter", at, true);
    c.parameter = out.FindParameter(pn);
    if (c.parameter < 0) Fail(JsonText::Append(at, "parameter"), "expected a parameter of this controller, got \"" + pn + "\"");
    const C::ParameterType type = out.parameters[size_t(c.parameter)].type;
    const std::string mode = String(j, "mode", at, true);
    const std::string mp = JsonText::Append(at, "mode");
    const bool flag = type == C::ParameterType::Bool || type == C::ParameterType::Trigger;
    if (mode == "if") c.mode = C::ConditionMode::If;
    else if (mode == "ifNot") c.mode = C::ConditionMode::IfNot;
    else if (mode == "greater") c.mode = C::ConditionMode::Greater;
    else if (mode == "less") c.mode = C::ConditionMode::Less;
    else if (mode == "equals") c.mode = C::ConditionMode::Equals;
    else if (mode == "notEqual") c.mode = C::ConditionMode::NotEqual;
    else Fail(mp, "expected \"if\", \"ifNot\", \"greater\", \"less\", \"equals\" or \"notEqual\", got \"" + mode + "\"");
    const char* typeName = ParameterTypeName(type);
    if (c.mode == C::ConditionMode::If && !flag) Fail(mp, std::string("expected a numeric mode for the ") + typeName + " \"" + pn + "\"");
    if (c.mode == C::ConditionMode::IfNot && type != C::ParameterType::Bool)
      Fail(mp, std::string("expected \"ifNot\" only on bool parameters; \"") + pn + "\" is a " + typeName);
    if ((c.mode == C::ConditionMode::Greater || c.mode == C::ConditionMode::Less) && flag)
      Fail(mp, std::string("expected \"if\" or \"ifNot\" for the ") + typeName + " \"" + pn + "\"");
    if ((c.mode == C::ConditionMode::Equals || c.mode == C::ConditionMode::NotEqual) && type != C::ParameterType::Int)
      Fail(mp, std::string("expected \"equals\" and \"notEqual\" only on int parameters; \"") + pn + "\" is a " + typeName);
    // Numeric modes compare with a threshold and must state it, so that a forgotten one does not
    // become a silent 0. Flags have nothing to compare with and must not have one.
    if (flag) {
      if (Opt(j, "threshold")) Fail(JsonText::Append(at, "threshold"), "expected no threshold with \"" + mode + "\"");
    } else {
      if (!Opt(j, "threshold")) Fail(JsonText::Append(at, "threshold"), "expected a threshold (required with \"" + mode + "\")");
      c.threshold = Number(j, "threshold", at, 0.f);
    }
    return c;
  }

  // `statesJson` has to be the list that layer.states was built from, in the same order, since the
  // index found in it is stored as `to`. Layers has checked by then that the names are strings;
  // value() would throw nlohmann's own type error on another type, not a LoadError.
  C::Transition TransitionAt(const json& j, const std::string& at, const C::Layer& layer, const json& statesJson,
                             bool anyState) const {
    // "canTransitionToSelf" is an unknown key on a state's own transitions; the read further down
    // then gives false for them.
    if (anyState) Object(j, at, {"to", "duration", "exitTime", "conditions", "canTransitionToSelf"});
    else Object(j, at, {"to", "duration", "exitTime", "conditions"});
    C::Transition t;
    const std::string to = String(j, "to", at, true);
    for (size_t s = 0; s < statesJson.size(); ++s)
      if (statesJson[s].is_object() && statesJson[s].value("name", std::string()) == to) t.to = int(s);
    if (t.to < 0) Fail(JsonText::Append(at, "to"), "expected a state of layer \"" + layer.name + "\", got \"" + to + "\"");
    t.duration = Number(j, "duration", at, 0.f);
    if (t.duration < 0) Fail(JsonText::Append(at, "duration"), "expected a duration of 0 or more seconds");
    // Presence of the key is what sets hasExitTime, so an exit time of 0 differs from none at all.
    if (Opt(j, "exitTime")) {
      t.hasExitTime = true;
      t.exitTime = Number(j, "exitTime", at, 0.f);
      if (t.exitTime < 0) Fail(JsonText::Append(at, "exitTime"), "expected an exit time of 0 or more");
    }
    t.canTransitionToSelf = Bool(j, "canTransitionToSelf", at, false);
    const json& conds = Array(j, "conditions", at);
    for (size_t c = 0; c < conds.size(); ++c) t.conditions.push_back(ConditionAt(conds[c], JsonText::Append(JsonText::Append(at, "conditions"), c)));
    if (t.conditions.empty() && !t.hasExitTime) Fail(at, "expected conditions or an exit time (it would be taken at once, every frame)");
    return t;
  }

  void Layers(const json& doc) {
    const json& list = Array(doc, "layers", "");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = JsonText::Pointer({"layers", i});
      const json& lj = Object(list[i], at, {"name", "weight", "defaultState", "states", "anyStateTransitions"});
      C::Layer layer;
      layer.name = Name(lj, at);
      if (out.FindLayer(layer.name) >= 0) Fail(JsonText::Append(at, "name"), "expected a name not used before, \"" + layer.name + "\" is");
      layer.weight = Number(lj, "weight", at, 1.f);
      if (layer.weight < 0 || layer.weight > 1) Fail(JsonText::Append(at, "weight"), "expected a weight from 0 to 1");
      const json& states = Array(lj, "states", at);
      const std::string sp = JsonText::Append(at, "states");
      if (states.empty()) Fail(sp, "expected at least one state");
      // State names need to be unique only within their layer; two layers may both have an "Idle".
      std::set<std::string> names;
      for (size_t s = 0; s < states.size(); ++s) {
        const std::string stp = JsonText::Append(sp, s);
        const json& sj = Object(states[s], stp, {"name", "clip", "speed", "loop", "transitions"});
        C::State st;
        st.name = Name(sj, stp);
        if (!names.insert(st.name).second) Fail(JsonText::Append(stp, "name"), "expected a state name not used before in this layer, \"" + st.name + "\" is");
        // A state may go without a clip and keeps -1. A name that is given must exist, which is
        // why Clips has to run before this.
        if (Opt(sj, "clip")) {
          const std::string cn = String(sj, "clip", stp, true);
          st.clip = FindClip(cn);
          if (st.clip < 0) Fail(JsonText::Append(stp, "clip"), "expected a clip of this controller, got \"" + cn + "\"");
        }
        st.speed = Number(sj, "speed", stp, 1.f);
        if (st.speed < 0) Fail(JsonText::Append(stp, "speed"), "expected a speed of 0 or more");
        st.loop = Bool(sj, "loop", stp, false);
        layer.states.push_back(st);
      }
      // Transitions after all states: they may point forward.
      for (size_t s = 0; s < states.size(); ++s) {
        const std::string stp = JsonText::Append(sp, s);
        const json& tl = Array(states[s], "transitions", stp);
        for (size_t t = 0; t < tl.size(); ++t)
          layer.states[s].transitions.push_back(
              TransitionAt(tl[t], JsonText::Append(JsonText::Append(stp, "transitions"), t), layer, states, false));
      }
      const json& any = Array(lj, "anyStateTransitions", at);
      for (size_t t = 0; t < any.size(); ++t)
        layer.anyStateTransitions.push_back(
            TransitionAt(any[t], JsonText::Append(JsonText::Append(at, "anyStateTransitions"), t), layer, states, true));
      // Without the key the default stays 0, the first state, which exists because an empty list
      // was refused above. With it, the index is set to -1 before the search so that an unknown
      // name is noticed.
      if (Opt(lj, "defaultState")) {
        const std::string d = String(lj, "defaultState", at, true);
        layer.defaultState = -1;
        for (size_t s = 0; s < layer.states.size(); ++s)
          if (layer.states[s].name == d) layer.defaultState = int(s);
        if (layer.defaultState < 0) Fail(JsonText::Append(at, "defaultState"), "expected a state of this layer, got \"" + d + "\"");
      }
      out.layers.push_back(std::move(layer));
    }
  }
};

}  // namespace

// A LoadError from any pass leaves before the return, and the partly filled controller is freed
// with its shared_ptr, so callers get a complete one or none.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& doc, const std::string& file, AssetStore* store) {
  auto c = std::make_shared<AnimatorController>();
  Reader r{file, store ? *store : AssetStore::Get(), *c};
  // Checks the root first: the passes look keys up in it and treat a missing one as an empty
  // section, so all three sections are optional.
  r.Object(doc, "", {"parameters", "clips", "layers"});
  r.Parameters(doc);
  r.Clips(doc);
  r.Layers(doc);
  c->path = file;
  return c;
}

}  // namespace showroom
