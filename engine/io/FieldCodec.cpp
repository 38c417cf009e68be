/*
 * Moves values between JSON and the registered fields of objects, driven by the type descriptions.
 * Reading enters at ReadFields, which finds each field by key and passes its storage to ReadValue;
 * that switches on the kind and recurses for lists and records. WriteFields and WriteValue mirror
 * this. The read context carries the file name for messages, the table from id to object and the
 * asset loading callback; the write context carries the reverse table. Objects must be in the id
 * table before a reference to them is read, because references are resolved on the spot.
 */
#include "engine/io/FieldCodec.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/JsonText.h"
#include "engine/io/LoadError.h"

namespace showroom {

using nlohmann::json;

namespace {

// Gives an error its file and JSON pointer; the empty pointer of the document root is shown as
// "/". Being noreturn, it lets value-returning readers end in a call to it.
[[noreturn]] void Fail(const FieldCodec::ReadContext& ctx, const std::string& pointer, const std::string& message) {
  throw LoadError(ctx.file, pointer.empty() ? std::string("/") : pointer, message);
}

std::string Got(const json& j) { return ", got " + JsonText::TypeName(j); }

float ReadFloat(const json& j, const std::string& pointer, const FieldCodec::ReadContext& ctx, const char* what) {
  if (!j.is_number()) Fail(ctx, pointer, std::string("expected ") + what + Got(j));
  const double d = j.get<double>();
  // Checked as a double before narrowing, because converting a value outside the float range is
  // undefined: 1e39 is refused here.
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
    Fail(ctx, pointer, std::string("expected ") + what + " within the range of a float");
  return static_cast<float>(d);
}

// Accepts whole numbers written as floats too: 2.0 gives 2, while 2.5 is refused. Each branch
// tests the range before it narrows to int, so 3000000000 fails and does not wrap.
int ReadInt(const json& j, const std::string& pointer, const FieldCodec::ReadContext& ctx) {
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (d != std::floor(d)) Fail(ctx, pointer, "expected a whole number, got " + j.dump());
    if (d < double(INT32_MIN) || d > double(INT32_MAX)) Fail(ctx, pointer, "expected a 32-bit integer, got " + j.dump());
    return static_cast<int>(d);
  }
  // Must come before the is_number_integer test, which is also true for unsigned values:
  // 18446744073709551615 read as int64 there would become -1 and pass the range check.
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > std::uint64_t(INT32_MAX)) Fail(ctx, pointer, "expected a 32-bit integer, got " + j.dump());
    return static_cast<int>(j.get<std::uint64_t>());
  }
  if (j.is_number_integer()) {
    const std::int64_t v = j.get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) Fail(ctx, pointer, "expected a 32-bit integer, got " + j.dump());
    return static_cast<int>(v);
  }
  Fail(ctx, pointer, "expected an integer" + Got(j));
}

// Fills n consecutive floats from an array of exactly n numbers. Callers pass the address of a
// vector's x, so its components have to lie next to each other. Elements are stored as they are
// read: in [1, "a", 3] the 1 is already written when the second element fails.
void ReadFloats(const json& j, float* out, std::size_t n, const std::string& pointer, const FieldCodec::ReadContext& ctx,
                const char* what) {
  if (!j.is_array() || j.size() != n) Fail(ctx, pointer, std::string("expected ") + what + Got(j) +
                                                             (j.is_array() ? " of " + std::to_string(j.size()) : ""));
  for (std::size_t i = 0; i < n; ++i) out[i] = ReadFloat(j[i], JsonText::Append(pointer, i), ctx, "a number");
}

// Reads an id without resolving it. A value of the wrong type is reported first; then a file
// without an id table, such as a data asset, is refused, as it cannot refer to scene objects.
std::int64_t ReadId(const json& j, const std::string& pointer, const FieldCodec::ReadContext& ctx, const char* what) {
  if (!j.is_number_integer() && !j.is_number_unsigned())
    Fail(ctx, pointer, std::string("expected the id of ") + what + " (an integer) or null" + Got(j));
  if (!ctx.ids) Fail(ctx, pointer, std::string("expected no reference to ") + what + ": this file is not a scene");
  return j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(INT64_MAX) ? -1 : j.get<std::int64_t>();
}

