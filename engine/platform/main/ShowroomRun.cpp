#include "engine/platform/main/ShowroomRun.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/ar/ARSession.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/io/AssetStore.h"
#include "engine/io/BuildSceneList.h"
#include "engine/io/LoadError.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SceneFile.h"
#include "engine/io/SceneManager.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/OutputFile.h"
#include "engine/platform/ShowroomOptions.h"
#include "engine/platform/WindowHost.h"
#include "engine/platform/main/ModelBench.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#if SHOWROOM_HAVE_IO_TYPES
#include "engine/io/RegisterIoTypes.h"
#endif
#if SHOWROOM_HAVE_RENDER_TYPES
#include "engine/render/RegisterRenderTypes.h"
#endif
#if SHOWROOM_HAVE_MODEL_IMPORTER
#include "engine/render/ModelImporter.h"
#endif
#if SHOWROOM_HAVE_FILAMENT_BACKEND
#include "engine/render/filament/FilamentBackend.h"
#endif
#if SHOWROOM_HAVE_UI_TYPES
#include "engine/ui/Font.h"
#include "engine/ui/RegisterUiTypes.h"
#endif
#if SHOWROOM_HAVE_UI_RUNTIME
#include "engine/ui/UiRuntime.h"
#endif
#if SHOWROOM_HAVE_SYSTEM_TYPES
#include "app/RegisterSystemTypes.h"
#include "config/PackageValidator.h"
#endif
#if SHOWROOM_HAVE_APP_CONTROLLER
#include "app/AppController.h"
#include "app/ConfigurationCodeAtStart.h"
#endif
#if SHOWROOM_HAVE_MODEL_IMPORTER && SHOWROOM_HAVE_SYSTEM_TYPES
#include "config/CarInfoProvider.h"
#include "config/ConfigurationCode.h"
#define SHOWROOM_HAVE_VARIANT_CARS 1
#endif
#if SHOWROOM_HAVE_VARIANT_CARS && SHOWROOM_HAVE_APP_CONTROLLER
#include "app/ModelShowroom.h"
#define SHOWROOM_HAVE_MODEL_SHOWROOM 1
#endif

namespace showroom {

namespace {

namespace fs = std::filesystem;

// Frames of a headless run that gives no --frames (more when the input script runs longer).
constexpr int HEADLESS_DEFAULT_FRAMES = 60;
// Extra room around a model framed by --model.
constexpr float MODEL_FRAME_MARGIN = 1.15f;
// The GUI pass font, under the asset root.
constexpr const char* GUI_FONT = "fonts/DejaVuSans.ttf";

// The GUI pass hands its font to Dear ImGui, whose font reader trusts the file; a font that our
// own check refuses is left to the built-in one instead. Empty: the built-in font.
std::string GuiFontPath(const fs::path& root) {
  const fs::path file = root / GUI_FONT;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return "";
#if SHOWROOM_HAVE_UI_TYPES
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  if (!in.good() && !in.eof()) error = "cannot be read";
  if (error.empty() && !Font::Validate(bytes, error)) error = error.empty() ? "not a usable font" : error;
  if (!error.empty()) {
    Log::Warning(std::string("GUI font ") + GUI_FONT + ": " + error + "; the built-in font is used");
    return "";
  }
#endif
  return file.string();
}

// A failure that ends the run with an exit code and one message.
struct RunError {
  int code;
  std::string message;
};

void RegisterAllTypes() {
  RegisterCoreTypes();
#if SHOWROOM_HAVE_IO_TYPES
  RegisterIoTypes();
#endif
#if SHOWROOM_HAVE_RENDER_TYPES
  RegisterRenderTypes();
#endif
#if SHOWROOM_HAVE_UI_TYPES
  RegisterUiTypes();
#endif
  RegisterArTypes();
#if SHOWROOM_HAVE_SYSTEM_TYPES
  RegisterSystemTypes();
#endif
}

// Writes log lines to a file (or a terminal) while it lives. A failed write ends the file's part
// in the run; the run then reports it and fails rather than claim a log it does not have.
class LogFile {
 public:
  bool Open(const std::string& path, std::string& error) {
    if (!file_.Open(path, OutputFile::Kind::RegularFileOrTerminal)) {
      error = file_.error();
      return false;
    }
    sink_ = Log::AddSink([this](const LogEntry& e) {
      if (file_.failed()) return;
      // Unbuffered: a crash later still leaves the lines before it.
      file_.Write(std::string(Log::LevelName(e.level)) + ": " + e.text + '\n');
    });
    return true;
  }
  // Stops logging to the file; false with `error` when any line was lost.
  bool Close(std::string& error) {
    Detach();
    if (!file_.isOpen() && !file_.failed()) return true;
    if (file_.isOpen() && file_.Close()) return true;
    error = file_.error();
    return false;
  }
  ~LogFile() { Detach(); }

