/*
 * Checks a car package without showing it: reads the template as raw JSON, follows its references
 * to presets, materials, textures and model nodes, and gathers what it finds in a PackageReport.
 * Each Validate call builds a fresh Run, which indexes the template first and then works through
 * regions, car, light maps and renderer materials. Raw JSON gives positions as written, while
 * loading through the AssetStore gives typed objects and the loader's own messages. The real load
 * of the template comes last, so that its messages are dropped where their place already has a
 * problem.
 */
#include "config/PackageValidator.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

#include "config/BasicCarPreset.h"
#include "config/CarCustomPanelPreset.h"
#include "config/IPartMaterialsProviter.h"
#include "config/PresetGroups.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "engine/io/JsonText.h"
#include "engine/io/LoadError.h"
#include "engine/io/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace showroom {

using nlohmann::json;
namespace fs = std::filesystem;

// With a place the line reads like "error: a.asset.json: values[0].name: text"; without one, the
// message follows the file directly.
std::string PackageProblem::Line() const {
  std::string text = error ? "error: " : "warning: ";
  text += file;
  if (!place.empty()) text += ": " + place;
  return text + ": " + message;
}

size_t PackageReport::Errors() const {
  return size_t(std::count_if(problems.begin(), problems.end(), [](const PackageProblem& p) { return p.error; }));
}

// A problem is either an error or a warning, so the warnings are what the errors leave over.
size_t PackageReport::Warnings() const { return problems.size() - Errors(); }

// Warnings alone still give 0; a single error is enough for EXIT_PROBLEMS.
int PackageReport::ExitCode() const { return Errors() > 0 ? PackageValidator::EXIT_PROBLEMS : 0; }

// Problems come out in the order they were found, one per line, followed by one summary line that
// is written even when there are none.
void PackageReport::Print(std::ostream& out) const {
  for (const auto& p : problems) out << p.Line() << '\n';
  const std::string counts = std::to_string(presetsChecked) + " presets and " + std::to_string(materialsChecked) + " materials checked";
  if (problems.empty()) {
    out << templatePath << ": no problems found; " << counts << '\n';
  } else {
    out << templatePath << ": " << Errors() << " error(s), " << Warnings() << " warning(s); " << counts << '\n';
  }
}

namespace {

constexpr const char* TEMPLATE_EXTENSION = ".template.json";
constexpr const char* ASSET_EXTENSION = ".asset.json";

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// An empty list reads as the bare word none, without quotes, so it can't be mistaken for an item
// of that name.
std::string QuotedList(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) out += (out.empty() ? "" : ", ") + Quoted(s);
  return out.empty() ? "none" : out;
}

