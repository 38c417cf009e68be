/*
 * Finds a scene in the build list by index or name and queues its load on the frame loop. Both
 * LoadScene overloads validate against the cached list and hand an index to Request. The work
 * happens later in the queued callback, which reads the file before it unloads the running scene.
 */
#include "engine/io/SceneManager.h"

#include <optional>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/io/AssetStore.h"
#include "engine/io/LoadError.h"
#include "engine/io/SceneFile.h"

namespace showroom {

namespace {
// Empty until first use. Pointers from BuildList lead into it and end with a reset.
std::optional<BuildSceneList> g_list;
AssetStore* g_store = nullptr;
}  // namespace

void SceneManager::SetAssetStore(AssetStore* store) {
  g_store = store;
  // The cached list came from the previous store's root.
  g_list.reset();
}

AssetStore& SceneManager::Assets() { return g_store ? *g_store : AssetStore::Get(); }

void SceneManager::Reset() { g_list.reset(); }

const BuildSceneList* SceneManager::BuildList() {
  if (!g_list) {
    try {
      // A failed read leaves the list empty, so the next call tries again.
      g_list = BuildSceneList::Load(Assets().paths());
    } catch (const LoadError& e) {
      Log::Error(std::string("Cannot read the build scene list: ") + e.what());
      return nullptr;
    }
  }
  return &*g_list;
}

bool SceneManager::LoadScene(int buildIndex) {
  const BuildSceneList* list = BuildList();
  if (!list) return false;
  if (buildIndex < 0 || buildIndex >= list->Count()) {
    Log::Error("Cannot load scene " + std::to_string(buildIndex) + ": the build has " + std::to_string(list->Count()) +
               " scenes");
    return false;
  }
  return Request(buildIndex);
}

bool SceneManager::LoadScene(const std::string& name) {
  const BuildSceneList* list = BuildList();
  if (!list) return false;
  const int index = list->IndexOf(name);
  if (index < 0) {
    Log::Error("Cannot load scene \"" + name + "\": it is not in the build scene list");
    return false;
  }
  return Request(index);
}

bool SceneManager::Request(int index) {
  FrameLoop* loop = FrameLoop::Current();
  if (!loop) {
    Log::Error("Cannot load a scene: no frame loop is running");
    return false;
  }
  // Copied now because the list may be reset before the callback runs. Both callers have already
  // filled it.
  const std::string path = g_list->PathOf(index);
  AssetStore* store = &Assets();
  loop->RequestSceneChange([loop, store, path, index]() -> std::unique_ptr<Scene> {
    std::vector<std::unique_ptr<SceneObject>> roots;
    try {
      roots = SceneFile::BuildFromFile(*store, path);
    } catch (const std::exception& e) {
      // Returning here, ahead of Unload, is what keeps the running scene.
      Log::Error(std::string("Scene not loaded, keeping the running scene: ") + e.what());
      return nullptr;
    }
    // The old scene goes before the new one's components are created, as with any scene change.
    loop->scene().Unload();
    auto scene = std::make_unique<Scene>(SceneFile::NameFromPath(path));
    Scene::SetActive(scene.get());
    SceneFile::AttachTo(*scene, std::move(roots));
    scene->buildIndex = index;
    return scene;
  });
  return true;
}

}  // namespace showroom