// Dereferences ctx.ids unchecked, so the id has to come from ReadId, which fails when the table is
// missing.
Object* Lookup(std::int64_t id, const std::string& pointer, const FieldCodec::ReadContext& ctx, const char* what) {
  auto it = ctx.ids->find(id);
  if (it == ctx.ids->end())
    Fail(ctx, pointer, std::string("expected the id of ") + what + " in this file, there is no id " + std::to_string(id));
  return it->second;
}

// Checks a referenced object is of the field's class, by the registry (the names in messages
// are the registered ones).
void CheckTarget(Object* o, const FieldType& type, const std::string& pointer, const FieldCodec::ReadContext& ctx) {
  auto& reg = TypeRegistry::Get();
  const TypeDesc* want = type.Target();
  const TypeDesc* got = reg.TypeOf(*o);
  if (!want) Fail(ctx, pointer, "the field's target type " + type.TargetName() + " is not registered");
  if (!got || !got->IsA(want))
    Fail(ctx, pointer, "expected a reference to a " + want->name + ", got a " + (got ? got->name : std::string("unregistered object")));
}

// Objects and components share one id table, so a known id can still be the wrong sort; the cast
// tells them apart. Returns a component or throws, never null.
Component* ReadComponentRef(const json& j, const std::string& pointer, const FieldCodec::ReadContext& ctx) {
  const std::int64_t id = ReadId(j, pointer, ctx, "a component");
  Object* o = Lookup(id, pointer, ctx, "a component");
  auto* c = dynamic_cast<Component*>(o);
  if (!c) Fail(ctx, pointer, "expected the id of a component, id " + std::to_string(id) + " is an object");
  return c;
}

// Returns a loaded asset or throws, never null. A failure inside the referred file is thrown again
// at the pointer of the reference with the inner text appended, so a chain of assets reads from
// the outer file inward.
std::shared_ptr<Asset> ReadAsset(const json& j, const std::string& pointer, const FieldCodec::ReadContext& ctx) {
  if (!j.is_string()) Fail(ctx, pointer, "expected an asset path (a string) or null" + Got(j));
  if (!ctx.loadAsset) Fail(ctx, pointer, "expected no asset reference: no asset store to load it from");
  try {
    std::shared_ptr<Asset> a = ctx.loadAsset(j.get<std::string>());
    if (!a) Fail(ctx, pointer, "expected an asset at \"" + j.get<std::string>() + "\"");
    return a;
  } catch (const LoadError& e) {
    // The asset's own error, at the place that refers to it.
    Fail(ctx, pointer, "cannot load asset \"" + j.get<std::string>() + "\": " + e.what());
  }
}

// The JSON type picks the argument's kind: 3 becomes an int and 3.0 a float. null gives an empty
// Value, meaning no fixed argument, whereas {"object": null} gives a reference that points at
// nothing.
Value ReadArgument(const json& j, const std::string& pointer, const FieldCodec::ReadContext& ctx) {
  if (j.is_null()) return {};
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer() || j.is_number_unsigned()) return ReadInt(j, pointer, ctx);
  if (j.is_number_float()) return ReadFloat(j, pointer, ctx, "a number");
  if (j.is_string()) return j.get<std::string>();
  if (j.is_object() && j.size() == 1 && j.contains("object")) {
    const std::string p = JsonText::Append(pointer, "object");
    const json& v = j["object"];
    if (v.is_null()) return RefBase();
    return RefBase(Lookup(ReadId(v, p, ctx, "an object or component"), p, ctx, "an object or component"));
  }
  if (j.is_object() && j.size() == 1 && j.contains("asset")) {
    const std::string p = JsonText::Append(pointer, "asset");
    if (j["asset"].is_null()) return RefBase();
    // The listener keeps a weak handle; the store keeps the asset.
    return RefBase(ReadAsset(j["asset"], p, ctx).get());
  }
  Fail(ctx, pointer, "expected an argument: null, a boolean, a number, a string, {\"object\": id} or {\"asset\": path}" + Got(j));
}

// Int and float stand in for each other in both directions, so an operation taking a float accepts
// an argument written as 3. Other kinds have to match exactly.
bool KindFits(ArgKind want, ArgKind got) {
  if (want == got) return true;
  return (want == ArgKind::Float && got == ArgKind::Int) || (want == ArgKind::Int && got == ArgKind::Float);
}

