/*
 * Turns scene and template JSON into object hierarchies and back. Loading goes from path to text
 * to JSON document to Build, which works in three passes: create objects and components, fill
 * their fields, then hang children under parents. The passes share a map from file id to object,
 * so a field can refer to something listed later. The roots stay detached until AttachTo, which
 * both Load functions call only after a build has succeeded. Saving numbers everything afresh,
 * writes parents first as the loader demands, and replaces the target through a temporary file.
 */
#include "engine/io/SceneFile.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "engine/io/FieldCodec.h"
#include "engine/io/JsonText.h"
#include "engine/io/LoadError.h"
#include "engine/io/SyncedFile.h"

namespace showroom {

using nlohmann::json;

namespace {

// Layers run 0 to 31 inclusive. The error text in Build spells out "0..31", so the two must change
// together.
constexpr int MAX_LAYER = 31;

// Throws, so callers need no return after it. An empty pointer, meaning the document root, is
// shown as "/".
[[noreturn]] void Fail(const std::string& file, const std::string& pointer, const std::string& message) {
  throw LoadError(file, pointer.empty() ? std::string("/") : pointer, message);
}

// Refuses unknown keys, so a misspelled "postion" is an error instead of a silently missing value.
// The inner loop runs on after a match because it also builds the full key list for the message.
// Callers check that j is an object first.
void OnlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& file, const std::string& pointer,
              const char* what) {
  for (auto& [key, value] : j.items()) {
    bool known = false;
    std::string list;
    for (const char* k : keys) {
      known = known || key == k;
      list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
    }
    if (!known) Fail(file, JsonText::Append(pointer, key), std::string("expected a key of ") + what + " (" + list + "), got \"" + key + "\"");
  }
}

// Null means the key is absent. A key whose value is JSON null still gives a non-null pointer, so
// the type checks of the callers reject it, except for "parent", where null means a root.
const json* Member(const json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// The upper bound matters because the result is signed: 9223372036854775808 fits an unsigned
// 64-bit number but not std::int64_t, so it is refused rather than wrapped to a negative id. A
// value such as 1.0 is a float and is refused too.
std::int64_t ReadFileId(const json& j, const std::string& file, const std::string& pointer) {
  if (!j.is_number_integer() && !j.is_number_unsigned()) Fail(file, pointer, "expected an id (a positive integer), got " + JsonText::TypeName(j));
  // A literal 0 reads as unsigned: both forms must refuse it.
  if (j.is_number_unsigned() ? (j.get<std::uint64_t>() == 0 || j.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
                             : j.get<std::int64_t>() <= 0)
    Fail(file, pointer, "expected an id (a positive integer), got " + j.dump());
  return j.get<std::int64_t>();
}

// Goes through FieldCodec so that a transform's vectors follow the same rules and give the same
// errors as vector fields of components.
void ReadVec3(const json& j, glm::vec3& out, const std::string& file, const std::string& pointer) {
  FieldCodec::ReadContext ctx;
  ctx.file = file;
  FieldType t;
  t.kind = FieldKind::Vec3;
  FieldCodec::ReadValue(t, &out, j, pointer, ctx);
}

// An object made in pass 1 and waiting for its place in the hierarchy. The unique_ptr owns it
// until pass 3 moves it to its parent or into the result; raw keeps pointing at it after that
// move.
struct PendingObject {
  std::unique_ptr<SceneObject> object;
  SceneObject* raw = nullptr;
  std::int64_t parent = 0;  // 0: a root (file ids are positive)
  int depth = 1;
  std::string pointer;
};

// A "fields" value to be read in pass 2. It points into the JSON document and at the made object
// without owning either, so both must outlive the pass.
struct PendingFields {
  const TypeDesc* type;
  Object* target;
  const json* fields;
  std::string pointer;
};

// Objects, transforms and components share one id space, so a component may not reuse the id of an
// object. The emplace leaves the first entry in place and reports the clash.
void Register(std::unordered_map<std::int64_t, Object*>& ids, std::int64_t id, Object* o, const std::string& file,
              const std::string& pointer) {
  if (!ids.emplace(id, o).second) Fail(file, pointer, "expected a unique id, " + std::to_string(id) + " is used twice");
}

}  // namespace

std::vector<std::unique_ptr<SceneObject>> SceneFile::Build(const json& doc, const std::string& file, AssetStore* assets) {
  auto& reg = TypeRegistry::Get();
  if (!doc.is_object()) Fail(file, "/", "expected an object with an \"objects\" list, got " + JsonText::TypeName(doc));
  OnlyKeys(doc, {"version", "objects"}, file, "", "a scene file");
  // The version may be left out; when present it has to be the integer FORMAT_VERSION, so 1 passes
  // while "1" and 2 fail.
  if (const json* v = Member(doc, "version"); v && !(v->is_number_integer() && v->get<std::int64_t>() == FORMAT_VERSION))
    Fail(file, "/version", "expected format version " + std::to_string(FORMAT_VERSION) + ", got " + v->dump());
  const json* objects = Member(doc, "objects");
  if (!objects) Fail(file, "/", "expected an \"objects\" list");
  if (!objects->is_array()) Fail(file, "/objects", "expected a list of objects, got " + JsonText::TypeName(*objects));

  // May be null when Transform is not registered. Plain transforms still load then, but any
  // explicit transform "type" is refused below.
  const TypeDesc* transformType = reg.Find<Transform>();
  std::unordered_map<std::int64_t, Object*> ids;
  // Maps object ids alone to positions in built. Looking parents up here, not in ids, is what
  // refuses a "parent" that names a component or a transform.
  std::unordered_map<std::int64_t, std::size_t> objectIndex;
  std::vector<PendingObject> built;
  std::vector<PendingFields> fields;
  built.reserve(objects->size());

  // Pass 1: objects and components, so references may point anywhere in the file.
  for (std::size_t i = 0; i < objects->size(); ++i) {
    const std::string op = JsonText::Pointer({"objects", i});
    const json& o = (*objects)[i];
    if (!o.is_object()) Fail(file, op, "expected an object description, got " + JsonText::TypeName(o));
    OnlyKeys(o, {"id", "name", "active", "layer", "tag", "parent", "transform", "components"}, file, op, "an object");
    const json* id = Member(o, "id");
    if (!id) Fail(file, op, "expected an \"id\"");
    const std::int64_t objectId = ReadFileId(*id, file, JsonText::Append(op, "id"));

    PendingObject p;
    p.pointer = op;
    // The name used when the file gives none.
    std::string name = "SceneObject";
    if (const json* n = Member(o, "name")) {
      if (!n->is_string()) Fail(file, JsonText::Append(op, "name"), "expected a name (a string), got " + JsonText::TypeName(*n));
      name = n->get<std::string>();
    }
    p.object = std::make_unique<SceneObject>(name);
    p.raw = p.object.get();
    if (const json* a = Member(o, "active")) {
      if (!a->is_boolean()) Fail(file, JsonText::Append(op, "active"), "expected true or false, got " + JsonText::TypeName(*a));
      p.raw->SetActive(a->get<bool>());
    }
    if (const json* l = Member(o, "layer")) {
      // Tested as 64-bit before the narrowing to int below, so a huge number cannot wrap into the
      // valid range.
      if (!l->is_number_integer() || l->get<std::int64_t>() < 0 || l->get<std::int64_t>() > MAX_LAYER)
        Fail(file, JsonText::Append(op, "layer"), "expected a layer number 0..31, got " + l->dump());
      p.raw->SetLayer(l->get<int>());
    }
    if (const json* t = Member(o, "tag")) {
      if (!t->is_string()) Fail(file, JsonText::Append(op, "tag"), "expected a tag (a string), got " + JsonText::TypeName(*t));
      p.raw->tag = t->get<std::string>();
    }
    if (const json* parent = Member(o, "parent"); parent && !parent->is_null()) {
      const std::string pp = JsonText::Append(op, "parent");
      p.parent = ReadFileId(*parent, file, pp);
      // Parents come first: the hierarchy can't loop and children keep the file's order.
      if (!objectIndex.count(p.parent))
        Fail(file, pp, "expected the id of an object listed before this one, got " + std::to_string(p.parent));
      // A root has depth 1, so its child gets 2. An object at level 1000 is accepted and its
      // child, at 1001, is refused. The parent's depth is already final because it was listed
      // earlier.
      p.depth = built[objectIndex[p.parent]].depth + 1;
      if (p.depth > MAX_DEPTH)
        Fail(file, pp, "expected a hierarchy at most " + std::to_string(MAX_DEPTH) + " levels deep, this object would be level " +
                           std::to_string(p.depth));
    }
    // Comes after the parent check, so an object that names itself as parent is refused as not yet
    // listed. The index is the position the push_back at the end of this round will fill.
    Register(ids, objectId, p.raw, file, JsonText::Append(op, "id"));
    objectIndex[objectId] = built.size();

    if (const json* t = Member(o, "transform")) {
      const std::string tp = JsonText::Append(op, "transform");
      if (!t->is_object()) Fail(file, tp, "expected a transform {position, rotation, scale}, got " + JsonText::TypeName(*t));
      OnlyKeys(*t, {"id", "type", "position", "rotation", "euler", "scale", "fields"}, file, tp, "a transform");
      Transform* tr = p.raw->transform();
      const TypeDesc* ttype = transformType;
      if (const json* ty = Member(*t, "type")) {
        if (!ty->is_string()) Fail(file, JsonText::Append(tp, "type"), "expected a transform type name (a string)");
        // The type must be known, derive from Transform and have a create function; a type without
        // one cannot be instantiated.
        ttype = reg.Find(ty->get<std::string>());
        if (!ttype || !transformType || !ttype->IsA(transformType) || !ttype->create)
          Fail(file, JsonText::Append(tp, "type"), "expected a registered Transform type, got \"" + ty->get<std::string>() + "\"");
        // Naming the plain Transform type explicitly keeps the transform the object already has.
        if (ttype != transformType) {
          std::unique_ptr<Object> made = ttype->create();
          auto* madeTransform = dynamic_cast<Transform*>(made.get());
          if (!madeTransform) Fail(file, JsonText::Append(tp, "type"), "expected a Transform type, \"" + ttype->name + "\" is not one");
          // Ownership is let go only after the cast has succeeded; if Fail throws above, made
          // still frees the object.
          made.release();
          // Has to happen before any value is read: the setters, the id and the pending fields
          // below all use tr and must reach the replacement.
          tr = p.raw->ReplaceTransform(std::unique_ptr<Transform>(madeTransform));
        }
      }
      glm::vec3 v{0.f};
      if (const json* pos = Member(*t, "position")) {
        ReadVec3(*pos, v, file, JsonText::Append(tp, "position"));
        tr->SetLocalPosition(v);
      }
      // Both keys set the same rotation, so one would silently overwrite the other.
      if (Member(*t, "rotation") && Member(*t, "euler"))
        Fail(file, JsonText::Append(tp, "euler"), "expected either \"rotation\" or \"euler\", not both");
      if (const json* rot = Member(*t, "rotation")) {
        FieldCodec::ReadContext ctx;
        ctx.file = file;
        FieldType qt;
        qt.kind = FieldKind::Quat;
        glm::quat q;
        FieldCodec::ReadValue(qt, &q, *rot, JsonText::Append(tp, "rotation"), ctx);
        // Normalizing divides by the length, so one near zero would give NaN or meaningless
        // components. Other lengths are accepted and scaled: a quaternion of length 2 ends up with
        // length 1.
        if (glm::length(q) < 1e-6f) Fail(file, JsonText::Append(tp, "rotation"), "expected a rotation quaternion of non-zero length");
        tr->SetLocalRotation(glm::normalize(q));
      }
      if (const json* eu = Member(*t, "euler")) {
        ReadVec3(*eu, v, file, JsonText::Append(tp, "euler"));
        tr->SetLocalEulerAngles(v);
      }
      if (const json* sc = Member(*t, "scale")) {
        ReadVec3(*sc, v, file, JsonText::Append(tp, "scale"));
        tr->SetLocalScale(v);
      }
      if (const json* tid = Member(*t, "id")) Register(ids, ReadFileId(*tid, file, JsonText::Append(tp, "id")), tr, file, JsonText::Append(tp, "id"));
      // Only queued here, since the fields may refer to ids that have not been read yet. They are
      // applied in pass 2, after the position, rotation and scale above.
      if (const json* f = Member(*t, "fields")) fields.push_back({ttype, tr, f, JsonText::Append(tp, "fields")});
    }

    if (const json* comps = Member(o, "components")) {
      const std::string cp = JsonText::Append(op, "components");
      if (!comps->is_array()) Fail(file, cp, "expected a list of components, got " + JsonText::TypeName(*comps));
      for (std::size_t k = 0; k < comps->size(); ++k) {
        const std::string ep = JsonText::Append(cp, k);
        const json& c = (*comps)[k];
        if (!c.is_object()) Fail(file, ep, "expected a component {type, fields}, got " + JsonText::TypeName(c));
        OnlyKeys(c, {"id", "type", "enabled", "fields"}, file, ep, "a component");
        const json* ty = Member(c, "type");
        if (!ty || !ty->is_string()) Fail(file, JsonText::Append(ep, "type"), "expected the component type's name (a string)");
        const std::string typeName = ty->get<std::string>();
        const TypeDesc* ct = reg.Find(typeName);
        // The category check is what makes the unchecked static_cast to Component below valid, so
        // it has to stay ahead of the creation.
        if (!ct || ct->category != TypeCategory::Component)
          Fail(file, JsonText::Append(ep, "type"), "expected a registered component type, got \"" + typeName + "\"");
        // The transform comes from the "transform" key, so a second one in the component list is
        // refused, derived transform types included.
        if (transformType && ct->IsA(transformType))
          Fail(file, JsonText::Append(ep, "type"), "expected a component other than a transform (the object's \"transform\" gives it)");
        if (!ct->create) Fail(file, JsonText::Append(ep, "type"), "expected a concrete component type, \"" + typeName + "\" cannot be made");
        std::unique_ptr<Object> made = ct->create();
        // Ownership passes to the object at once; if a later check throws, the component is
        // destroyed together with p.
        auto* comp = static_cast<Component*>(p.raw->AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release()))));
        if (const json* en = Member(c, "enabled")) {
          if (!en->is_boolean()) Fail(file, JsonText::Append(ep, "enabled"), "expected true or false, got " + JsonText::TypeName(*en));
          comp->SetEnabled(en->get<bool>());
        }
        if (const json* cid = Member(c, "id")) Register(ids, ReadFileId(*cid, file, JsonText::Append(ep, "id")), comp, file, JsonText::Append(ep, "id"));
        if (const json* f = Member(c, "fields")) fields.push_back({ct, comp, f, JsonText::Append(ep, "fields")});
      }
    }
    // The object itself does not move, only its owner, so the addresses held in ids and fields
    // stay good.
    built.push_back(std::move(p));
  }

  // Pass 2: field values, now that every id is known.
  FieldCodec::ReadContext ctx;
  ctx.file = file;
  ctx.ids = &ids;
  // Without a store the callback stays empty. With one, an asset that cannot be loaded throws and
  // so fails the whole build.
  if (assets) ctx.loadAsset = [assets](const std::string& path) { return assets->LoadOrThrow(path); };
  // The void pointer carries the address of the Object base, not of the derived class. ToJson
  // casts to Object* before WriteFields for the same reason, and the two must agree.
  for (auto& f : fields) FieldCodec::ReadFields(*f.type, static_cast<void*>(f.target), *f.fields, f.pointer, ctx);

  // Pass 3: the hierarchy. Parents come first in the file, so walking forward appends each child
  // in file order; raw pointers stay valid wherever the parent's owner has moved.
  std::vector<std::unique_ptr<SceneObject>> roots;
  for (auto& p : built) {
    // 0 cannot be a real id because ReadFileId refuses it, so it marks roots without ambiguity.
    if (p.parent == 0) continue;
    SceneObject* parent = built[objectIndex[p.parent]].raw;
    Scene::AppendDetachedChild(*parent, std::move(p.object));
  }
  // Children were moved out above, so the entries that still own an object are the roots, taken in
  // file order.
  for (auto& p : built)
    if (p.object) roots.push_back(std::move(p.object));
  return roots;
}

