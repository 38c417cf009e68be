/*
 * Loads one model, draws it repeatedly and writes the timings and memory figures as a single JSON
 * line. Run imports the model, builds the scene and places the camera, then times the first frame,
 * a series of plain frames and, if the model has variants, a series of variant switches.
 * FrameDrawer waits for the backend to finish where it can, so that a frame's time includes its
 * drawing, and VariantSwitcher changes the materials between frames. Output is written only at the
 * end, so a failed run leaves `out` untouched.
 */
#include "engine/platform/main/ModelBench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/platform/FrameHost.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelImporter.h"
#include "engine/render/ModelVariants.h"
#include "engine/render/RenderBackend.h"
#if SHOWROOM_HAVE_FILAMENT_BACKEND
#include "engine/render/filament/FilamentBackend.h"
#endif

namespace showroom {

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Resident set size of this process, bytes (0 when /proc cannot say).
long long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  // The second number in statm is the resident size in pages, so it is multiplied by the page
  // size.
  if (!(statm >> pages >> resident)) return 0;
  return resident * sysconf(_SC_PAGESIZE);
}

// Sorts its own copy, so the caller's samples stay in the order they were measured. An even count
// averages the middle pair: 1, 2, 4, 9 gives 3.
double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Nearest rank.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  // For 30 samples and p = 95 the rank is 28.5 rounded up to 29, which is index 28 after sorting.
  // The clamp below keeps p = 0 from giving rank 0 and an index before the start.
  size_t rank = size_t(std::ceil(p / 100.0 * double(v.size())));
  return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

// Draws one frame of the scene and waits until it is finished. Filament may skip a frame while
// earlier ones are in flight; after a finish it should not, but a skipped one is drawn again.
class FrameDrawer {
 public:
  explicit FrameDrawer(FrameHost& host) : host_(host) {
#if SHOWROOM_HAVE_FILAMENT_BACKEND
    // Stays null for any other backend; Finish and Sync then do nothing, and the times cover the
    // Render call alone.
    filament_ = dynamic_cast<FilamentBackend*>(host.backend());
#endif
  }
  bool drawsPixels() const { return filament_ != nullptr; }

  bool Draw() {
    for (int attempt = 0; attempt < 10; ++attempt) {
      bool drawn = host_.backend()->Render(host_.scene());
      // Done after a skipped frame too, so that the work in flight has drained before the next
      // attempt.
      Finish();
      if (drawn) return true;
    }
    return false;
  }
  // The backend's own upload of what changed, without a frame.
  void Sync() {
#if SHOWROOM_HAVE_FILAMENT_BACKEND
    if (filament_) filament_->Sync(host_.scene());
#endif
  }

 private:
  void Finish() {
#if SHOWROOM_HAVE_FILAMENT_BACKEND
    if (filament_) filament_->device().Finish();
#endif
  }
  FrameHost& host_;
#if SHOWROOM_HAVE_FILAMENT_BACKEND
  FilamentBackend* filament_ = nullptr;
#else
  void* filament_ = nullptr;
#endif
};

// Switches the material variants of an imported model by its variant table: every renderer a
// variant maps gets its default slots with the variant's materials over them.
class VariantSwitcher {
 public:
  explicit VariantSwitcher(const ModelVariants* table) : table_(table) {
    if (!table_) return;
    for (const VariantBinding& b : table_->bindings) {
      MeshRenderer* r = b.renderer.Get();
      // Remembers the slots as they are at construction, so the switcher must be made before the
      // first switch. A renderer with several bindings is recorded once, and bindings without a
      // renderer are left out.
      if (r && !defaults_.count(r)) defaults_[r] = r->sharedMaterials();
    }
  }
  int count() const { return table_ ? int(table_->variants.size()) : 0; }
  size_t renderers() const { return defaults_.size(); }