// Joins the overloads' argument kinds for a message: two give "a or b", three "a, b or c".
std::string KindList(const std::vector<const MethodDesc*>& forms) {
  std::string out;
  for (size_t i = 0; i < forms.size(); ++i)
    out += (i == 0 ? "" : i + 1 == forms.size() ? " or " : ", ") + std::string(ArgKindName(forms[i]->arg));
  return out;
}

// The form of the listener's operation that will run, checked against what it will be given: its
// fixed argument, or else what the list passes. Failing here keeps a wrong argument from being
// dropped or passed as null at every run.
void CheckListenerOperation(const TypeDesc& t, const PersistentListener& l, ArgKind listKind, const std::string& p,
                            const FieldCodec::ReadContext& ctx) {
  const std::string op = t.name + "." + l.operation;
  const auto forms = t.OverloadsOf(l.operation);
  if (forms.empty())
    Fail(ctx, JsonText::Append(p, "operation"), "expected an operation of " + t.name + ", it has no \"" + l.operation + "\"");
  const ArgKind fixed = KindOf(l.argument);
  const std::string argPlace = JsonText::Append(p, "argument");
  if (fixed != ArgKind::None) {
    const MethodDesc* m = t.FindMethod(l.operation, fixed);
    // The form FindMethod picks is still compared with the argument's kind; an operation whose
    // single form takes nothing gets its own message.
    if (!KindFits(m->arg, fixed)) {
      if (forms.size() == 1 && forms[0]->arg == ArgKind::None) Fail(ctx, argPlace, "expected no argument: " + op + " takes none");
      Fail(ctx, argPlace, "expected an argument of kind " + KindList(forms) + " for " + op + ", got " + ArgKindName(fixed));
    }
    const RefBase* ref = std::get_if<RefBase>(&l.argument);
    // The class is checked only for a reference that points at something; a null one passes
    // whatever class the operation wants.
    if (Object* o = ref ? ref->GetObject() : nullptr; o && !m->Accepts(o)) {
      const TypeDesc* got = TypeRegistry::Get().TypeOf(*o);
      Fail(ctx, argPlace, "expected a " + m->ArgClassName() + " for " + op + ", got a " + (got ? got->name : o->ToString()));
    }
    return;
  }
  // No fixed argument: the list's own, or none. An operation that needs a value it will not get
  // is an error; one without argument just ignores the list's.
  const MethodDesc* m = t.FindMethod(l.operation, listKind);
  // A list passing an int can drive an operation that takes a float; a list passing nothing cannot
  // drive one that takes a string.
  if (m->arg == ArgKind::None || KindFits(m->arg, listKind)) return;
  if (listKind == ArgKind::None && m->arg == ArgKind::ObjectRef) return;  // runs with none
  Fail(ctx, argPlace,
       "expected an argument of kind " + KindList(forms) + " for " + op + ": the list passes " +
           (listKind == ArgKind::None ? std::string("none") : std::string("a ") + ArgKindName(listKind)));
}

