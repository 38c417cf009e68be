#pragma once

#include <memory>
#include <string>

#include "engine/io/BuildSceneList.h"

namespace showroom {

class AssetStore;

// Scenes of the build by index or name (data/scenes.json). A load replaces the running scene at
// the end of the current frame; a scene that fails to load is logged and the running scene stays.
class SceneManager {
 public:
  // Requests the change on FrameLoop::Current(); false (with an error line) when the index or
  // name is unknown, the build list can't be read, or there is no frame loop. File errors show
  // up at the end of the frame, when the scene is read.
  static bool LoadScene(int buildIndex);
  static bool LoadScene(const std::string& name);

  // The build list, read from the store's root on first use; null (after an error line) when
  // it can't be read.
  static const BuildSceneList* BuildList();
  // Forget the list (another asset root, tests).
  static void Reset();
  // The store scenes load through; AssetStore::Get() unless set.
  static void SetAssetStore(AssetStore* store);
  static AssetStore& Assets();

 private:
  static bool Request(int index);
};

}  // namespace showroom
