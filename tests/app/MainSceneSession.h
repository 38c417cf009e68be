#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/AppController.h"
#include "app/RegisterSystemTypes.h"
#include "engine/ar/ARSession.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/io/AssetStore.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRuntime.h"

namespace showroom {

// The shipped main scene as the headless runs of data/input's scripts see it: the shipped data,
// a 1280x720 screen, their frame time and a preference file of its own.
class MainSceneSession : public ::testing::Test {
 protected:
  static constexpr float DT = 0.0333f;

  void SetUp() override {
    RegisterSystemTypes();
    ARSession::Reset();
    Screen::SetSize(1280, 720);
    AssetStore::Get().SetRoot(SHOWROOM_DATA_DIR);
    RegisterRenderLoaders(AssetStore::Get());
    prefsFile = std::filesystem::temp_directory_path() /
                ("showroom-main-session-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(prefsFile);
    prefs = std::make_unique<PreferenceStore>(prefsFile);
    AppController::SetPreferenceStore(prefs.get());
    // As the hosts do: the canvas is laid out to the screen and taps reach its buttons.
    ui = std::make_unique<UiRuntime>(h.loop());
  }
  void TearDown() override {
    ui.reset();
    AppController::SetPreferenceStore(nullptr);
    std::filesystem::remove(prefsFile);
    ARSession::Reset();
    Scene::SetActive(nullptr);
  }

  void LoadMainScene() {
    Scene::SetActive(&h.scene());
    std::string error;
    ASSERT_TRUE(SceneFile::Load(AssetStore::Get(), "scenes/main.scene.json", h.scene(), error)) << error;
  }
  // Feeds the harness one of the shipped scripts in data/input.
  void Play(const std::string& script) {
    std::string error;
    auto s = ScriptedInputSource::LoadFile(std::filesystem::path(SHOWROOM_DATA_DIR) / "input" / script, error);
    ASSERT_TRUE(s) << error;
    h.SetScript(std::move(*s));
  }
  SceneObject* Car() const {
    AppController* app = AppController::instance.Get();
    return app ? app->currentCarGameobject.Get() : nullptr;
  }
  // An object by its path from a root ("Canvas/MenuPanel"), active or not.
  SceneObject* Find(const std::string& path) {
    const auto slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (auto& o : h.scene().roots())
      if (o->name == root) {
        if (slash == std::string::npos) return o.get();
        Transform* t = o->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
      }
    return nullptr;
  }

  TestHarness h{DT};
  std::filesystem::path prefsFile;
  std::unique_ptr<PreferenceStore> prefs;
  std::unique_ptr<UiRuntime> ui;
};

}  // namespace showroom
