/*
 * Passes scene requests on to SceneManager, by index or by name, with loadIndex as the index used
 * at start.
 */
#include "SceneLoader.h"

#include "engine/io/SceneManager.h"

namespace showroom {

void SceneLoader::Start() {
  if (onStart) LoadScene(-1);
}

void SceneLoader::LoadScene(int customScene) {
  SceneManager::LoadScene(customScene == -1 ? loadIndex : customScene);
}

void SceneLoader::LoadScene(const std::string& s) { SceneManager::LoadScene(s); }

}  // namespace showroom