 private:
  void Detach() {
    if (sink_) Log::RemoveSink(sink_);
    sink_ = 0;
  }

  OutputFile file_;
  int sink_ = 0;
};

fs::path DataRoot(const ShowroomOptions& o) {
  if (!o.data.empty()) return o.data;
  if (fs::is_directory("data")) return "data";
#ifdef SHOWROOM_DEFAULT_DATA_DIR
  if (fs::is_directory(SHOWROOM_DEFAULT_DATA_DIR)) return SHOWROOM_DEFAULT_DATA_DIR;
#endif
  return "data";
}

// "--scene data/scenes/main.scene.json" names the same scene as "scenes/main.scene.json".
std::string SceneAssetPath(const std::string& given, const fs::path& root) {
  std::error_code ec;
  if (!fs::is_regular_file(given, ec)) return given;
  fs::path file = fs::weakly_canonical(given, ec);
  fs::path base = fs::weakly_canonical(root, ec);
  if (ec) return given;
  fs::path rel = file.lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") return given;
  return rel.generic_string();
}

std::unique_ptr<Scene> LoadSceneFile(const std::string& path, int buildIndex, Scene& running) {
  std::vector<std::unique_ptr<SceneObject>> roots;
  try {
    roots = SceneFile::BuildFromFile(AssetStore::Get(), path);
  } catch (const std::exception& e) {
    throw RunError{ShowroomExit::DATA_ERROR, std::string("cannot load scene: ") + e.what()};
  }
  running.Unload();
  auto scene = std::make_unique<Scene>(SceneFile::NameFromPath(path));
  Scene::SetActive(scene.get());
  SceneFile::AttachTo(*scene, std::move(roots));
  scene->buildIndex = buildIndex;
  return scene;
}

std::unique_ptr<Scene> LoadBuildScene(const ShowroomOptions& o, const fs::path& root, Scene& running) {
  const BuildSceneList* list = SceneManager::BuildList();
  std::string path = o.scene.empty() ? "" : SceneAssetPath(o.scene, root);
  int index = -1;
  if (list) {
    for (int i = 0; i < list->Count(); ++i)
      if (list->PathOf(i) == path) index = i;
  }
  if (path.empty()) {
    if (!list) {
      throw RunError{ShowroomExit::DATA_ERROR, "no scene given and the build list " +
                                                   (root / BuildSceneList::DEFAULT_FILE).string() +
                                                   " cannot be read (see the log line above)"};
    }
    if (list->Count() == 0)
      throw RunError{ShowroomExit::DATA_ERROR, (root / BuildSceneList::DEFAULT_FILE).string() + " lists no scenes"};
    path = list->PathOf(0);
    index = 0;
  }
  return LoadSceneFile(path, index, running);
}

#if SHOWROOM_HAVE_MODEL_IMPORTER
// Any glTF in a plain environment: the model (or a car made from it), a sun and a camera that
// fits its bounds.
std::unique_ptr<Scene> BuildModelScene(const SceneObject& model, const std::string& name, Scene& running) {
  running.Unload();
  auto scene = std::make_unique<Scene>(name);
  Scene::SetActive(scene.get());
  SceneObject* root = scene->Instantiate(model);

  Bounds bounds;
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) bounds.Encapsulate(r->bounds());
  if (bounds.empty) bounds.Encapsulate(root->transform()->position());

  SceneObject* sun = scene->CreateObject("Sun");
  sun->transform()->SetRotation(math::Euler(50.0f, -30.0f, 0.0f));
  sun->AddComponent<Light>();