std::vector<std::unique_ptr<SceneObject>> SceneFile::Parse(std::string_view text, const std::string& fileName,
                                                           AssetStore* assets) {
  // The parsed document is a temporary that lives until this full expression ends, which covers
  // the pointers Build keeps into it.
  return Build(JsonText::Parse(text, fileName), fileName, assets);
}

void SceneFile::AttachTo(Scene& scene, std::vector<std::unique_ptr<SceneObject>> roots) { scene.AttachAll(std::move(roots)); }

// Errors name the asset path the caller gave, not the resolved place on disk: a LoadError from
// reading is rethrown with shown in front. Parse stays outside the try because it already receives
// that name.
std::vector<std::unique_ptr<SceneObject>> SceneFile::BuildFromFile(AssetStore& assets, std::string_view path) {
  const std::string shown(path);
  std::string error;
  auto file = assets.paths().TryResolve(path, error);
  if (!file) throw LoadError(shown, error);
  std::string text;
  try {
    text = JsonText::ReadFile(*file);
  } catch (const LoadError& e) {
    throw LoadError(shown, e.message());
  }
  return Parse(text, shown, &assets);
}

// The build finishes before AttachTo is entered, so a file that is missing, malformed or refers to
// unknown ids fails while scene is still untouched. A LoadError already names the file; other
// exceptions get the path put in front.
bool SceneFile::Load(AssetStore& assets, std::string_view path, Scene& scene, std::string& error) {
  try {
    AttachTo(scene, BuildFromFile(assets, path));
    return true;
  } catch (const LoadError& e) {
    error = e.what();
  } catch (const std::exception& e) {
    error = std::string(path) + ": " + e.what();
  }
  return false;
}