// Collects the listeners in a local vector and moves it into the list only after the last one
// passed, so a failure leaves the earlier listeners untouched. An empty array clears them.
void ReadEventList(EventListBase& list, const json& j, const std::string& pointer, const FieldCodec::ReadContext& ctx) {
  if (!j.is_array()) Fail(ctx, pointer, "expected a list of listeners {target, operation, argument}" + Got(j));
  std::vector<PersistentListener> out;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string p = JsonText::Append(pointer, i);
    const json& e = j[i];
    if (!e.is_object()) Fail(ctx, p, "expected a listener {target, operation, argument}" + Got(e));
    for (auto& [key, value] : e.items())
      if (key != "target" && key != "operation" && key != "argument")
        Fail(ctx, JsonText::Append(p, key), "expected only \"target\", \"operation\" and \"argument\" in a listener, got \"" + key + "\"");
    if (!e.contains("target")) Fail(ctx, p, "expected a \"target\" (a component id)");
    if (!e.contains("operation") || !e["operation"].is_string())
      Fail(ctx, JsonText::Append(p, "operation"), "expected an operation name (a string)");
    PersistentListener l;
    // Stays null when the file says null; the listener is then stored without
    // CheckListenerOperation, as there is no type to look the operation up in.
    Component* target = nullptr;
    if (!e["target"].is_null()) target = ReadComponentRef(e["target"], JsonText::Append(p, "target"), ctx);
    // Kept (it is how a listener whose target went reads), but it will never do anything.
    else Log::Warning(ctx.file + ": at " + JsonText::Append(p, "target") + ": a listener without a target does nothing");
    l.target = Ref<Component>(target);
    l.operation = e["operation"].get<std::string>();
    if (e.contains("argument")) l.argument = ReadArgument(e["argument"], JsonText::Append(p, "argument"), ctx);
    if (target) {
      const TypeDesc* t = TypeRegistry::Get().TypeOf(*target);
      if (!t) Fail(ctx, JsonText::Append(p, "target"), "expected a component of a registered type");
      CheckListenerOperation(*t, l, list.ArgumentKind(), p, ctx);
    }
    out.push_back(std::move(l));
  }
  list.persistent = std::move(out);
}

// A growable list of asset references: an asset that fails to load is left out with an error
// line (its file, place and expectation, and the place that lists it), so one broken preset does
// not take the whole car with it. A wrong entry of the file itself still fails it.
void ReadAssetList(const FieldType& type, void* v, const json& j, const std::string& pointer, const FieldCodec::ReadContext& ctx) {
  // Resized to the full count so that each entry has a slot, then cut to the kept count at the
  // end. With ["a", "broken", null, "b"], where "broken" fails to load, the slots become a, null,
  // b and kept ends at 3: a null entry keeps its place, a failed one does not.
  type.listResize(v, j.size());
  std::size_t kept = 0;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string p = JsonText::Append(pointer, i);
    auto& r = *static_cast<RefBase*>(type.listAt(v, kept));
    if (j[i].is_null()) {
      r.Reset();
      ++kept;
      continue;
    }
    // These two tests repeat ReadAsset's own but sit outside the try: a number in the list, or a
    // missing store, has to fail the file and not be logged and skipped. The same holds for
    // CheckTarget below.
    if (!j[i].is_string()) Fail(ctx, p, "expected an asset path (a string) or null" + Got(j[i]));
    if (!ctx.loadAsset) Fail(ctx, p, "expected no asset reference: no asset store to load it from");
    std::shared_ptr<Asset> a;
    try {
      a = ReadAsset(j[i], p, ctx);
    } catch (const LoadError& e) {
      Log::Error(std::string(e.what()) + "; left out of the list");
      continue;
    }
    CheckTarget(a.get(), *type.element, p, ctx);
    r.Reset(a.get());
    ++kept;
  }
  type.listResize(v, kept);
}

}  // namespace

// Writes straight into `self`: a field missing from the JSON keeps its current value, an unknown
// key fails with the list of known names, and fields read before a failure stay changed.
void FieldCodec::ReadFields(const TypeDesc& type, void* self, const json& fields, const std::string& pointer,
                            const ReadContext& ctx) {
  if (!fields.is_object()) Fail(ctx, pointer, "expected the fields of " + type.name + " (an object)" + Got(fields));
  for (auto& [key, value] : fields.items()) {
    const FieldDesc* f = type.FindField(key);
    const std::string p = JsonText::Append(pointer, key);
    if (!f) {
      std::string known;
      for (const FieldDesc* d : type.AllFields()) known += (known.empty() ? "" : ", ") + d->name;
      Fail(ctx, p, "expected a field of " + type.name + " (" + (known.empty() ? "it has none" : known) + "), got \"" + key + "\"");
    }
    void* storage = f->access(self);
    ReadValue(f->type, storage, value, p, ctx);
    // Error lines about the list (a cycle in its wiring) name it by class and field.
    if (f->type.kind == FieldKind::EventList) static_cast<EventListBase*>(storage)->label = type.name + "." + key;
  }
}

