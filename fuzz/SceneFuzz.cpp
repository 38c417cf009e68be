// libFuzzer entry for the scene/template loader: arbitrary bytes as a scene file, with component
// types covering every field kind. Asset references go to an empty asset root, so they exercise
// path confinement and missing files. A file that loads must save and load back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/AssetStore.h"
#include "engine/io/DataAssetFile.h"
#include "engine/io/JsonText.h"
#include "engine/io/LoadError.h"
#include "engine/io/SceneFile.h"
#include "tests/engine/io/SampleTypes.h"

using namespace showroom;

namespace {
AssetStore& Store() {
  static AssetStore* store = [] {
    char pattern[] = "/tmp/showroom-fuzz-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (!dir) std::abort();
    // A few assets for references to find; everything else is missing or refused.
    const std::string root = dir;
    std::ofstream(root + "/red.asset.json") << R"({"type": "Preset", "fields": {"displayName": "Red", "tint": [1, 0, 0]}})";
    std::ofstream(root + "/blue.asset.json") << R"({"type": "Preset", "fields": {"fallback": "red.asset.json"}})";
    std::ofstream(root + "/wheel.template.json")
        << R"({"objects": [{"id": 1, "name": "Wheel", "components": [{"type": "Probe", "fields": {"other": 1}}]}]})";
    return new AssetStore(root);
  }();
  return *store;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetConsoleEnabled(false);
  sample::RegisterSampleTypes();
  Store();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::unique_ptr<SceneObject>> roots;
  try {
    roots = SceneFile::Parse(text, "fuzz.scene.json", &Store());
  } catch (const LoadError&) {
    // The same text as a data asset: the field reader without scene ids.
    try {
      DataAssetFile::Build(JsonText::Parse(text, "fuzz.asset.json"), "fuzz.asset.json", &Store());
    } catch (const LoadError&) {
    }
    return 0;
  }
  Scene scene("fuzz");
  Scene::SetActive(&scene);
  SceneFile::AttachTo(scene, std::move(roots));
  const std::string saved = SceneFile::Write(scene);
  try {
    auto again = SceneFile::Parse(saved, "saved.scene.json", &Store());
    Scene copy("copy");
    Scene::SetActive(&copy);
    SceneFile::AttachTo(copy, std::move(again));
    if (SceneFile::Write(copy) != saved) {
      std::fprintf(stderr, "saved scene does not load back to the same scene:\n%s\n", saved.c_str());
      std::abort();
    }
  } catch (const LoadError& e) {
    std::fprintf(stderr, "saved scene does not load: %s\n%s\n", e.what(), saved.c_str());
    std::abort();
  }
  Scene::SetActive(nullptr);
  return 0;
}
