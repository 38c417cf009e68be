// libFuzzer entry for model import: arbitrary bytes as a .glb or .gltf, read, converted to our
// frame and built into a model; an imported model must hold only drawable meshes and print each
// of its warnings. No base directory, so external URIs are refused unopened.
//   ./build-fuzz/fuzz_model engine/render/gltf/fuzz/seeds -dict=engine/render/gltf/fuzz/gltf.dict
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/ModelImporter.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/gltf/GltfReader.h"

using namespace showroom;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetConsoleEnabled(false);
  RegisterRenderTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GltfReader::Limits limits;
  limits.maxDocumentBytes = 64ull << 20;
  limits.maxImagePixels = 2048ull * 2048ull;
  GltfDocument doc;
  std::string error;
  if (!GltfReader::ReadFromMemory({data, size}, {}, doc, error, "fuzz.glb", limits)) return 0;
  LogCapture log;
  auto model = ModelImporter::FromDocument(std::move(doc), "fuzz");
  if (!model || !model->Root()) std::abort();
  if (log.Lines(LogLevel::Warning) != model->warnings) std::abort();
  for (const auto& mesh : model->meshes) {
    if (mesh->positions.empty()) continue;  // every primitive skipped: nothing to draw
    if (!mesh->IsValid()) std::abort();
    for (const auto& p : mesh->positions)
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
  }
  return 0;
}