// `v` is the untyped address of the field's storage and is cast by type.kind alone, so kind and
// storage have to agree. List elements and record fields come back through here with a longer
// pointer, so an error in a nested value names its exact place, such as "/fields/wheels/2".
void FieldCodec::ReadValue(const FieldType& type, void* v, const json& j, const std::string& pointer, const ReadContext& ctx) {
  switch (type.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) Fail(ctx, pointer, "expected true or false" + Got(j));
      *static_cast<bool*>(v) = j.get<bool>();
      return;
    case FieldKind::Int: *static_cast<int*>(v) = ReadInt(j, pointer, ctx); return;
    case FieldKind::Float: *static_cast<float*>(v) = ReadFloat(j, pointer, ctx, "a number"); return;
    case FieldKind::String:
      if (!j.is_string()) Fail(ctx, pointer, "expected a string" + Got(j));
      *static_cast<std::string*>(v) = j.get<std::string>();
      return;
    case FieldKind::Vec2: ReadFloats(j, &static_cast<glm::vec2*>(v)->x, 2, pointer, ctx, "[x, y]"); return;
    case FieldKind::Vec3: ReadFloats(j, &static_cast<glm::vec3*>(v)->x, 3, pointer, ctx, "[x, y, z]"); return;
    case FieldKind::Vec4: ReadFloats(j, &static_cast<glm::vec4*>(v)->x, 4, pointer, ctx, "[x, y, z, w]"); return;
    case FieldKind::Quat: {
      // Read into a local array so the zero test runs before the field is written. The file order
      // is x, y, z, w but glm's constructor takes w first: [0, 0, 0, 1] becomes quat(1, 0, 0, 0),
      // the identity.
      float q[4];
      ReadFloats(j, q, 4, pointer, ctx, "a rotation [x, y, z, w]");
      // A zero quaternion is no rotation at all: every use of it gives NaN.
      if (q[0] == 0.f && q[1] == 0.f && q[2] == 0.f && q[3] == 0.f)
        Fail(ctx, pointer, "expected a rotation quaternion of non-zero length, got [0, 0, 0, 0]");
      *static_cast<glm::quat*>(v) = glm::quat(q[3], q[0], q[1], q[2]);
      return;
    }
    case FieldKind::Color: {
      // Alpha starts at 1, so [1, 0, 0] gives an opaque red; with four numbers the fourth replaces
      // it.
      float c[4] = {0, 0, 0, 1};
      if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        Fail(ctx, pointer, "expected a colour [r, g, b] or [r, g, b, a]" + Got(j));
      ReadFloats(j, c, j.size(), pointer, ctx, "a colour");
      *static_cast<Color*>(v) = Color(c[0], c[1], c[2], c[3]);
      return;
    }
    case FieldKind::ObjectRef: {
      auto& r = *static_cast<RefBase*>(v);
      if (j.is_null()) return r.Reset();
      const std::int64_t id = ReadId(j, pointer, ctx, "an object");
      Object* o = Lookup(id, pointer, ctx, "an object");
      if (!dynamic_cast<SceneObject*>(o))
        Fail(ctx, pointer, "expected the id of an object, id " + std::to_string(id) + " is a component");
      r.Reset(o);
      return;
    }
    case FieldKind::ComponentRef: {
      auto& r = *static_cast<RefBase*>(v);
      if (j.is_null()) return r.Reset();
      Component* c = ReadComponentRef(j, pointer, ctx);
      CheckTarget(c, type, pointer, ctx);
      r.Reset(c);
      return;
    }
    case FieldKind::AssetRef: {
      auto& r = *static_cast<RefBase*>(v);
      if (j.is_null()) return r.Reset();
      // For an optional asset both a failed load and a wrong class are logged and leave the
      // reference empty, since CheckTarget is inside the try. A value that is neither null nor a
      // string goes on to the strict path and fails there.
      if (type.optionalAsset && j.is_string()) {
        try {
          std::shared_ptr<Asset> a = ReadAsset(j, pointer, ctx);
          CheckTarget(a.get(), type, pointer, ctx);
          r.Reset(a.get());
        } catch (const LoadError& e) {
          Log::Error(e.what());
          r.Reset();
        }
        return;
      }
      std::shared_ptr<Asset> a = ReadAsset(j, pointer, ctx);
      CheckTarget(a.get(), type, pointer, ctx);
      r.Reset(a.get());
      return;
    }
    case FieldKind::List: {
      if (!j.is_array()) Fail(ctx, pointer, "expected a list" + Got(j));
      // Scenes and templates go on without an asset of theirs that fails; inside a data asset
      // (no ids) list positions carry meaning, so a failed entry fails the whole asset.
      if (!type.fixedSize && type.element->kind == FieldKind::AssetRef && ctx.ids)
        return ReadAssetList(type, v, j, pointer, ctx);
      // A fixed list is never resized, so the count has to match exactly; a fixedSize of 0 marks a
      // growable list.
      if (type.fixedSize) {
        if (j.size() != type.fixedSize)
          Fail(ctx, pointer, "expected a list of exactly " + std::to_string(type.fixedSize) + " values, got " + std::to_string(j.size()));
      } else {
        type.listResize(v, j.size());
      }
      for (std::size_t i = 0; i < j.size(); ++i) ReadValue(*type.element, type.listAt(v, i), j[i], JsonText::Append(pointer, i), ctx);
      return;
    }
    case FieldKind::Record: {
      const TypeDesc* rec = type.Target();
      if (!rec) Fail(ctx, pointer, "the record type " + type.TargetName() + " is not registered");
      ReadFields(*rec, v, j, pointer, ctx);
      return;
    }
    case FieldKind::Enum: {
      const TypeDesc* e = type.Target();
      if (!e) Fail(ctx, pointer, "the enum type " + type.TargetName() + " is not registered");
      std::string names;
      for (auto& [n, value] : e->enumValues) {
        // The first matching name is stored; the names gathered on the way serve the message when
        // none matches.
        if (j.is_string() && j.get<std::string>() == n) return type.enumSet(v, value);
        names += (names.empty() ? "\"" : ", \"") + n + "\"";
      }
      Fail(ctx, pointer, "expected a value of " + e->name + " by name (" + names + ")" +
                             (j.is_string() ? ", got \"" + j.get<std::string>() + "\"" : Got(j)));
    }
    case FieldKind::EventList: ReadEventList(*static_cast<EventListBase*>(v), j, pointer, ctx); return;
  }
  Fail(ctx, pointer, "a field kind this loader does not know");
}