// "/fields/values/0/name" -> "values[0].name" in a data asset (whose fields are the place),
// "objects[3].components[1].fields.parts[0]" in a template.
std::string PlaceOfPointer(const std::string& pointer, const std::string& file) {
  // Splits at the slashes after the leading one and undoes the JSON Pointer escapes in each token,
  // where ~1 stands for a slash and ~0 for a tilde. An empty pointer gives no tokens and so an
  // empty place.
  std::vector<std::string> tokens;
  for (size_t start = 1; start <= pointer.size() && !pointer.empty();) {
    size_t slash = pointer.find('/', start);
    std::string token = pointer.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    for (size_t at; (at = token.find("~1")) != std::string::npos;) token.replace(at, 2, "/");
    for (size_t at; (at = token.find("~0")) != std::string::npos;) token.replace(at, 2, "~");
    tokens.push_back(token);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (EndsWith(file, ASSET_EXTENSION) && !tokens.empty() && tokens.front() == "fields") tokens.erase(tokens.begin());
  std::string place;
  for (const auto& t : tokens) {
    // A token made of digits only is taken as an array index and put in brackets; an object key
    // that consists of digits would be shown the same way.
    const bool index = !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (index) place += "[" + t + "]";
    else place += (place.empty() ? "" : ".") + t;
  }
  return place;
}

// A loader's message "FILE: at /POINTER: text" split into its parts; other messages keep
// `fallbackFile` and no place.
PackageProblem ProblemOfLoadText(const std::string& text, bool error, const std::string& fallbackFile) {
  // Starts as the answer for a message that does not fit the pattern, with the whole text as its
  // message, so each early return below can hand it back unchanged.
  PackageProblem p{error, fallbackFile, "", text};
  const size_t at = text.find(": at /");
  // A space before the marker means the text in front is a sentence and not a file name, so such a
  // message is left whole.
  if (at == std::string::npos || text.substr(0, at).find(' ') != std::string::npos) return p;
  // Skips ": at " but keeps the slash. In "a.json: at /x/0: bad" the marker is at 6, the pointer
  // starts at 11 and ends at 15, and the message starts at 17, which gives file a.json, place x[0]
  // and message bad.
  const size_t pointerStart = at + 5;
  const size_t end = text.find(": ", pointerStart);
  if (end == std::string::npos) return p;
  p.file = text.substr(0, at);
  p.place = PlaceOfPointer(text.substr(pointerStart, end - pointerStart), p.file);
  p.message = text.substr(end + 2);
  return p;
}

// A file read by path on disk is named by its asset path.
std::string ReadFailure(const std::string& assetPath, const LoadError& e) {
  std::string text = assetPath;
  if (e.line() > 0) text += ":" + std::to_string(e.line()) + ":" + std::to_string(e.column());
  return text + ": " + e.message();
}

// Prefers the JSON pointer, which leads to a field. Line and column serve only when there is no
// pointer, and with neither the place stays empty.
PackageProblem ProblemOfLoadError(const LoadError& e) {
  PackageProblem p{true, e.file(), "", e.message()};
  if (!e.pointer().empty()) p.place = PlaceOfPointer(e.pointer(), e.file());
  else if (e.line() > 0) p.place = "line " + std::to_string(e.line()) + " column " + std::to_string(e.column());
  return p;
}

// Accepts null and non-objects, so lookups can be chained without a test at each step. The result
// points into the given document. A member whose value is JSON null is found and gives a non-null
// pointer, which is why callers also test is_null().
const json* Member(const json* object, const char* key) {
  if (!object || !object->is_object()) return nullptr;
  auto it = object->find(key);
  return it == object->end() ? nullptr : &*it;
}

// A missing value and one of another kind both give the fallback, so a caller can't tell them
// apart by the result.
std::string StringOf(const json* j, const std::string& fallback = "") { return j && j->is_string() ? j->get<std::string>() : fallback; }

// Asset types by name, derived types included.
bool TypeIs(const std::string& typeName, const TypeDesc* base) {
  // A name the registry does not know, or a null base, counts as no match. Callers that must
  // accept an unregistered type compare its name as well.
  const TypeDesc* t = TypeRegistry::Get().Find(typeName);
  return t && base && t->IsA(base);
}

// An object as the template writes it. The index is its position in the objects array and is what
// places in messages use; the parent is the id of another object, absent for a root.
struct TemplateObject {
  size_t index = 0;
  std::string name;
  std::optional<long long> parent;
};

// A component as the template writes it. Object and index are positions, not ids. The fields
// pointer leads into the Run's parsed document, so that document must stay unchanged for as long
// as components are in use.
struct TemplateComponent {
  size_t object = 0;
  size_t index = 0;
  std::string type;
  const json* fields = nullptr;
};

// What is known of one preset file, both as written and as loaded. The preset and panel pointers
// borrow from the asset and are valid only while it is held. The asset is also dropped when the
// file loads but holds no car preset, so after LoadPreset the asset and the preset are either both
// set or both null.
struct PresetInfo {
  std::string path;
  std::shared_ptr<Asset> asset;  // null when it does not load
  const BasicCarPreset* preset = nullptr;
  const CarCustomPanelPreset* panel = nullptr;
  bool providesMaterials = false;
  // Material paths as written, with their places in the preset file.
  std::vector<std::pair<std::string, std::string>> materials;
  // Counts null and wrongly typed entries too: for ["a", null, "b"] this is 3, while the materials
  // list holds two paths, placed at [0] and [2].
  size_t materialCount = 0;             // entries of partsMaterials as written
  std::vector<size_t> listSizes;        // entries of each partsMaterialsArray[k].mList as written
  std::string groupId, partId;  // as written when the file does not load
  // Set once the checks that concern the preset alone have run, so a preset listed twice is not
  // checked twice.
  bool checked = false;
};

// One validation of one target. Its members fill up in the order in which Validate runs its steps,
// and later steps read what earlier ones left there, so an instance serves a single call.
class Run {
 public:
  Run(AssetStore& store, const std::vector<std::string>& regions, bool regionsGiven)
      : store_(store), regions_(regions), regionsGiven_(regionsGiven) {}

  PackageReport Validate(const std::string& target) {
    report_.templatePath = target;
    // A target that can't be resolved has already added its problem, so the report goes back with
    // that alone and with both counts at zero.
    std::optional<std::string> path = ResolveTarget(target);
    if (!path) return report_;
    tmpl_ = *path;
    report_.templatePath = tmpl_;
    try {
      doc_ = JsonText::ParseFile(store_.paths().Resolve(tmpl_));
    } catch (const LoadError& e) {
      // The file was read by its path on disk, so the asset path is put in place of the name the
      // error carries. Without a parsed document there is nothing further to check.
      PackageProblem p = ProblemOfLoadError(e);
      p.file = tmpl_;
      Add(std::move(p));
      return report_;
    }
    // The order of these steps matters. The index serves all later steps, the regions must be
    // known before CheckCar tests presets against them, and the whole template is loaded last
    // because AddCaptured leaves out messages for places that already have a problem.
    IndexTemplate();
    LoadRegions();
    CheckCar();
    CheckLightmaps();
    CheckRendererMaterials();
    LoadWholeTemplate();
    // Both counts are of distinct paths and include files that turned out not to load.
    report_.presetsChecked = presets_.size();
    report_.materialsChecked = materials_.size();
    return report_;
  }

 private:
  // ---- reporting ----

  void Add(PackageProblem p) {
    // Whether it is an error is not part of the key, so when the same text arrives for the same
    // place as both a warning and an error, the first one stays. The place is also remembered by
    // itself, for Reported.
    const std::string key = p.file + "\n" + p.place + "\n" + p.message;
    if (!seen_.insert(key).second) return;
    places_.insert(p.file + "\n" + p.place);
    report_.problems.push_back(std::move(p));
  }
  void Error(const std::string& file, const std::string& place, const std::string& message) { Add({true, file, place, message}); }
  void Warning(const std::string& file, const std::string& place, const std::string& message) { Add({false, file, place, message}); }
  // True for a warning as well as an error, whatever its message. It lets the exact finding of a
  // check here take precedence over the loader's wording for the same field.
  bool Reported(const std::string& file, const std::string& place) const { return places_.count(file + "\n" + place) > 0; }

  // Loads through the store; the loader's warnings and errors become problems (unless the place
  // already has one). Null with `failure` set when the file does not load.
  std::shared_ptr<Asset> Load(const std::string& path, std::string& failure) {
    // Collects what is logged during the load, so that warnings about entries the loader leaves
    // out become problems even when the asset itself comes back.
    LogCapture capture;
    std::shared_ptr<Asset> asset;
    // Reset on each call, so it describes the latest load only. CheckMaterial reads it right after
    // its own call, before another load can replace it.
    lastFailure_.reset();
    try {
      asset = store_.LoadOrThrow(path);
    } catch (const LoadError& e) {
      failure = e.what();
      lastFailure_ = ProblemOfLoadError(e);
      // Must come before AddCaptured, which uses this set to recognise log lines that only repeat
      // that this file could not be loaded.
      failed_.insert(path);
    } catch (const std::exception& e) {
      // Other exceptions carry no file or place, so lastFailure_ stays empty and the caller has to
      // report the failure at the spot that refers to the file.
      failure = path + ": " + e.what();
    }
    AddCaptured(capture, path);
    return asset;
  }

  void AddCaptured(const LogCapture& capture, const std::string& file) {
    for (const auto& e : capture.Entries()) {
      if (e.level == LogLevel::Info) continue;
      PackageProblem p = ProblemOfLoadText(e.text, e.level == LogLevel::Error, file);
      // Only problems with a place are tested here. One without a place would otherwise be hidden
      // by an unrelated problem of the same file that has none either.
      if (!p.place.empty() && Reported(p.file, p.place)) continue;
      // The loader leaving out a file that does not load, already reported for that file.
      bool known = false;
      // Matches the start of the message up to the colon after the quoted path, so a failed path
      // that is only the beginning of a longer one does not match.
      for (const auto& path : failed_) known |= p.message.rfind("cannot load asset " + Quoted(path) + ":", 0) == 0;
      if (known) continue;
      Add(std::move(p));
    }
  }

  // ---- the template ----

  std::string ObjectPlace(size_t object) const { return "objects[" + std::to_string(object) + "]"; }
  std::string ComponentPlace(const TemplateComponent& c) const {
    return ObjectPlace(c.object) + ".components[" + std::to_string(c.index) + "]";
  }
  std::string FieldPlace(const TemplateComponent& c, const std::string& field) const { return ComponentPlace(c) + ".fields." + field; }
  std::string ObjectName(size_t object) const {
    for (const auto& [id, o] : objects_)
      if (o.index == object) return o.name;
    // Reached for an object without an integer id, since the index by id does not hold those.
    return "?";
  }

  std::optional<std::string> ResolveTarget(const std::string& target) {
    // A target may be a path on disk or an asset path below the data directory. What exists on
    // disk is tried first and turned into an asset path; anything else is handed to the store's
    // path rules as it stands.
    std::error_code ec;
    const bool onDisk = fs::exists(target, ec);
    std::string assetPath = target;
    if (onDisk) {
      // Both paths are made absolute and canonical before they are compared, so that links, dots
      // and a relative working directory do not hide that one lies inside the other.
      const fs::path file = fs::weakly_canonical(fs::absolute(target, ec), ec);
      const fs::path root = fs::weakly_canonical(fs::absolute(store_.paths().root(), ec), ec);
      const fs::path rel = file.lexically_relative(root);
      // With the root at /data, /data/cars/a gives cars/a and is accepted, while /other gives
      // ../other and is refused. An empty result means that no relative path exists between the
      // two.
      if (ec || rel.empty() || *rel.begin() == "..") {
        Error(target, "", "expected a car package under the data directory " + store_.paths().root().string() +
                              " (give the package's data directory with --data)");
        return std::nullopt;
      }
      assetPath = rel.generic_string();
      // The data directory itself comes out as a dot. It is kept as an empty asset path, which the
      // lines below take to mean the root and do not pass to TryResolve.
      if (assetPath == ".") assetPath.clear();
    }
    std::string why;
    std::optional<fs::path> file = assetPath.empty() ? std::optional<fs::path>(store_.paths().root())
                                                     : store_.paths().TryResolve(assetPath, why);
    if (!file) {
      Error(target, "", why.empty() ? "expected a car template file or package folder" : why);
      return std::nullopt;
    }
    if (fs::is_directory(*file, ec)) {
      // Looks only at files directly in the folder. Exactly one template must be there, as nothing
      // would decide between several. The names are sorted because directory iteration has no
      // fixed order and the message should not change from run to run.
      std::vector<std::string> found;
      for (const auto& entry : fs::directory_iterator(*file, ec)) {
        const std::string name = entry.path().filename().string();
        if (EndsWith(name, TEMPLATE_EXTENSION) && entry.is_regular_file(ec)) found.push_back(name);
      }
      std::sort(found.begin(), found.end());
      if (found.size() != 1) {
        Error(target, "", "expected one car template (*" + std::string(TEMPLATE_EXTENSION) + ") in the folder, found " +
                              (found.empty() ? std::string("none") : QuotedList(found)));
        return std::nullopt;
      }
      return (assetPath.empty() ? "" : assetPath + "/") + found.front();
    }
    if (!fs::is_regular_file(*file, ec)) {
      Error(target, "", "expected a car template file or package folder, found nothing there");
      return std::nullopt;
    }
    // Tested on the asset path and only for a file named directly; in a folder, the search above
    // has already picked by this ending.
    if (!EndsWith(assetPath, TEMPLATE_EXTENSION)) {
      Error(target, "", "expected a car template (*" + std::string(TEMPLATE_EXTENSION) + ") or the folder holding one");
      return std::nullopt;
    }
    return assetPath;
  }

  void IndexTemplate() {
    const json* objects = Member(&doc_, "objects");
    if (!objects || !objects->is_array()) return;  // the template's own load says what is wrong
    // Objects and components are registered under their position even when parts of them are
    // malformed, so the places in messages agree with the file. When an id occurs twice, the later
    // entry replaces the earlier one in the map.
    for (size_t i = 0; i < objects->size(); ++i) {
      const json& o = (*objects)[i];
      const json* id = Member(&o, "id");
      // An object without an integer id is left out of the map, yet its components are still
      // indexed below.
      if (id && id->is_number_integer()) {
        TemplateObject info{i, StringOf(Member(&o, "name")), std::nullopt};
        if (const json* parent = Member(&o, "parent"); parent && parent->is_number_integer()) info.parent = parent->get<long long>();
        objects_[id->get<long long>()] = info;
      }
      const json* components = Member(&o, "components");
      if (!components || !components->is_array()) continue;
      for (size_t k = 0; k < components->size(); ++k) {
        const json& c = (*components)[k];
        const json* cid = Member(&c, "id");
        TemplateComponent info{i, k, StringOf(Member(&c, "type")), Member(&c, "fields")};
        // The full list takes components without an id too; the map by id serves only references.
        // Nothing may be added to the list once FirstOfType has handed out a pointer into it.
        all_.push_back(info);
        if (cid && cid->is_number_integer()) components_[cid->get<long long>()] = info;
      }
    }
  }

  const TemplateComponent* FirstOfType(const char* type) const {
    // Goes through the components in file order and returns the first match. The plain name
    // comparison also finds a type that is not registered, and TypeIs adds the derived types.
    const TypeDesc* base = TypeRegistry::Get().Find(type);
    for (const auto& c : all_)
      if (c.type == type || TypeIs(c.type, base)) return &c;
    return nullptr;
  }

  // ---- regions ----

  void LoadRegions() {
    // Regions set by the caller are taken as they are, even an empty list. They then count as
    // known, so each region id a preset names is compared with exactly that list.
    if (regionsGiven_) return;
    json scene;
    try {
      scene = JsonText::ParseFile(store_.paths().Resolve(PackageValidator::REGION_SCENE));
    } catch (const LoadError& e) {
      Warning(PackageValidator::REGION_SCENE, "", "cannot be read, so the presets' regions are not checked (give them with --regions): " +
                                                      ReadFailure(PackageValidator::REGION_SCENE, e));
      // Turns off CheckRegions and the region part of CheckDefaults. Leaving it on with an empty
      // list would report each region a preset names.
      regionsKnown_ = false;
      return;
    }
    regions_ = PackageValidator::RegionsOfScene(scene);
    if (regions_.empty()) {
      Warning(PackageValidator::REGION_SCENE, "",
              "no region button sets a region on the application controller, so the presets' regions are not checked (give them with --regions)");
      regionsKnown_ = false;
    }
  }

  // ---- presets ----

  // `reportedBefore`: a failure to load was already reported where the preset is listed first.
  PresetInfo& LoadPreset(const std::string& path, const std::string& place, bool reportedBefore = false) {
    // Each preset file is read and loaded once. A later mention of one that failed gets an error
    // at its own place, unless the caller says that the same preset was reported where it was
    // first listed.
    auto it = presets_.find(path);
    if (it != presets_.end()) {
      if (!it->second.asset && !reportedBefore) Error(tmpl_, place, "preset " + Quoted(path) + " does not load; the car leaves it out");
      return it->second;
    }
    // Creates the entry before anything can fail, so a broken preset is remembered too. References
    // to map entries stay valid while others are added, which CheckCar relies on when it keeps
    // pointers to them.
    PresetInfo& info = presets_[path];
    info.path = path;
    // Runs before the load so that group id, part id and counts are there even if the load fails.
    ReadPresetAsWritten(info);
    // The materials first: a broken one is why its preset does not load.
    for (const auto& [material, materialPlace] : info.materials) CheckMaterial(material, path, materialPlace);
    std::string failure;
    info.asset = Load(path, failure);
    if (!info.asset) {
      Error(tmpl_, place, "preset " + Quoted(path) + " does not load, the car leaves it out: " + failure);
      return info;
    }
    info.preset = dynamic_cast<const BasicCarPreset*>(info.asset.get());
    if (!info.preset) {
      Error(tmpl_, place, "expected a car preset, " + Quoted(path) + " holds a " + info.asset->KindName());
      // A file of another kind is treated from here on like one that did not load.
      info.asset.reset();
      return info;
    }
    info.panel = dynamic_cast<const CarCustomPanelPreset*>(info.preset);
    info.providesMaterials = dynamic_cast<const IPartMaterialsProviter*>(info.preset) != nullptr;
    // The loaded values replace those read from the raw file, so a default supplied by the loader
    // counts as well.
    info.groupId = info.preset->groupId;
    info.partId = info.preset->partId;
    return info;
  }

  // Positions count as written: an entry the loader left out still shifts the others at run time.
  void ReadPresetAsWritten(PresetInfo& info) {
    json raw;
    try {
      raw = JsonText::ParseFile(store_.paths().Resolve(info.path));
    } catch (const LoadError&) {
      return;  // the load says why
    }
    const json* fields = Member(&raw, "fields");
    info.groupId = StringOf(Member(fields, "groupId"));
    info.partId = StringOf(Member(fields, "partId"));
    if (const json* list = Member(fields, "partsMaterials"); list && list->is_array()) {
      info.materialCount = list->size();
      for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].is_string()) info.materials.emplace_back((*list)[i].get<std::string>(), "partsMaterials[" + std::to_string(i) + "]");
    }
    if (const json* lists = Member(fields, "partsMaterialsArray"); lists && lists->is_array()) {
      for (size_t k = 0; k < lists->size(); ++k) {
        const json* m = Member(&(*lists)[k], "mList");
        // A list without a usable mList still adds a zero. The position in listSizes has to remain
        // the number of the exterior colour that the list belongs to.
        info.listSizes.push_back(m && m->is_array() ? m->size() : 0);
        if (!m || !m->is_array()) continue;
        for (size_t i = 0; i < m->size(); ++i)
          if ((*m)[i].is_string())
            info.materials.emplace_back((*m)[i].get<std::string>(),
                                        "partsMaterialsArray[" + std::to_string(k) + "].mList[" + std::to_string(i) + "]");
      }
    }
  }

  // What the preset checks need of one configuration group. The index is its position in the file.
  // The item part ids hold an entry for each switchable item, empty when the item gives none.
  struct Category {
    size_t index = 0;
    std::string groupId;
    size_t materialGroups = 0;
    std::vector<std::string> itemPartIds;
  };

  void CheckCar() {
    // The model comes before the categories because checking their renderers compares objects with
    // model nodes. Without a loaded model those comparisons are skipped and the other checks still
    // run.
    const TemplateComponent* model = FirstOfType("CarModel");
    if (model) LoadModel(*model);
    const TemplateComponent* car = FirstOfType("CarObject");
    if (!car) {
      Error(tmpl_, "objects", "expected a CarObject component on the car, found none; the car offers no configuration");
      return;
    }
    const json* fields = car->fields;
    // Fills categories_, which CheckAgainstCategories and CheckPanel read further down.
    CheckCategories(*car);

    // Presets as the car offers them, in order (an entry that does not load is left out).
    std::vector<PresetInfo*> listed, offered;
    std::vector<size_t> listedAt;
    if (const json* list = Member(fields, "configurationPresets"); list && list->is_array()) {
      for (size_t i = 0; i < list->size(); ++i) {
        const std::string place = FieldPlace(*car, "configurationPresets[" + std::to_string(i) + "]");
        if ((*list)[i].is_null()) {
          Warning(tmpl_, place, "empty entry; the car skips it");
          continue;
        }
        if (!(*list)[i].is_string()) continue;  // the template's own load says what is wrong
        PresetInfo& info = LoadPreset((*list)[i].get<std::string>(), place);
        // The listed presets include those that failed to load, the offered ones do not. A preset
        // named twice appears twice, so positions among the exterior colours stay as the file has
        // them.
        listed.push_back(&info);
        listedAt.push_back(i);
        if (info.preset) offered.push_back(&info);
      }
    }
    // Presets that do not load count as written, so one broken file is reported once and not
    // again through every list that counts it.
    std::set<std::string> partIds;
    for (auto* p : listed) partIds.insert(p->partId);

    // A panel's material lists are matched to exterior colours by order. With the presets colour
    // A, panel, colour B, the exteriors are A and B at positions 0 and 2, so the panel's list 1
    // belongs to B and is reported with configurationPresets[2].
    std::vector<size_t> exteriorAt;  // configurationPresets index of each exterior colour, in order
    std::vector<const PresetInfo*> exteriors;
    for (size_t n = 0; n < listed.size(); ++n)
      if (listed[n]->groupId == PresetGroups::CAR_EXTERIOR_COLOR) {
        exteriors.push_back(listed[n]);
        exteriorAt.push_back(listedAt[n]);
      }

    for (auto* p : offered) {
      if (p->checked) continue;
      p->checked = true;
      CheckRegions(*p);
      CheckDependencies(*p, partIds);
      CheckAgainstCategories(*p);
      if (p->panel) CheckPanel(*p, exteriors, exteriorAt, *car);
    }

    // Runs after the listed presets have been loaded, so a default that is also listed comes from
    // the cache and its failure is not reported a second time.
    CheckDefaults(*car, listed);
  }

  void CheckRegions(const PresetInfo& p) {
    // A lone star means all regions, so there is nothing to compare. It has that meaning here only
    // as the whole text, not as one piece of a list.
    if (!regionsKnown_ || p.preset->availableRegions == "*") return;
    for (const auto& piece : SplitPresetList(p.preset->availableRegions)) {
      if (std::find(regions_.begin(), regions_.end(), piece) != regions_.end()) continue;
      // An empty piece gets its warning only when the text is longer than one character, so an
      // empty text or a single separator passes without one.
      if (piece.empty()) {
        // Matches the region of a first start, before one is chosen: deliberate or a stray ";".
        if (p.preset->availableRegions.size() > 1)
          Warning(p.path, "availableRegions", "an empty region id: the option is offered while no region is chosen yet");
        continue;
      }
      Error(p.path, "availableRegions",
            "region " + Quoted(piece) + " is offered by no region button (they offer " + QuotedList(regions_) + ")");
    }
  }

  void CheckDependencies(const PresetInfo& p, const std::set<std::string>& partIds) {
    if (p.preset->partDependencies.empty()) return;
    for (const auto& piece : SplitPresetList(p.preset->partDependencies)) {
      // The part ids include those of presets that failed to load, as far as they could be read
      // from the file, so one broken preset does not cause errors in those that depend on it.
      if (partIds.count(piece)) continue;
      Error(p.path, "partDependencies",
            Quoted(piece) + " names no part id of the car's presets; the dependency can never be met through it");
    }
  }

  void CheckCategories(const TemplateComponent& car) {
    const json* groups = Member(car.fields, "configurationGroups");
    if (!groups || !groups->is_array()) return;
    // Switched objects are collected and looked up only after the renderers of all groups.
    // ModelNodeOf answers once per object, so asking for a switched object first would make
    // CheckModelNode get null for it and skip the test for a mesh.
    std::vector<size_t> switchable;
    for (size_t c = 0; c < groups->size(); ++c) {
      const json& g = (*groups)[c];
      Category cat;
      cat.index = c;
      cat.groupId = StringOf(Member(&g, "groupId"));
      const std::string at = "configurationGroups[" + std::to_string(c) + "]";
      if (const json* parts = Member(&g, "materialGroupParts"); parts && parts->is_array()) {
        // Counts the groups as written, malformed ones included, because a preset's materials are
        // matched to them by position.
        cat.materialGroups = parts->size();
        for (size_t m = 0; m < parts->size(); ++m) {
          const json* list = Member(&(*parts)[m], "parts");
          if (!list || !list->is_array()) continue;
          for (size_t a = 0; a < list->size(); ++a)
            CheckRenderer((*list)[a], FieldPlace(car, at + ".materialGroupParts[" + std::to_string(m) + "].parts[" + std::to_string(a) + "]"),
                          "Car part meshrenderer " + std::to_string(a) + " missing!");
        }
      }
      if (const json* items = Member(&g, "switchableItems"); items && items->is_array()) {
        for (size_t s = 0; s < items->size(); ++s) {
          const json& item = (*items)[s];
          cat.itemPartIds.push_back(StringOf(Member(&item, "partId")));
          const json* objs = Member(&item, "itemGameObjects");
          if (!objs || !objs->is_array()) continue;
          for (size_t o = 0; o < objs->size(); ++o) {
            const std::string place = FieldPlace(car, at + ".switchableItems[" + std::to_string(s) + "].itemGameObjects[" + std::to_string(o) + "]");
            const json& ref = (*objs)[o];
            if (ref.is_null()) {
              Error(tmpl_, place, "names no object; the item switches nothing");
            } else if (ref.is_number_integer() && !objects_.count(ref.get<long long>())) {
              Error(tmpl_, place, "names id " + std::to_string(ref.get<long long>()) + ", which is no object of the template");
            } else if (ref.is_number_integer()) {
              // Keeps the position and not the id, since ModelNodeOf works with positions. The
              // branch before has made sure that the id exists, so at() can't throw.
              switchable.push_back(objects_.at(ref.get<long long>()).index);
            }
          }
        }
      }
      categories_.push_back(std::move(cat));
    }
    // A switched object the model lacks stays empty: choosing its item shows nothing.
    for (size_t object : switchable) ModelNodeOf(object, "switching it on shows nothing");
  }

  // A renderer reference of a material group or light-map group.
  void CheckRenderer(const json& ref, const std::string& place, const std::string& runTimeLine) {
    if (ref.is_null()) {
      Error(tmpl_, place, "names no renderer (\"" + runTimeLine + "\" at run time)");
      return;
    }
    if (!ref.is_number_integer()) return;  // the template's own load says what is wrong
    const long long id = ref.get<long long>();
    // Component ids are tried first. The object ids are consulted only for a better message, as
    // naming the object in place of its renderer is told apart from an id that leads nowhere.
    auto c = components_.find(id);
    if (c == components_.end()) {
      auto o = objects_.find(id);
      if (o != objects_.end())
        Error(tmpl_, place, "names object " + Quoted(o->second.name) + " (id " + std::to_string(id) + "), expected its MeshRenderer");
      else
        Error(tmpl_, place, "names id " + std::to_string(id) + ", which is nothing in the template");
      return;
    }
    if (!TypeIs(c->second.type, TypeRegistry::Get().Find<MeshRenderer>())) {
      Error(tmpl_, place, "names a " + c->second.type + " on " + Quoted(ObjectName(c->second.object)) + " (id " + std::to_string(id) +
                              "), expected a MeshRenderer");
      return;
    }
    CheckModelNode(c->second);
  }

  void CheckAgainstCategories(const PresetInfo& p) {
    // Several groups may share the preset's group id; the preset is compared with each of them,
    // and the closing warning appears only when none matched.
    bool any = false;
    for (const auto& cat : categories_) {
      if (cat.groupId != p.preset->groupId) continue;
      any = true;
      const std::string which = "configurationGroups[" + std::to_string(cat.index) + "] (" + cat.groupId + ")";
      // With 3 material groups, 4 materials are an error at partsMaterials[3], the first entry too
      // many, while 2 give a warning and 0 give nothing here. Panels are left to CheckPanel, which
      // compares each of their lists separately.
      if (cat.materialGroups > 0) {
        if (!p.providesMaterials) {
          Error(p.path, "", "a " + p.asset->KindName() + " provides no materials, but " + which + " has " +
                                std::to_string(cat.materialGroups) + " material group(s); activating it fails");
        } else if (!p.panel) {
          if (p.materialCount > cat.materialGroups) {
            Error(p.path, "partsMaterials[" + std::to_string(cat.materialGroups) + "]",
                  std::to_string(p.materialCount) + " materials, but " + which + " has " + std::to_string(cat.materialGroups) +
                      " material group(s); this and later entries name no renderer slot of the car");
          } else if (p.materialCount < cat.materialGroups && p.materialCount > 0) {
            Warning(p.path, "partsMaterials",
                    std::to_string(p.materialCount) + " material(s) for the " + std::to_string(cat.materialGroups) + " material groups of " +
                        which + "; the others keep their materials");
          }
        }
      }
      // Applies only to groups with switchable items. The preset's part id has to equal that of
      // one of them, as the item to show is picked by it.
      if (!cat.itemPartIds.empty() &&
          std::find(cat.itemPartIds.begin(), cat.itemPartIds.end(), p.preset->partId) == cat.itemPartIds.end()) {
        Error(p.path, "partId", "no switchable item of " + which + " has part id " + Quoted(p.preset->partId) +
                                    " (they have " + QuotedList(cat.itemPartIds) + "); activating it switches every item off");
      }
    }
    if (!any)
      Warning(p.path, "groupId", "the car has no configuration group " + Quoted(p.preset->groupId) + "; activating it changes nothing on the car");
  }

  void CheckPanel(const PresetInfo& p, const std::vector<const PresetInfo*>& exteriors, const std::vector<size_t>& exteriorAt,
                  const TemplateComponent& car) {
    // The next two loops cover the two directions of a mismatch, and at most one of them does
    // anything. With 3 exterior colours and 2 lists, the first reports colour 2; with 2 colours
    // and 3 lists, the second reports list 2.
    const size_t lists = p.listSizes.size();
    for (size_t k = lists; k < exteriors.size(); ++k)
      Error(p.path, "partsMaterialsArray",
            std::to_string(lists) + " material list(s), none for exterior colour " + std::to_string(k) + " " + Quoted(exteriors[k]->partId) +
                " (" + FieldPlace(car, "configurationPresets[" + std::to_string(exteriorAt[k]) + "]") + "); with it the panel keeps its old materials");
    for (size_t k = exteriors.size(); k < lists; ++k)
      Error(p.path, "partsMaterialsArray[" + std::to_string(k) + "]",
            "list for exterior colour " + std::to_string(k) + ", but the car offers " + std::to_string(exteriors.size()) + " exterior colour(s)");
    for (const auto& cat : categories_) {
      if (cat.groupId != p.preset->groupId || cat.materialGroups == 0) continue;
      for (size_t k = 0; k < lists; ++k) {
        // Each list has to match the number of material groups exactly; here a short list is an
        // error too. For 2 groups and lists of 2 and 1 materials, only
        // partsMaterialsArray[1].mList is reported.
        if (p.listSizes[k] == cat.materialGroups) continue;
        Error(p.path, "partsMaterialsArray[" + std::to_string(k) + "].mList",
              std::to_string(p.listSizes[k]) + " material(s), but configurationGroups[" + std::to_string(cat.index) + "] (" + cat.groupId +
                  ") has " + std::to_string(cat.materialGroups) + " material group(s)");
      }
    }
  }

  void CheckDefaults(const TemplateComponent& car, const std::vector<PresetInfo*>& listed) {
    const json* list = Member(car.fields, "defaultConfigurationPresets");
    if (!list || !list->is_array()) return;
    // Follows the order of the defaults: with panel, colour the panel is reported, with colour,
    // panel it is not.
    bool exteriorBefore = false;
    for (size_t i = 0; i < list->size(); ++i) {
      if (!(*list)[i].is_string()) continue;
      const std::string place = FieldPlace(car, "defaultConfigurationPresets[" + std::to_string(i) + "]");
      // Membership goes by path as written. It is also passed to LoadPreset, so a listed preset
      // that failed to load is not reported again here.
      const bool isListed = std::find_if(listed.begin(), listed.end(), [&](const PresetInfo* q) { return q->path == (*list)[i].get<std::string>(); }) != listed.end();
      PresetInfo& p = LoadPreset((*list)[i].get<std::string>(), place, isListed);
      // Set before the test for a loaded preset, so an exterior colour that does not load still
      // counts and the panel after it draws no error of its own.
      if (p.groupId == PresetGroups::CAR_EXTERIOR_COLOR) exteriorBefore = true;
      if (!p.preset) continue;
      if (!isListed) {
        Error(tmpl_, place, Quoted(p.path) + " is not among configurationPresets; the car does not apply it");
        continue;
      }
      if (regionsKnown_) {
        // The default has to be available in each known region; the ones where it is not are
        // gathered into a single error.
        std::vector<std::string> missing;
        for (const auto& r : regions_)
          if (!p.preset->IsPartAvailableInRegion(r)) missing.push_back(r);
        if (!missing.empty())
          Error(tmpl_, place, "default " + Quoted(p.preset->partId) + " is not offered in region(s) " + QuotedList(missing) +
                                  " (availableRegions " + Quoted(p.preset->availableRegions) + ")");
      }
      if (p.panel && !exteriorBefore)
        Error(tmpl_, place, "panel preset " + Quoted(p.preset->partId) +
                                " comes before any exterior colour; it gets no materials when the car is created");
    }
  }

  // ---- the model ----

  void LoadModel(const TemplateComponent& c) {
    // Set even when the model then fails to load. NamesBelowCar measures paths from this
    // component's object, and ModelNodeOf tests for the node separately.
    modelComponent_ = &c;
    const std::string path = StringOf(Member(c.fields, "model"));
    if (path.empty()) return;
    std::string failure;
    auto asset = Load(path, failure);
    if (!asset) {
      Error(tmpl_, FieldPlace(c, "model"), "model " + Quoted(path) + " does not load: " + failure);
      return;
    }
    model_ = std::dynamic_pointer_cast<ModelAsset>(asset);
    if (!model_ || !model_->Root()) {
      Error(tmpl_, FieldPlace(c, "model"), "expected a glTF model, " + Quoted(path) + " holds a " + asset->KindName());
      model_.reset();
      return;
    }
    // Without a modelPath the template's objects are matched below the model's root. A modelPath
    // that leads to no node leaves this null, which turns off the node checks, so the wrong path
    // is reported once and not again for each object.
    modelNode_ = model_->Root();
    const std::string modelPath = StringOf(Member(c.fields, "modelPath"));
    if (!modelPath.empty()) {
      Transform* t = model_->Root()->transform()->Find(modelPath);
      modelNode_ = t ? t->gameObject() : nullptr;
      if (!modelNode_) Error(tmpl_, FieldPlace(c, "modelPath"), "model " + Quoted(path) + " has no node " + Quoted(modelPath));
    }
  }

  // The renderer's object must stand for a model node with a mesh, unless the template gives it one.
  void CheckModelNode(const TemplateComponent& renderer) {
    // A mesh named in the template makes the renderer independent of the model, so its object
    // needs no matching node.
    if (const json* mesh = Member(renderer.fields, "mesh"); mesh && !mesh->is_null()) return;
    const SceneObject* node = ModelNodeOf(renderer.object, "its renderer shows nothing");
    // Null can also mean that the object was looked up before or that there is no model, so
    // nothing is reported here.
    if (!node) return;
    auto* r = node->GetComponent<MeshRenderer>();
    if (!r || !r->mesh)
      Error(tmpl_, ObjectPlace(renderer.object), "model node " + Quoted(NodePath(renderer.object)) + " in " + model_->path +
                                                     " has no mesh; its renderer shows nothing");
  }

  // Names from the car's root (the CarModel's object) down to the object; empty when the object
  // is not below it.
  std::vector<std::string> NamesBelowCar(size_t object) const {
    std::vector<std::string> names;
    const TemplateObject* o = nullptr;
    for (const auto& [id, info] : objects_)
      if (info.index == object) o = &info;
    // Climbs from the object to the CarModel's object and collects names on the way, then turns
    // them round: for Door below Body below the car this gives Body, Door. The car's object itself
    // gives an empty list, as does an object whose parent id is unknown.
    while (o && o->index != modelComponent_->object) {
      if (names.size() > objects_.size()) return {};  // a parent cycle: the template's load refuses it
      names.push_back(o->name);
      if (!o->parent) return {};  // not below the model's object: nothing to bind
      auto up = objects_.find(*o->parent);
      o = up == objects_.end() ? nullptr : &up->second;
    }
    if (!o) return {};
    std::reverse(names.begin(), names.end());
    return names;
  }

  std::string NodePath(size_t object) const {
    std::string shown;
    for (const auto& name : NamesBelowCar(object)) shown += (shown.empty() ? "" : "/") + name;
    return shown;
  }

  // The model node CarModel binds the object to, or null (reported once per object, saying
  // what that leaves: `consequence`).
  const SceneObject* ModelNodeOf(size_t object, const std::string& consequence) {
    if (!modelNode_ || !modelComponent_) return nullptr;
    // The object is marked whatever the outcome, so a second call returns null even when the first
    // one found a node. Callers must not read null as a missing node.
    if (!checkedNodes_.insert(object).second) return nullptr;
    const std::vector<std::string> names = NamesBelowCar(object);
    if (names.empty()) return nullptr;
    const SceneObject* node = modelNode_;
    std::string shown;
    for (const auto& name : names) {
      const SceneObject* next = nullptr;
      // Takes the first child with the name at each level and does not go back to try a later one
      // of the same name.
      for (const auto& child : node->children())
        if (child->name == name) {
          next = child.get();
          break;
        }
      // Grows by one name per level, so the message names the shortest path that fails. For Body,
      // Door, Handle with no Door in the model, it says that Handle has no model node Body/Door.
      shown += (shown.empty() ? "" : "/") + name;
      if (!next) {
        Error(tmpl_, ObjectPlace(object), Quoted(names.back()) + " has no model node " + Quoted(shown) + " under " +
                                              Quoted(modelNode_->name) + " in " + model_->path + "; " + consequence);
        return nullptr;
      }
      node = next;
    }
    return node;
  }

  // ---- light maps ----

  void CheckLightmaps() {
    for (const auto& c : all_) {
      // Looks at each light-map controller of the template, and accepts the type by name in case
      // it is not registered.
      if (c.type != "LightmapController" && !TypeIs(c.type, TypeRegistry::Get().Find("LightmapController"))) continue;
      if (const json* door = Member(c.fields, "door"); !door || door->is_null())
        Warning(tmpl_, FieldPlace(c, "door"), "no door: recoloured renderers get this controller's textures without a blend weight to match");
      const json* groups = Member(c.fields, "lightmaps");
      if (!groups || !groups->is_array()) continue;
      for (size_t g = 0; g < groups->size(); ++g) {
        const json& group = (*groups)[g];
        const std::string at = "lightmaps[" + std::to_string(g) + "]";
        for (const char* field : {"lightmapOpen", "lightmapClosed", "rmOpen", "rmClosed"}) {
          const json* tex = Member(&group, field);
          // The two fields whose names start with lightmap must hold a texture. The other two may
          // be left empty, but are checked in the same way when they are given.
          const bool required = std::string(field).rfind("lightmap", 0) == 0;
          if (!tex || tex->is_null()) {
            if (required) Error(tmpl_, FieldPlace(c, at + "." + field), "no light-map texture; the lit renderers get none");
            continue;
          }
          if (!tex->is_string()) continue;
          CheckTexture(tex->get<std::string>(), tmpl_, FieldPlace(c, at + "." + field), "light-map texture");
        }
        const json* lit = Member(&group, "lightmappedObjects");
        if (!lit || !lit->is_array()) continue;
        for (size_t j = 0; j < lit->size(); ++j)
          CheckRenderer((*lit)[j], FieldPlace(c, at + ".lightmappedObjects[" + std::to_string(j) + "]"), "Lightmapped object is null!");
      }
    }
  }

  void CheckTexture(const std::string& path, const std::string& file, const std::string& place, const std::string& what) {
    // A path used in several places goes through here for each of them, so each place that refers
    // to a broken texture gets its own error, while Add drops exact repeats.
    std::string failure;
    auto asset = Load(path, failure);
    if (!asset) {
      Error(file, place, what + " " + Quoted(path) + " does not load: " + failure);
      return;
    }
    if (!dynamic_cast<Texture*>(asset.get()))
      Error(file, place, "expected a texture, " + Quoted(path) + " holds a " + asset->KindName());
  }

  // ---- materials ----

  // Materials the template's renderers name themselves (a radio screen, a glass).
  void CheckRendererMaterials() {
    // Goes by the field names and not by the component's type. Entries that are not strings are
    // passed over.
    for (const auto& c : all_) {
      for (const char* field : {"sharedMaterials", "materials"}) {
        const json* list = Member(c.fields, field);
        if (!list || !list->is_array()) continue;
        for (size_t i = 0; i < list->size(); ++i)
          if ((*list)[i].is_string())
            CheckMaterial((*list)[i].get<std::string>(), tmpl_, FieldPlace(c, std::string(field) + "[" + std::to_string(i) + "]"));
      }
    }
  }

  void CheckMaterial(const std::string& path, const std::string& referrer, const std::string& referrerPlace) {
    // Each material is checked once, for the first place that refers to it; later places get no
    // message of their own. The path is entered before the file is read, so one that can't be read
    // is counted as well.
    if (!materials_.insert(path).second) return;
    json raw;
    try {
      raw = JsonText::ParseFile(store_.paths().Resolve(path));
    } catch (const LoadError& e) {
      Error(referrer, referrerPlace, "material " + Quoted(path) + " does not load: " + ReadFailure(path, e));
      return;
    }
    const std::string type = StringOf(Member(&raw, "type"));
    const json* fields = Member(&raw, "fields");
    // The field checks know only this type. Anything else goes straight to the load below, where
    // the kind of the result is tested.
    if (type == "Material") {
      const std::string shaderName = StringOf(Member(fields, "shader"));
      const Shader* shader = Shader::Find(shaderName);
      if (!shader) {
        std::vector<std::string> names;
        for (const Shader* s : Shader::All()) names.push_back(s->name());
        Error(path, "shader", "expected one of the shaders " + QuotedList(names) + ", got " + Quoted(shaderName));
      }
      if (const json* values = Member(fields, "values"); values && values->is_array()) {
        for (size_t i = 0; i < values->size(); ++i) {
          const json& v = (*values)[i];
          const std::string at = "values[" + std::to_string(i) + "]";
          const std::string name = StringOf(Member(&v, "name"));
          // With an unknown shader there is nothing to compare property names with, so they are
          // skipped and only the shader is reported. The textures are checked either way.
          if (shader && !shader->HasProperty(name)) {
            std::vector<std::string> names;
            for (const auto& prop : shader->properties()) names.push_back(prop.name);
            Error(path, at + ".name", "shader " + shader->name() + " has no property " + Quoted(name) + " (it has " + QuotedList(names) + ")");
          }
          if (const json* tex = Member(&v, "texture"); tex && tex->is_string())
            CheckTexture(tex->get<std::string>(), path, at + ".texture", "texture");
        }
      }
    }
    // Whatever else the material's loader refuses (a wrong kind of file, a value of the wrong kind).
    std::string failure;
    // Comes after the field checks on purpose: the loader's messages about the same places are
    // then left out in favour of the ones above, which list the valid names.
    auto asset = Load(path, failure);
    if (!asset) {
      // When the loader gave a file and place, the error goes there unless that spot already has
      // one. Otherwise there is only the referring place to name.
      if (lastFailure_ && !Reported(lastFailure_->file, lastFailure_->place)) Add(*lastFailure_);
      else if (!lastFailure_) Error(referrer, referrerPlace, "material " + Quoted(path) + " does not load: " + failure);
    } else if (!dynamic_cast<Material*>(asset.get())) {
      Error(referrer, referrerPlace, "expected a material, " + Quoted(path) + " holds a " + asset->KindName());
    }
  }

  // ---- the template as a whole ----

  void LoadWholeTemplate() {
    // Does not go through Load, because the failure gets its own wording here. The added words
    // make its text differ from an earlier report of the same fault, so Add would not see a repeat
    // and Reported has to be asked.
    LogCapture capture;
    try {
      store_.LoadOrThrow(tmpl_);
    } catch (const LoadError& e) {
      PackageProblem p = ProblemOfLoadError(e);
      p.message = "the car template does not load: " + p.message;
      // A failure without a place is added in any case, as there is nothing to compare it by.
      if (p.place.empty() || !Reported(p.file, p.place)) Add(std::move(p));
    } catch (const std::exception& e) {
      Error(tmpl_, "", std::string("the car template does not load: ") + e.what());
    }
    AddCaptured(capture, tmpl_);
  }

  // Borrowed, not owned; the store must outlive the run.
  AssetStore& store_;
  std::vector<std::string> regions_;
  bool regionsGiven_ = false;
  bool regionsKnown_ = true;
  PackageReport report_;
  // The first set holds file, place and message, to drop exact repeats; the second holds file and
  // place only, for Reported.
  std::set<std::string> seen_, places_;
  std::optional<PackageProblem> lastFailure_;
  std::set<std::string> failed_;  // asset paths whose load failed

  std::string tmpl_;
  // Kept for the whole run because the indexed components point into it.
  json doc_;
  std::map<long long, TemplateObject> objects_;
  std::map<long long, TemplateComponent> components_;
  std::vector<TemplateComponent> all_;
  const TemplateComponent* modelComponent_ = nullptr;
  // Held so that modelNode_, a plain pointer into the model's object tree, stays valid.
  std::shared_ptr<ModelAsset> model_;
  const SceneObject* modelNode_ = nullptr;
  std::set<size_t> checkedNodes_;
  std::vector<Category> categories_;
  std::map<std::string, PresetInfo> presets_;
  std::set<std::string> materials_;
};

}  // namespace