std::unique_ptr<Scene> SceneFile::Load(AssetStore& assets, std::string_view path, std::string& error) {
  try {
    // Built before the scene is made, so a bad file never gets as far as creating one.
    auto roots = BuildFromFile(assets, path);
    auto scene = std::make_unique<Scene>(NameFromPath(path));
    // Awake of the new scene's components acts on the new scene.
    Scene* previous = Scene::Active();
    Scene::SetActive(scene.get());
    AttachTo(*scene, std::move(roots));
    Scene::SetActive(previous);
    return scene;
  } catch (const LoadError& e) {
    error = e.what();
  } catch (const std::exception& e) {
    error = std::string(path) + ": " + e.what();
  }
  return nullptr;
}

// Works on the part after the last slash, or on the whole path when there is none. The compound
// extensions are tried first, since cutting at the last dot would turn "main.scene.json" into
// "main.scene".
std::string SceneFile::NameFromPath(std::string_view path) {
  std::string base(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
  // The strict size test avoids an empty name: a file called just ".scene.json" is not stripped
  // here and falls through to the last-dot rule, giving ".scene".
  for (std::string_view ext : {SCENE_EXTENSION, TEMPLATE_EXTENSION, std::string_view(".asset.json")})
    if (base.size() > ext.size() && base.ends_with(ext)) return base.substr(0, base.size() - ext.size());
  // Any other kind: without its last extension ("testcar.glb" -> "testcar").
  const auto dot = base.rfind('.');
  // A name without a dot, or with its only dot in front such as ".hidden", is returned whole.
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// ---- writing ----

json SceneFile::ToJson(const std::vector<const SceneObject*>& roots, const std::string& what) {
  auto& reg = TypeRegistry::Get();
  const TypeDesc* transformType = reg.Find<Transform>();
  // Filled completely before anything is written, so a reference can point forwards as well as
  // backwards.
  std::unordered_map<const Object*, std::int64_t> ids;
  std::vector<const SceneObject*> order;
  // Ids are handed out per save and not kept from the loaded file. A root with its transform and
  // one more component takes 1, 2 and 3, and its first child starts at 4. Starting at 1 keeps them
  // positive, as ReadFileId requires.
  std::int64_t next = 1;
  // Pre-order, so parents come before their children as the loader wants.
  for (const SceneObject* r : roots)
    if (r)
      r->VisitSubtree(true, [&](const SceneObject& o) {
        order.push_back(&o);
        ids[&o] = next++;
        for (auto& c : o.components()) ids[c.get()] = next++;
        return true;
      });

  FieldCodec::WriteContext ctx;
  ctx.ids = &ids;
  ctx.what = what;
  json objects = json::array();
  for (const SceneObject* o : order) {
    json j = {{"id", ids[o]}, {"name", o->name}, {"active", o->activeSelf()}, {"layer", o->layer()}};
    if (!o->tag.empty()) j["tag"] = o->tag;
    // A saved root may have a parent outside the saved set; it is then written as a root. The
    // count test also keeps operator[] from adding that parent with id 0.
    if (o->parent() && ids.count(o->parent())) j["parent"] = ids[o->parent()];
    Transform* t = o->transform();
    const glm::vec3 p = t->localPosition(), s = t->localScale();
    const glm::quat q = t->localRotation();
    json tj = {{"id", ids[t]},
               {"position", json::array({FieldCodec::FloatJson(p.x), FieldCodec::FloatJson(p.y), FieldCodec::FloatJson(p.z)})},
               {"rotation", json::array({FieldCodec::FloatJson(q.x), FieldCodec::FloatJson(q.y), FieldCodec::FloatJson(q.z),
                                         FieldCodec::FloatJson(q.w)})},
               {"scale", json::array({FieldCodec::FloatJson(s.x), FieldCodec::FloatJson(s.y), FieldCodec::FloatJson(s.z)})}};
    const TypeDesc* tt = reg.TypeOf(*t);
    // The type is written only for a derived transform; without it the loader keeps the object's
    // own plain Transform.
    if (tt && tt != transformType) {
      tj["type"] = tt->name;
      if (!tt->AllFields().empty()) tj["fields"] = FieldCodec::WriteFields(*tt, static_cast<Object*>(t), ctx);
    }
    j["transform"] = std::move(tj);
    json comps = json::array();
    // Starts at 1 because slot 0 is the transform, already written under "transform"; the loader
    // would refuse it in the component list.
    for (std::size_t i = 1; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      const TypeDesc* ct = reg.TypeOf(*c);
      if (!ct) {
        Log::Warning("Saving " + what + ": component " + c->ToString() + " has no registered type; left out");
        continue;
      }
      json cj = {{"id", ids[c]}, {"type", ct->name}};
      // Written only when off. The loader does not touch the enabled state when the key is
      // missing.
      if (!c->IsEnabled()) cj["enabled"] = false;
      json f = FieldCodec::WriteFields(*ct, static_cast<Object*>(c), ctx);
      if (!f.empty()) cj["fields"] = std::move(f);
      comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    objects.push_back(std::move(j));
  }
  return json{{"version", FORMAT_VERSION}, {"objects", std::move(objects)}};
}

json SceneFile::ToJson(const Scene& scene) {
  std::vector<const SceneObject*> roots;
  for (auto& r : scene.roots()) roots.push_back(r.get());
  // The second argument only labels warnings given while saving.
  return ToJson(roots, "scene " + scene.name());
}

std::string SceneFile::Write(const Scene& scene) { return ToJson(scene).dump(2) + "\n"; }

namespace {

// The temporary file sits beside the target, so the rename stays within one directory. On failure
// it is removed and the previous file is left as it was; error then starts with the target's path.
bool WriteAtomically(const std::filesystem::path& file, const std::string& text, std::string& error) {
  // Temporary file, flushed to disk, renamed over the old one: a crash leaves either file whole.
  const std::filesystem::path tmp = file.string() + ".tmp";
  std::error_code ec;
  if (!WriteSyncedFile(tmp, text, error)) {
    error = file.string() + ": " + error;
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    error = file.string() + ": cannot replace the file: " + ec.message();
    // Reuses ec, so the message has to be built from it first.
    std::filesystem::remove(tmp, ec);
    return false;
  }
  // The file's content is already synced; this is for the directory entry that the rename changed.
  // The save counts as done whatever happens here.
  SyncDirectory(file.parent_path());
  return true;
}

}  // namespace

bool SceneFile::Save(const Scene& scene, const std::filesystem::path& file, std::string& error) {
  return WriteAtomically(file, Write(scene), error);
}

// The file name serves as the label in warnings, as a bare list of roots has no scene name.
bool SceneFile::Save(const std::vector<const SceneObject*>& roots, const std::filesystem::path& file, std::string& error) {
  return WriteAtomically(file, ToJson(roots, file.filename().string()).dump(2) + "\n", error);
}

}  // namespace showroom