  // Needs a table, so Run calls it only when count() is above 0.
  void Apply(int variant) {
    // Starting from the defaults each time restores the slots that the previous variant changed
    // and this one does not mention.
    for (auto& [renderer, slots] : defaults_) scratch_[renderer] = slots;
    for (const VariantBinding* b : table_->BindingsOf(variant)) {
      auto it = scratch_.find(b->renderer.Get());
      // Bindings with an unknown renderer or a slot outside its list are skipped, so they cannot
      // write past the vector.
      if (it != scratch_.end() && b->slot >= 0 && size_t(b->slot) < it->second.size()) it->second[b->slot] = b->material;
    }
    // Renderers whose materials already match are not set again, so a switch costs only the real
    // changes.
    for (auto& [renderer, slots] : scratch_)
      if (slots != renderer->sharedMaterials()) renderer->SetSharedMaterials(slots);
  }

 private:
  const ModelVariants* table_;
  std::map<MeshRenderer*, std::vector<Ref<Material>>> defaults_;
  std::map<MeshRenderer*, std::vector<Ref<Material>>> scratch_;
};

// The measured view: the camera on the given direction from the centre of the model's
// bounding sphere, at the distance where the sphere fills the vertical field of view.
void PlaceCamera(Scene& scene) {
  Bounds bounds;
  for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) bounds.Encapsulate(r->bounds());
  Camera* cam = scene.FindObjectOfType<Camera>();
  if (!cam || bounds.empty) return;
  // The lower limit keeps a model of no size from putting the camera at its own centre.
  const float radius = std::max(glm::length(bounds.extents()), 0.01f);
  cam->fieldOfView = ModelBench::FOV_DEG;
  const float theta = glm::radians(ModelBench::AZIMUTH_DEG);
  const float phi = glm::radians(ModelBench::POLAR_DEG);
  // The polar angle is measured from the +Y axis and the azimuth from +Z towards +X, which gives a
  // vector of length 1.
  const glm::vec3 direction(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
  // The edge of the view touches the sphere, so the sine of half the angle is radius over
  // distance. With a half angle of 30 degrees and a radius of 1, the distance is 2.
  const float distance = radius / std::sin(glm::radians(ModelBench::FOV_DEG) * 0.5f);
  const glm::vec3 position = bounds.center() + direction * distance;
  cam->transform()->SetPositionAndRotation(position, math::LookRotation(bounds.center() - position));
  // With a wide view the camera is closer than two radii and the first term turns negative, so the
  // near plane falls back to one percent of the distance. For radius 1 and distance 2 the planes
  // are at 0.02 and 6.
  cam->nearClipPlane = std::max(distance - radius * 2.0f, distance * 0.01f);
  cam->farClipPlane = distance + radius * 4.0f;
}

}  // namespace

