/*
 * Builds a typed asset from a JSON document and writes one back, with the type registry linking
 * type name and class. Build checks the outer shape, creates the object from its registered type,
 * lets FieldCodec fill the fields and only then runs the asset's own checks. For a registered type
 * ToJson produces the same two keys.
 */
#include "engine/io/DataAssetFile.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "engine/io/FieldCodec.h"
#include "engine/io/JsonText.h"
#include "engine/io/LoadError.h"

namespace showroom {

using nlohmann::json;

std::shared_ptr<Asset> DataAssetFile::Build(const json& doc, const std::string& fileName, AssetStore* assets) {
  if (!doc.is_object()) throw LoadError(fileName, "/", "expected an object {\"type\", \"fields\"}, got " + JsonText::TypeName(doc));
  for (auto& [key, value] : doc.items())
    if (key != "type" && key != "fields")
      throw LoadError(fileName, JsonText::Append("", key), "expected only \"type\" and \"fields\", got \"" + key + "\"");
  auto type = doc.find("type");
  if (type == doc.end() || !type->is_string()) throw LoadError(fileName, "/type", "expected the asset type's name (a string)");
  const TypeDesc* t = TypeRegistry::Get().Find(type->get<std::string>());
  if (!t || t->category != TypeCategory::Asset)
    throw LoadError(fileName, "/type", "expected a registered asset type, got \"" + type->get<std::string>() + "\"");
  if (!t->create) throw LoadError(fileName, "/type", "expected a concrete asset type, \"" + t->name + "\" cannot be made");
  std::unique_ptr<Object> made = t->create();
  auto* raw = dynamic_cast<Asset*>(made.get());
  if (!raw) throw LoadError(fileName, "/type", "expected a type derived from Asset, \"" + t->name + "\" is not");
  // Ownership moves only after the cast held; until here a throw still frees the object through
  // the unique pointer.
  made.release();
  std::shared_ptr<Asset> asset(raw);
  FieldCodec::ReadContext ctx;
  ctx.file = fileName;
  // Without a store the callback stays empty, and FieldCodec then refuses a non-null asset
  // reference.
  if (assets) ctx.loadAsset = [assets](const std::string& p) { return assets->LoadOrThrow(p); };
  // Absent fields keep the values the new object was created with.
  if (auto fields = doc.find("fields"); fields != doc.end()) FieldCodec::ReadFields(*t, asset.get(), *fields, "/fields", ctx);
  std::string field;
  if (std::string problem = asset->CheckFields(field); !problem.empty()) throw LoadError(fileName, "/fields" + field, problem);
  // LoadError is built here only for its text; a warning does not stop the load.
  for (auto& [place, warning] : asset->FieldWarnings()) Log::Warning(LoadError(fileName, "/fields" + place, warning).what());
  return asset;
}

json DataAssetFile::ToJson(Asset& asset) {
  const TypeDesc* t = TypeRegistry::Get().TypeOf(asset);
  if (!t) return nullptr;
  FieldCodec::WriteContext ctx;
  ctx.what = "asset " + asset.path;
  return json{{"type", t->name}, {"fields", FieldCodec::WriteFields(*t, &asset, ctx)}};
}

}  // namespace showroom