PackageValidator::PackageValidator(AssetStore& store) : store_(store) {}

// Calling this at all, even with an empty list, keeps the region scene from being read.
void PackageValidator::SetRegions(std::vector<std::string> regions) {
  regions_ = std::move(regions);
  regionsGiven_ = true;
}

// A new Run for each call means that no findings or cached presets carry over from one target to
// the next; only the store is shared.
PackageReport PackageValidator::Validate(const std::string& target) { return Run(store_, regions_, regionsGiven_).Validate(target); }

std::vector<std::string> PackageValidator::RegionsOfScene(const json& scene) {
  // Ids of the scene's application controllers.
  std::set<long long> controllers;
  // The controllers are collected in a pass of their own, because an event entry may stand in the
  // file before the controller it targets.
  const TypeDesc* app = TypeRegistry::Get().Find("AppController");
  if (const json* objects = Member(&scene, "objects"); objects && objects->is_array())
    for (const auto& o : *objects)
      if (const json* comps = Member(&o, "components"); comps && comps->is_array())
        for (const auto& c : *comps) {
          const std::string type = StringOf(Member(&c, "type"));
          const json* id = Member(&c, "id");
          if ((type == "AppController" || TypeIs(type, app)) && id && id->is_number_integer()) controllers.insert(id->get<long long>());
        }
  std::vector<std::string> regions;
  // Event list entries anywhere in the file: { "target": ID, "operation": "SetRegion", "argument": "EU" }.
  auto walk = [&](auto&& self, const json& j) -> void {
    if (j.is_object()) {
      const json* target = Member(&j, "target");
      const json* argument = Member(&j, "argument");
      // Operation, target and argument must all fit. An entry of the same operation aimed at
      // another kind of component adds no region.
      if (StringOf(Member(&j, "operation")) == "SetRegion" && target && target->is_number_integer() &&
          controllers.count(target->get<long long>()) && argument && argument->is_string()) {
        const std::string r = argument->get<std::string>();
        // Keeps the order in which the walk meets the regions and drops repeats, so two buttons
        // for the same region give one entry.
        if (std::find(regions.begin(), regions.end(), r) == regions.end()) regions.push_back(r);
      }
      // Descends into matching entries as well, since events may be nested at any depth. The
      // lambda is handed to itself because it can't name itself while it is being defined.
      for (const auto& [key, value] : j.items()) self(self, value);
    } else if (j.is_array()) {
      for (const auto& value : j) self(self, value);
    }
  };
  walk(walk, scene);
  return regions;
}

}  // namespace showroom