bool ModelBench::Run(FrameHost& host, const std::string& path, const SceneBuilder& build, std::ostream& out,
                     std::string& error) {
  if (!host.backend()) {
    error = "the bench needs a backend that draws";
    return false;
  }
  FrameDrawer drawer(host);

  const Clock::time_point start = Clock::now();
  std::shared_ptr<ModelAsset> model = ModelImporter::Import(path, error);
  if (!model || !model->Root()) {
    error = "cannot load model: " + error;
    return false;
  }
  host.loop().SetScene(build(*model, host.scene()));
  PlaceCamera(host.scene());
  // Despite the name, this point also includes building the scene and placing the camera.
  const Clock::time_point parsed = Clock::now();
  // Timed apart from the frames below, so that one-time work in the first frame does not enter
  // their median.
  if (!drawer.Draw()) {
    error = "the first frame was not drawn";
    return false;
  }
  const Clock::time_point firstFrame = Clock::now();

  std::vector<double> frames;
  for (int i = 0; i < FRAMES; ++i) {
    const Clock::time_point t0 = Clock::now();
    if (!drawer.Draw()) {
      error = "frame " + std::to_string(i) + " was not drawn";
      return false;
    }
    frames.push_back(Ms(t0, Clock::now()));
  }

  nlohmann::json line;
  line["program"] = "showroom";
  line["backend"] = host.backend()->Name();
  line["file"] = path;
  {
    // Opened at its end, so the position is the file size; a file that cannot be opened counts as
    // 0.
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    line["file_bytes"] = f ? static_cast<long long>(f.tellg()) : 0;
  }
  line["size"] = std::to_string(host.backend()->Width()) + "x" + std::to_string(host.backend()->Height());
  line["cpus"] = sysconf(_SC_NPROCESSORS_ONLN);
  line["load_ms"] = Ms(start, firstFrame);
  line["parse_ms"] = Ms(start, parsed);
  line["first_frame_ms"] = Ms(parsed, firstFrame);
  line["frame_ms_median"] = Median(frames);
  line["frames"] = FRAMES;

  const ModelVariants* table = host.scene().FindObjectOfType<ModelVariants>();
  VariantSwitcher switcher(table);
  line["variants"] = switcher.count();
  line["switched_renderers"] = switcher.renderers();
  if (switcher.count() > 0) {
    std::vector<double> cpu, withFrame;
    int variant = 0;
    // One switch followed by its frame. The first interval holds the material change and the
    // backend's upload, and the second also includes drawing. With three variants the order is 0,
    // 1, 2, 0, and it carries on from the recorded switches into the memory loop.
    auto step = [&](bool record) {
      const Clock::time_point t0 = Clock::now();
      switcher.Apply(variant);
      drawer.Sync();
      const Clock::time_point t1 = Clock::now();
      const bool drawn = drawer.Draw();
      const Clock::time_point t2 = Clock::now();
      if (record) {
        cpu.push_back(Ms(t0, t1));
        withFrame.push_back(Ms(t0, t2));
      }
      variant = (variant + 1) % switcher.count();
      return drawn;
    };
    for (int i = 0; i < SWITCHES; ++i) {
      if (!step(true)) {
        error = "the frame of switch " + std::to_string(i) + " was not drawn";
        return false;
      }
    }
    // Read after the recorded switches, so memory taken on the first use of a variant is less
    // likely to count as growth. The loop below records no samples, which keeps the bench's own
    // vectors from growing during the measurement.
    const long long before = ResidentBytes();
    const Clock::time_point loopStart = Clock::now();
    for (int i = 0; i < MEMORY_SWITCHES; ++i) {
      if (!step(false)) {
        error = "the frame of memory switch " + std::to_string(i) + " was not drawn";
        return false;
      }
    }
    const Clock::time_point loopEnd = Clock::now();
    const long long after = ResidentBytes();
    line["switches"] = SWITCHES;
    line["switch_ms_median"] = Median(withFrame);
    line["switch_ms_p95"] = Percentile(withFrame, 95.0);
    // This is still the first switch in time, because Median and Percentile sort copies.
    line["switch_ms_first"] = withFrame.front();
    line["switch_ms_max"] = *std::max_element(withFrame.begin(), withFrame.end());
    line["switch_cpu_ms"] = Median(cpu);
    line["switch_cpu_ms_p95"] = Percentile(cpu, 95.0);
    line["memory_switches"] = MEMORY_SWITCHES;
    // Can be negative when the process gave memory back during the loop.
    line["rss_growth_bytes"] = after - before;
    line["rss_loop_ms"] = Ms(loopStart, loopEnd);
  } else {
    // Without variants these figures are written as null, so a reader can tell "not measured" from
    // zero. The other switch figures are left out of the line.
    line["switch_ms_median"] = nullptr;
    line["switch_ms_p95"] = nullptr;
    line["switch_cpu_ms"] = nullptr;
    line["rss_growth_bytes"] = nullptr;
  }
  line["rss_bytes"] = ResidentBytes();
  out << line.dump() << '\n';
  out.flush();
  return true;
}

}  // namespace showroom