  SceneObject* camObject = scene->CreateObject("Main Camera");
  camObject->tag = "MainCamera";
  Camera* cam = camObject->AddComponent<Camera>();
  float radius = std::max(glm::length(bounds.extents()), 0.01f);
  float aspect = float(Screen::width) / float(std::max(Screen::height, 1));
  float halfV = glm::radians(cam->fieldOfView) * 0.5f;
  float halfH = std::atan(std::tan(halfV) * aspect);
  float distance = radius / std::sin(std::min(halfV, halfH)) * MODEL_FRAME_MARGIN;
  // Three-quarter view from the front left, a little above: the model's front faces +z.
  glm::vec3 direction = glm::normalize(glm::vec3(-0.6f, 0.35f, 1.0f));
  glm::vec3 position = bounds.center() + direction * distance;
  camObject->transform()->SetPositionAndRotation(position, math::LookRotation(bounds.center() - position));
  cam->nearClipPlane = std::max(distance - radius * 2.0f, distance * 0.01f);
  cam->farClipPlane = distance + radius * 4.0f;
  return scene;
}
#endif

#if SHOWROOM_HAVE_MODEL_IMPORTER
// --variant must name one of the model's variants; the message lists them.
void CheckVariant(const ShowroomOptions& o, const ModelAsset& model) {
  if (o.variant.empty()) return;
  if (model.variants.empty())
    throw RunError{ShowroomExit::BAD_ARGUMENTS, "--variant: " + o.model + " has no material variants"};
  if (std::find(model.variants.begin(), model.variants.end(), o.variant) != model.variants.end()) return;
  std::string known;
  for (const auto& v : model.variants) known += (known.empty() ? "\"" : ", \"") + v + "\"";
  throw RunError{ShowroomExit::BAD_ARGUMENTS, "--variant: " + o.model + " has no variant \"" + o.variant + "\"; its variants: " + known};
}
#endif

#if SHOWROOM_HAVE_VARIANT_CARS
// --config on a --model car that exists already (the plain scene's); an empty code does nothing.
void ApplyModelConfig(Scene& scene, const std::string& code, const std::string& carName) {
  CarObject* car = scene.FindObjectOfType<CarObject>(true);
  if (!car || code.empty()) return;
  CarInfoProvider provider(car);
  ConfigurationCode::Apply(code, carName, provider);
}

// The starting code of a --model car, for the log (the model scene's applier logs its own).
void LogModelCode(const Scene& scene, const std::string& carName) {
  CarObject* car = scene.FindObjectOfType<CarObject>(true);
  if (!car) return;
  CarInfoProvider provider(car);
  Log::Info("Configuration code of " + carName + ": " + ConfigurationCode::Of(carName, provider));
}
#endif

#if SHOWROOM_HAVE_APP_CONTROLLER
// --config on a scene: the scene's own applier (which knows where messages show), else a new one.
void SetStartConfig(Scene& scene, const std::string& code) {
  if (code.empty()) return;
  ConfigurationCodeAtStart* applier = scene.FindObjectOfType<ConfigurationCodeAtStart>(true);
  if (!applier) applier = scene.CreateObject("ConfigurationCodeAtStart")->AddComponent<ConfigurationCodeAtStart>();
  applier->code = code;
}
#endif

int RunLogged(const ShowroomOptions& o, std::ostream& out, std::ostream& err);

// --validate: the package's files through the asset store, no host and no frame.
int RunValidate(const ShowroomOptions& o, std::ostream& out) {
#if SHOWROOM_HAVE_SYSTEM_TYPES
  PackageValidator validator(AssetStore::Get());
  if (!o.regions.empty()) validator.SetRegions(o.regions);
  const PackageReport report = validator.Validate(o.validate);
  report.Print(out);
  return report.Errors() > 0 ? ShowroomExit::DATA_ERROR : ShowroomExit::OK;
#else
  (void)o;
  (void)out;
  throw RunError{ShowroomExit::FAILURE, "--validate: this build has no car configuration"};
#endif
}

// --bench-model: the host and its environment first (not measured), then the model's figures.
int RunBench(const ShowroomOptions& o, const fs::path& root, std::ostream& out) {
#if SHOWROOM_HAVE_MODEL_IMPORTER
  std::string error;
  auto headless = HeadlessHost::Create(o.backend, o.width, o.height, error, GuiFontPath(root));
  if (!headless) throw RunError{ShowroomExit::FAILURE, error};
  FrameHost& host = headless->host();
#if SHOWROOM_HAVE_UI_RUNTIME
  UiRuntime ui(host.loop(), host.backend());
#endif
#if SHOWROOM_HAVE_FILAMENT_BACKEND
  if (auto* filament = dynamic_cast<FilamentBackend*>(host.backend())) {
    if (!filament->LoadStudioEnvironment(root.string(), error))
      Log::Warning("No studio environment, the clear colour shows: " + error);
  }
#endif
  const std::string name = fs::path(o.benchModel).stem().string();
  auto build = [&name](const ModelAsset& model, Scene& running) { return BuildModelScene(*model.Root(), name, running); };
  if (!ModelBench::Run(host, o.benchModel, build, out, error)) throw RunError{ShowroomExit::DATA_ERROR, error};
  return ShowroomExit::OK;
#else
  (void)root;
  (void)out;
  throw RunError{ShowroomExit::FAILURE, "--bench-model: this build has no glTF import"};
#endif
}

int Run(const ShowroomOptions& o, std::ostream& out, std::ostream& err) {
  LogFile logFile;
  std::string error;
  if (!o.log.empty() && !logFile.Open(o.log, error)) throw RunError{ShowroomExit::FAILURE, "--log: " + error};
  int code = ShowroomExit::FAILURE;
  try {
    code = RunLogged(o, out, err);
  } catch (...) {
    logFile.Close(error);
    throw;
  }
  if (!logFile.Close(error)) {
    err << "showroom: --log: log lines lost: " << error << '\n';
    if (code == ShowroomExit::OK) code = ShowroomExit::FAILURE;
  }
  return code;
}

int RunLogged(const ShowroomOptions& o, std::ostream& out, std::ostream& err) {
  const fs::path root = DataRoot(o);
  if (!fs::is_directory(root))
    throw RunError{ShowroomExit::DATA_ERROR, "data directory '" + root.string() + "' not found or not a directory (give one with --data)"};
  AssetStore::Get().SetRoot(root);
  SceneManager::Reset();

  std::unique_ptr<PreferenceStore> prefs;
  if (!o.prefs.empty()) {
    prefs = std::make_unique<PreferenceStore>(fs::path(o.prefs));
    prefs->SetReporter([](const std::string& m) { Log::Warning(m); });
    prefs->Load();
  }
#if SHOWROOM_HAVE_APP_CONTROLLER
  AppController::SetPreferenceStore(prefs.get());
  // The store dies with this run; the app must not keep pointing at it.
  struct PrefsReset {
    ~PrefsReset() { AppController::SetPreferenceStore(nullptr); }
  } prefsReset;
#endif
  if (!SetArProvider(o.ar)) throw RunError{ShowroomExit::BAD_ARGUMENTS, "--ar: cannot use provider '" + o.ar + "'"};

  RegisterAllTypes();
  if (!o.validate.empty()) return RunValidate(o, out);

  std::optional<ScriptedInputSource> script;
  if (!o.input.empty()) {
    std::string error;
    script = ScriptedInputSource::LoadFile(o.input, error);
    if (!script) throw RunError{ShowroomExit::DATA_ERROR, error};
  }

  if (!o.benchModel.empty()) return RunBench(o, root, out);

#if SHOWROOM_HAVE_MODEL_IMPORTER
  std::shared_ptr<ModelAsset> model;
  if (!o.model.empty()) {
    std::string error;
    model = ModelImporter::Import(o.model, error);
    if (!model || !model->Root()) throw RunError{ShowroomExit::DATA_ERROR, "cannot load model: " + error};
    CheckVariant(o, *model);
  }
#if SHOWROOM_HAVE_MODEL_SHOWROOM
  // The car made from the model, for the model scene: outlives the scene, as the model does.
  std::unique_ptr<ModelShowroom> modelShowroom;
  if (model) modelShowroom = std::make_unique<ModelShowroom>(*model, fs::path(o.model).filename().string(), o.variant);
#endif
#else
  if (!o.model.empty()) throw RunError{ShowroomExit::FAILURE, "--model: this build has no glTF import"};
#endif

  std::unique_ptr<HeadlessHost> headless;
  std::unique_ptr<WindowHost> window;
  std::string error;
  const std::string font = GuiFontPath(root);
  if (o.headless) headless = HeadlessHost::Create(o.backend, o.width, o.height, error, font);
  else window = WindowHost::Create(o.backend, o.width, o.height, "Showroom", error, font);
  if (!headless && !window) throw RunError{ShowroomExit::FAILURE, error};
  FrameHost& host = headless ? headless->host() : window->host();
  if (script) host.AddInputSource(&*script);
#if SHOWROOM_HAVE_UI_RUNTIME
  // UI events, layout, overlay and GUI labels for as long as the host runs.
  UiRuntime ui(host.loop(), host.backend());
#endif

#if SHOWROOM_HAVE_FILAMENT_BACKEND
  if (auto* filament = dynamic_cast<FilamentBackend*>(host.backend())) {
    std::string envError;
    if (!filament->LoadStudioEnvironment(root.string(), envError))
      Log::Warning("No studio environment, the clear colour shows: " + envError);
  }
#endif

#if SHOWROOM_HAVE_MODEL_IMPORTER
  if (model) {
#if SHOWROOM_HAVE_MODEL_SHOWROOM
    std::unique_ptr<Scene> scene;
    std::error_code noScene;
    if (fs::is_regular_file(root / ModelShowroom::SCENE, noScene)) {
      // The model as the car of the model scene, whose menu offers its variants.
      scene = LoadSceneFile(ModelShowroom::SCENE, -1, host.scene());
      std::string stageError;
      if (!modelShowroom->Stage(*scene, stageError)) throw RunError{ShowroomExit::DATA_ERROR, stageError};
      if (!model->variants.empty()) SetStartConfig(*scene, o.config);
    } else {
      // A data folder without our scenes still shows the model: the car alone, without a menu.
      Log::Warning(std::string("No ") + ModelShowroom::SCENE + " in " + root.string() + ": the model is shown without the menu");
      scene = BuildModelScene(*modelShowroom->Car().Root(), fs::path(o.model).stem().string(), host.scene());
      ApplyModelConfig(*scene, o.config, fs::path(o.model).filename().string());
      LogModelCode(*scene, fs::path(o.model).filename().string());
    }
    if (model->variants.empty() && !o.config.empty())
      Log::Warning("Configuration code: the model has no material variants, so nothing to configure");
#else
    auto scene = BuildModelScene(*model->Root(), fs::path(o.model).stem().string(), host.scene());
#endif
    host.loop().SetScene(std::move(scene));
  } else
#endif
  {
    auto scene = LoadBuildScene(o, root, host.scene());
#if SHOWROOM_HAVE_APP_CONTROLLER
    SetStartConfig(*scene, o.config);
#endif
    host.loop().SetScene(std::move(scene));
  }

  int frames = o.frames;
  if (frames < 0 && o.headless) {
    frames = std::max(HEADLESS_DEFAULT_FRAMES, script ? script->LastFrame() + 2 : 0);
    for (const auto& shot : o.screenshotsAt) frames = std::max(frames, shot.frame + 1);
  }
  for (const auto& shot : o.screenshotsAt) host.ScreenshotAt(shot.frame, shot.path);
  if (!o.screenshot.empty() && frames > 0) host.ScreenshotAt(frames - 1, o.screenshot);

  const float dt = o.fixedDt ? float(*o.fixedDt) : 0.0f;
  int ticked = headless ? headless->Run(frames, dt) : window->Run(frames, dt);
  // Ended before the planned last frame (quit) or had no planned end: picture what is there.
  if (!o.screenshot.empty() && (frames < 0 || ticked < frames)) host.ScreenshotNow(o.screenshot);
  Log::Info("Showroom ran " + std::to_string(ticked) + " frames");

  for (const auto& shot : o.screenshotsAt) {
    if (shot.frame >= ticked) {
      err << "showroom: " << shot.path << " not written: the run ended after " << ticked << " frames, before frame "
          << shot.frame << '\n';
      return ShowroomExit::FAILURE;
    }
  }
  if (!host.errors().empty()) {
    err << "showroom: " << host.errors().size() << " screenshot(s) not written: " << host.errors().front() << '\n';
    return ShowroomExit::FAILURE;
  }
  if (prefs && prefs->failedSaves() > 0) {
    err << "showroom: --prefs: " << prefs->failedSaves() << " change(s) not saved: " << prefs->lastError() << '\n';
    return ShowroomExit::FAILURE;
  }
  return ShowroomExit::OK;
}

}  // namespace

int RunShowroom(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  auto options = ShowroomOptions::Parse(args, error);
  if (!options) {
    err << "showroom: " << error << '\n';
    return ShowroomExit::BAD_ARGUMENTS;
  }
  if (options->help) {
    out << ShowroomOptions::HelpText();
    return ShowroomExit::OK;
  }
  if (!options->CheckOutputs(error)) {
    err << "showroom: " << error << '\n';
    return ShowroomExit::BAD_ARGUMENTS;
  }
  try {
    return Run(*options, out, err);
  } catch (const RunError& e) {
    err << "showroom: " << e.message << '\n';
    return e.code;
  } catch (const std::exception& e) {
    err << "showroom: unexpected failure: " << e.what() << '\n';
    return ShowroomExit::FAILURE;
  }
}

}  // namespace showroom