// ---- writing ----

json FieldCodec::FloatJson(float f) {
  // The shortest decimal text that gives back the same float is parsed as a double, so 0.1f is
  // written as 0.1; a direct cast would show 0.10000000149011612. A whole value such as 3.0f stays
  // a JSON float, so a saved argument keeps its kind.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, res.ptr, d);
  return json(d);
}

namespace {

// An asset field is written as its bare path, a scene object or component as its id from the
// table. An empty reference gives null silently; one that has an object the file cannot name gives
// null with a warning, so the loss shows in the log.
json WriteRef(RefBase& r, const FieldType& type, const FieldCodec::WriteContext& ctx) {
  Object* o = r.GetObject();
  if (!o) return nullptr;
  if (type.kind == FieldKind::AssetRef) {
    auto* a = dynamic_cast<Asset*>(o);
    if (a && !a->path.empty()) return a->path;
    Log::Warning("Saving " + ctx.what + ": asset " + o->ToString() + " was made at run time and has no path; written as null");
    return nullptr;
  }
  if (ctx.ids)
    if (auto it = ctx.ids->find(o); it != ctx.ids->end()) return it->second;
  if (auto* a = dynamic_cast<Asset*>(o); a && !a->path.empty()) return json{{"asset", a->path}};
  Log::Warning("Saving " + ctx.what + ": reference to " + o->ToString() + " outside what is saved; written as null");
  return nullptr;
}

// References are wrapped as {"asset": path} or {"object": id}, which lets ReadArgument tell a path
// from a plain string and an id from an int.
json WriteArgument(Value& v, const FieldCodec::WriteContext& ctx) {
  switch (KindOf(v)) {
    case ArgKind::None: return nullptr;
    case ArgKind::Bool: return std::get<bool>(v);
    case ArgKind::Int: return std::get<int>(v);
    case ArgKind::Float: {
      json f = FieldCodec::FloatJson(std::get<float>(v));
      return f;
    }
    case ArgKind::String: return std::get<std::string>(v);
    case ArgKind::ObjectRef: {
      RefBase& r = std::get<RefBase>(v);
      Object* o = r.GetObject();
      if (auto* a = dynamic_cast<Asset*>(o); a && !a->path.empty()) return json{{"asset", a->path}};
      // WriteRef looks only at the kind, so a bare FieldType is enough. An object missing from the
      // id table gives {"object": null}, which is still a reference argument on reading.
      FieldType t;
      t.kind = FieldKind::ObjectRef;
      json id = WriteRef(r, t, ctx);
      return json{{"object", id}};
    }
  }
  return nullptr;
}

}  // namespace

