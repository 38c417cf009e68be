/*
 * Makes animation known to the engine: the type registry gets the animator types and the asset
 * store gets a loader for controller files. The loader works in two steps, parsing bytes to JSON
 * and then building the controller from it with the store that is loading.
 */
#include "engine/anim/RegisterAnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "engine/io/JsonText.h"
#include "engine/render/RegisterRenderTypes.h"

namespace showroom {

void RegisterAnimLoaders(AssetStore& store) {
  AssetLoader l;
  l.parse = [](const AssetSource& s) -> std::shared_ptr<void> {
    return std::make_shared<nlohmann::json>(JsonText::Parse(s.bytes, s.path));
  };
  // Built on the main thread: curves name registered types, and model clips load other assets.
  l.create = [](const AssetSource& s, std::shared_ptr<void> parsed, AssetStore& st) -> std::shared_ptr<Asset> {
    // The cast must name the type that `parse` made, as shared_ptr<void> does not carry it.
    auto c = AnimatorController::FromJson(*static_cast<nlohmann::json*>(parsed.get()), s.path, &st);
    std::string stem = s.path.substr(s.path.find_last_of('/') + 1);
    // "anims/door.controller.json" gives the name "door". A path without a slash works too, since
    // npos + 1 is 0.
    c->name = stem.substr(0, stem.size() - std::string(AnimatorController::EXTENSION).size());
    return c;
  };
  store.RegisterLoader(AnimatorController::EXTENSION, l);
}

void RegisterAnimTypes() {
  RegisterRenderTypes();
  auto& reg = TypeRegistry::Get();
  // Animator stands for the whole set, the loader below included.
  if (reg.Find<Animator>()) return;
  reg.Register<AnimatorController>("AnimatorController").Base<Asset>();
  reg.Register<Animator>("Animator")
      .Base<Component>()
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger);
  RegisterAnimLoaders(AssetStore::Get());
}

}  // namespace showroom
