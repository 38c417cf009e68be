#pragma once
// The shipped main scene on the simulated AR device, replaying one of data/input's scripts at the
// frame time of the headless runs, with a preference file of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/AppController.h"
#include "app/RegisterSystemTypes.h"
#include "engine/ar/ARSession.h"
#include "engine/io/AssetStore.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/Screen.h"

namespace showroom {

class ARMainSceneSession : public ::testing::Test {
 protected:
  static constexpr float DT = 0.0333f;

  // Loads the main scene and the input script (a file name in data/input).
  void Start(const std::string& script) {
    RegisterSystemTypes();
    ARSession::Reset();
    ASSERT_TRUE(SetArProvider("simulated"));
    Screen::SetSize(1280, 720);
    AssetStore::Get().SetRoot(SHOWROOM_DATA_DIR);
    RegisterRenderLoaders(AssetStore::Get());
    prefsFile = std::filesystem::temp_directory_path() /
                ("showroom-" + std::filesystem::path(script).stem().string() + "-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(prefsFile);
    prefs = std::make_unique<PreferenceStore>(prefsFile);
    AppController::SetPreferenceStore(prefs.get());
    Scene::SetActive(&h.scene());
    std::string error;
    ASSERT_TRUE(SceneFile::Load(AssetStore::Get(), "scenes/main.scene.json", h.scene(), error)) << error;
    auto s = ScriptedInputSource::LoadFile(std::filesystem::path(SHOWROOM_DATA_DIR) / "input" / script, error);
    ASSERT_TRUE(s) << error;
    h.SetScript(std::move(*s));
  }
  void TearDown() override {
    AppController::SetPreferenceStore(nullptr);
    std::filesystem::remove(prefsFile);
    ARSession::Reset();
    Scene::SetActive(nullptr);
  }
  // Steps until `frame` has run (frames count from 0).
  void RunThrough(int frame) { h.Step(frame + 1 - h.framesStepped()); }

  TestHarness h{DT};
  std::filesystem::path prefsFile;
  std::unique_ptr<PreferenceStore> prefs;
};

}  // namespace showroom