// Casts by type.kind as ReadValue does. A reference or enum value that cannot be expressed becomes
// null with a warning, so it does not stop the save.
json FieldCodec::WriteValue(const FieldType& type, void* v, const WriteContext& ctx) {
  switch (type.kind) {
    case FieldKind::Bool: return *static_cast<bool*>(v);
    case FieldKind::Int: return *static_cast<int*>(v);
    case FieldKind::Float: return FloatJson(*static_cast<float*>(v));
    case FieldKind::String: return *static_cast<std::string*>(v);
    case FieldKind::Vec2: {
      auto& a = *static_cast<glm::vec2*>(v);
      return json::array({FloatJson(a.x), FloatJson(a.y)});
    }
    case FieldKind::Vec3: {
      auto& a = *static_cast<glm::vec3*>(v);
      return json::array({FloatJson(a.x), FloatJson(a.y), FloatJson(a.z)});
    }
    case FieldKind::Vec4: {
      auto& a = *static_cast<glm::vec4*>(v);
      return json::array({FloatJson(a.x), FloatJson(a.y), FloatJson(a.z), FloatJson(a.w)});
    }
    case FieldKind::Quat: {
      auto& a = *static_cast<glm::quat*>(v);
      // Written as x, y, z, w, the order the reader expects, not glm's constructor order.
      return json::array({FloatJson(a.x), FloatJson(a.y), FloatJson(a.z), FloatJson(a.w)});
    }
    case FieldKind::Color: {
      auto& a = *static_cast<Color*>(v);
      return json::array({FloatJson(a.r), FloatJson(a.g), FloatJson(a.b), FloatJson(a.a)});
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::AssetRef: return WriteRef(*static_cast<RefBase*>(v), type, ctx);
    case FieldKind::List: {
      json out = json::array();
      const std::size_t n = type.listSize(v);
      for (std::size_t i = 0; i < n; ++i) out.push_back(WriteValue(*type.element, type.listAt(v, i), ctx));
      return out;
    }
    case FieldKind::Record: {
      const TypeDesc* rec = type.Target();
      return rec ? WriteFields(*rec, v, ctx) : json::object();
    }
    case FieldKind::Enum: {
      const int value = type.enumGet(v);
      // When two names share a value, the first in the table is written, whichever one the file
      // had.
      if (const TypeDesc* e = type.Target())
        for (auto& [n, ev] : e->enumValues)
          if (ev == value) return n;
      Log::Warning("Saving " + ctx.what + ": enum value " + std::to_string(value) + " has no name; written as null");
      return nullptr;
    }
    case FieldKind::EventList: {
      json out = json::array();
      for (auto& l : static_cast<EventListBase*>(v)->persistent) {
        // This kind makes WriteRef use the id table. A target that is gone becomes null, but the
        // listener is still written, so its operation is not lost.
        FieldType t;
        t.kind = FieldKind::ComponentRef;
        json e = {{"target", WriteRef(l.target, t, ctx)}, {"operation", l.operation}};
        // The key is left out when there is no fixed argument; on reading, its absence means the
        // same.
        if (KindOf(l.argument) != ArgKind::None) e["argument"] = WriteArgument(l.argument, ctx);
        out.push_back(std::move(e));
      }
      return out;
    }
  }
  return nullptr;
}

// Fields still at their defaults are written too; since ReadFields leaves absent fields alone, the
// saved values do not depend on what the type's defaults are at load time.
json FieldCodec::WriteFields(const TypeDesc& type, void* self, const WriteContext& ctx) {
  json out = json::object();
  for (const FieldDesc* f : type.AllFields()) out[f->name] = WriteValue(f->type, f->access(self), ctx);
  return out;
}

}  // namespace showroom
