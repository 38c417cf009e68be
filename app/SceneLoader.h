#pragma once
#include <string>

#include "engine/core/Component.h"

namespace showroom {

// Loads a scene of the build in place of the running one, by itself before the first frame or
// when the UI asks.
class SceneLoader : public Component {
 public:
  int loadIndex = 0;
  bool onStart = true;

  void Start() override;
  // -1 stands for loadIndex.
  void LoadScene(int customScene);
  // By the scene's name.
  void LoadScene(const std::string& s);
};

}  // namespace showroom
