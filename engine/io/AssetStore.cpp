/*
 * Loads assets by relative path and caches them. Every load goes through the same steps: check the
 * path, pick a loader by extension, read, parse, create, store. LoadOrThrow does them all at once;
 * LoadAsync queues a job whose reading and parsing happen on one worker thread, while
 * FinishPending creates the asset on the main thread, driven by a frame hook or by the host. The
 * two threads meet only in the Shared block and in the job passed through it. UnloadUnusedAssets
 * drops cached assets that nothing reaches.
 */
#include "engine/io/AssetStore.h"

#include <fstream>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/DataAssetFile.h"
#include "engine/io/JsonText.h"
#include "engine/io/LoadError.h"
#include "engine/io/RegisterIoTypes.h"
#include "engine/io/SceneFile.h"
#include "engine/io/Template.h"

namespace showroom {

// The mutex guards the two job lists, `stop`, `gate` and `priority`. Jobs move from `queue` to
// `parsed` and are touched by one side at a time.
struct AssetStore::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<Job>> queue;
  std::vector<std::shared_ptr<Job>> parsed;
  bool stop = false;
  WorkerGate gate;
  AssetStore* owner = nullptr;  // main thread only; cleared when the store goes
  std::shared_ptr<int> hookToken;  // alive while our hook sits in a frame loop
  ThreadPriority priority = ThreadPriority::BelowNormal;  // copied from Application on the main thread
};

namespace {

// Also the step between progress reports: a 1 MiB file reports 0.25, 0.5, 0.75 and 1.
constexpr std::size_t READ_CHUNK = 256 * 1024;
// Share of the progress bar: reading, parsing, then making the asset on the main thread.
constexpr float READ_SHARE = 0.5f;
constexpr float PARSED = 0.9f;

// The size limit is checked before the buffer is allocated. Errors carry only the file name, so
// callers catch them and throw again with the asset path. `progress` may be empty.
std::string ReadBytes(const std::filesystem::path& file, const std::function<void(float)>& progress) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) throw LoadError(file.filename().string(), "cannot be read: " + ec.message());
  if (size > JsonText::MAX_FILE_BYTES) throw LoadError(file.filename().string(), "is larger than the limit for data files");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(file.filename().string(), "cannot be opened");
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t n = std::min(READ_CHUNK, bytes.size() - done);
    in.read(bytes.data() + done, static_cast<std::streamsize>(n));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    done += got;
    if (got < n) break;
    if (progress) progress(float(done) / float(bytes.size()));
  }
  // A file cut short while it was read would otherwise load as its first part.
  if (done != bytes.size())
    throw LoadError(file.filename().string(), "could not be read whole (" + std::to_string(done) + " of " +
                                                  std::to_string(bytes.size()) + " bytes)");
  return bytes;
}

// Background loads yield to the frame loop as Application::backgroundLoadingPriority asks: a nicer
// worker thread for Low and BelowNormal. Raising above the process's own priority is not ours to do.
void ApplyWorkerPriority(ThreadPriority p) {
#if defined(__linux__)
  const int nice = p == ThreadPriority::Low ? 10 : p == ThreadPriority::BelowNormal ? 5 : 0;
  // Linux keeps nice values per thread, so passing the thread id affects this worker and not the
  // frame loop.
  setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), nice);
#else
  (void)p;
#endif
}

// The shown name of an asset: its file name without the kind's extension.
std::string AssetName(const std::string& path) { return SceneFile::NameFromPath(path); }

}  // namespace

AssetStore& AssetStore::Get() {
  static AssetStore store;
  return store;
}

AssetStore::AssetStore() : AssetStore(AssetPath::DefaultRoot()) {}

AssetStore::AssetStore(std::filesystem::path root) : paths_(std::move(root)), shared_(std::make_shared<Shared>()) {
  shared_->owner = this;
  RegisterIoTypes();
  RegisterBuiltInLoaders();
}

// `stop` is set under the lock so that the worker cannot miss it between testing its condition and
// going to sleep. The join must come before the members go, since destroying a running std::thread
// ends the process.
AssetStore::~AssetStore() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->stop = true;
    shared_->owner = nullptr;
  }
  shared_->wake.notify_all();
  if (worker_.joinable()) worker_.join();
  // The frame hook, if its loop still runs, finds no owner and does nothing.
}

void AssetStore::SetRoot(std::filesystem::path root) {
  paths_ = AssetPath(std::move(root));
  // Keys are relative paths, so old entries would answer for files under the new root. Assets held
  // elsewhere stay alive.
  cache_.clear();
}

void AssetStore::RegisterBuiltInLoaders() {
  // For asynchronous loads this runs on the worker, so it uses nothing but the source. The result
  // travels as void and `create` casts it back to JSON.
  auto parseJson = [](const AssetSource& s) -> std::shared_ptr<void> {
    return std::make_shared<nlohmann::json>(JsonText::Parse(s.bytes, s.path));
  };
  RegisterLoader(std::string(SceneFile::TEMPLATE_EXTENSION),
                 {parseJson, [](const AssetSource& s, std::shared_ptr<void> parsed, AssetStore& store) -> std::shared_ptr<Asset> {
                    auto roots = SceneFile::Build(*static_cast<nlohmann::json*>(parsed.get()), s.path, &store);
                    if (roots.size() != 1)
                      throw LoadError(s.path, "/objects", "expected exactly one root object in a template, got " +
                                                              std::to_string(roots.size()));
                    return std::make_shared<Template>(std::move(roots.front()));
                  }});
  RegisterLoader(std::string(DataAssetFile::EXTENSION),
                 {parseJson, [](const AssetSource& s, std::shared_ptr<void> parsed, AssetStore& store) {
                    auto asset = DataAssetFile::Build(*static_cast<nlohmann::json*>(parsed.get()), s.path, &store);
                    // A data asset is named after its file (a type's default name would say nothing).
                    if (asset) asset->name = AssetName(s.path);
                    return asset;
                  }});
}

// Registering an extension again replaces its loader.
void AssetStore::RegisterLoader(std::string extension, AssetLoader loader) { loaders_[std::move(extension)] = std::move(loader); }

// The longest matching extension wins: with ".b" and ".a.b" registered, "x.a.b" gets the loader of
// ".a.b". A path that is nothing but the extension does not match.
const AssetLoader* AssetStore::LoaderFor(std::string_view path) const {
  const AssetLoader* best = nullptr;
  std::size_t bestLength = 0;
  for (auto& [ext, loader] : loaders_)
    if (ext.size() > bestLength && path.size() > ext.size() && path.ends_with(ext)) {
      best = &loader;
      bestLength = ext.size();
    }
  return best;
}

bool AssetStore::HasLoader(std::string_view path) const { return LoaderFor(path) != nullptr; }

std::shared_ptr<Asset> AssetStore::Find(std::string_view path) const {
  auto it = cache_.find(path);
  return it == cache_.end() ? nullptr : it->second;
}

void AssetStore::Add(std::string path, std::shared_ptr<Asset> asset) {
  if (!asset) return;
  // Copied here because the next line moves the string into the key.
  asset->path = path;
  cache_[std::move(path)] = std::move(asset);
}

// The cache is asked before the path is checked, so an asset put in by Add needs no file. An asset
// is stored only after `create` succeeds, so a failed load leaves no entry and can be tried again.
std::shared_ptr<Asset> AssetStore::LoadOrThrow(std::string_view path) {
  if (auto cached = Find(path)) return cached;
  const std::string shown(path);
  std::string error;
  // Refused paths are never opened, not even looked at.
  auto file = paths_.TryResolve(path, error);
  if (!file) throw LoadError(shown, error);
  const AssetLoader* loader = LoaderFor(path);
  if (!loader) throw LoadError(shown, "expected a file kind the asset store can load (no loader for this extension)");
  // `create` receives the store and may load further assets through it. If A needs B and B needs
  // A, the second request for A stops here instead of recursing without end.
  if (loading_.count(path)) throw LoadError(shown, "expected no circular reference: the asset refers to itself while loading");
  loading_.insert(shown);
  // Takes the path out of the set on every exit, including a throw; otherwise a later load would
  // be mistaken for a circular one.
  struct Done {
    std::set<std::string, std::less<>>& set;
    std::string key;
    ~Done() { set.erase(key); }
  } done{loading_, shown};
  AssetSource source{shown, *file, {}};
  try {
    source.bytes = ReadBytes(*file, nullptr);
  } catch (const LoadError& e) {
    throw LoadError(shown, e.message());
  }
  std::shared_ptr<Asset> asset = loader->create(source, loader->parse(source), *this);
  if (!asset) throw LoadError(shown, "the loader made nothing of this file");
  asset->path = shown;
  // A name given by the loader is kept; an empty one or "Object" counts as unnamed.
  if (asset->name.empty() || asset->name == "Object") asset->name = AssetName(shown);
  cache_[shown] = asset;
  return asset;
}

// `error` is not cleared on success, so test the returned pointer.
std::shared_ptr<Asset> AssetStore::LoadAsset(std::string_view path, std::string& error) {
  try {
    return LoadOrThrow(path);
  } catch (const LoadError& e) {
    error = e.what();
  } catch (const std::exception& e) {
    error = std::string(path) + ": " + e.what();
  }
  return nullptr;
}

// ---- asynchronous ----

void AssetStore::SetWorkerGate(WorkerGate gate) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->gate = std::move(gate);
}

// Counts loads until FinishPending takes them, including those already parsed.
size_t AssetStore::PendingCount() const { return inFlight_.size(); }

// Always returns an operation. Cached assets and refused paths come back already done, and a path
// still in flight returns the same operation, so the file is not read twice.
std::shared_ptr<AssetLoadOperation> AssetStore::LoadAsync(std::string_view path) {
  const std::string shown(path);
  if (auto it = inFlight_.find(path); it != inFlight_.end()) return it->second;
  auto op = std::make_shared<AssetLoadOperation>(shown);
  if (auto cached = Find(path)) {
    op->Finish(cached, "");
    return op;
  }
  std::string error;
  auto file = paths_.TryResolve(path, error);
  const AssetLoader* loader = file ? LoaderFor(path) : nullptr;
  if (file && !loader) error = shown + ": expected a file kind the asset store can load (no loader for this extension)";
  else if (!file) error = LoadError(shown, error).what();
  if (!error.empty()) {
    Log::Error(error);
    op->Finish(nullptr, error);
    return op;
  }
  // Filled completely before it is queued; from then on it belongs to the worker until it appears
  // in `parsed`.
  auto job = std::make_shared<Job>();
  job->op = op;
  job->source = {shown, *file, {}};
  job->loader = loader;
  inFlight_[shown] = op;
  EnsureWorker();
  EnsureHook();
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->priority = Application::backgroundLoadingPriority;
    shared_->queue.push_back(job);
  }
  shared_->wake.notify_one();
  return op;
}

void AssetStore::EnsureWorker() {
  // Started by the first load that needs it, then reused.
  if (!worker_.joinable()) worker_ = std::thread([this] { WorkerMain(); });
}

void AssetStore::EnsureHook() {
  FrameLoop* loop = FrameLoop::Current();
  if (!loop) return;  // the host calls FinishPending itself
  // A count above 1 means the hook still holds its copy of the token. The pointer alone would not
  // do, as a new loop can have the address of an old one.
  if (loop == hookedLoop_ && shared_->hookToken && shared_->hookToken.use_count() > 1) return;
  shared_->hookToken = std::make_shared<int>(0);
  // Weak, so a hook that outlives the store does not keep the block alive.
  std::weak_ptr<Shared> weak = shared_;
  // The token lives in the hook: when the loop goes, so does the hook, and we hook again.
  hookId_ = loop->AddHook(FramePhase::Input, [weak, token = shared_->hookToken] {
    if (auto s = weak.lock())
      if (s->owner) s->owner->FinishPending();
  });
  hookedLoop_ = loop;
}

// Takes one job at a time and holds the lock only to fetch and to hand back, so queueing never
// waits for a file. Failures are stored in the job, since an exception leaving the thread would
// end the process.
void AssetStore::WorkerMain() {
  std::shared_ptr<Shared> s = shared_;
  for (;;) {
    std::shared_ptr<Job> job;
    WorkerGate gate;
    ThreadPriority priority;
    {
      std::unique_lock<std::mutex> lock(s->mutex);
      s->wake.wait(lock, [&] { return s->stop || !s->queue.empty(); });
      // Tested before the queue is used, so jobs still waiting at shutdown are not started.
      if (s->stop) return;
      job = s->queue.front();
      s->queue.pop_front();
      gate = s->gate;
      priority = s->priority;
    }
    ApplyWorkerPriority(priority);
    try {
      // Called outside the lock, so a gate that blocks holds up this thread but not LoadAsync.
      if (gate) gate(job->source.path, "read");
      try {
        // Scales reading to the first half of the bar: a file half read shows 0.25.
        job->source.bytes = ReadBytes(job->source.file, [&](float f) { job->op->Advance(f * READ_SHARE); });
      } catch (const LoadError& e) {
        throw LoadError(job->source.path, e.message());
      }
      job->op->Advance(READ_SHARE);
      if (gate) gate(job->source.path, "parse");
      job->parsed = job->loader->parse(job->source);
      job->op->Advance(PARSED);
    } catch (const std::exception& e) {
      // LoadError already names the file and place.
      job->error = dynamic_cast<const LoadError*>(&e) ? std::string(e.what()) : job->source.path + ": " + e.what();
    }
    std::lock_guard<std::mutex> lock(s->mutex);
    s->parsed.push_back(job);
  }
}

// Runs on the main thread and completes each job the worker has handed back, successful or not.
void AssetStore::FinishPending() {
  std::vector<std::shared_ptr<Job>> ready;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    // Swapped out so that the lock is free during `create`, which may call LoadAsync and take the
    // same mutex.
    ready.swap(shared_->parsed);
  }
  for (auto& job : ready) {
    // Removed before the operation finishes, so a new request after a failure starts a fresh load.
    inFlight_.erase(job->source.path);
    if (!job->error.empty()) {
      Log::Error(job->error);
      job->op->Finish(nullptr, job->error);
      continue;
    }
    std::shared_ptr<Asset> asset = Find(job->source.path);  // loaded synchronously meanwhile
    std::string error;
    if (!asset) {
      try {
        asset = job->loader->create(job->source, job->parsed, *this);
        if (!asset) throw LoadError(job->source.path, "the loader made nothing of this file");
        asset->path = job->source.path;
        if (asset->name.empty() || asset->name == "Object") asset->name = AssetName(job->source.path);
        cache_[job->source.path] = asset;
      } catch (const LoadError& e) {
        error = e.what();
      } catch (const std::exception& e) {
        error = job->source.path + ": " + e.what();
      }
    }
    if (!error.empty()) Log::Error(error);
    job->op->Finish(error.empty() ? asset : nullptr, error);
  }
}

// ---- release ----

size_t AssetStore::UnloadUnusedAssets() {
  // Mark and sweep: starts from what the scene and outside holders use, follows references through
  // `work`, then erases the rest. An asset is queued only when first marked, so reference cycles
  // end.
  std::unordered_set<const Object*> marked;
  std::vector<Object*> work;
  auto markRef = [&](RefBase& r, const FieldType&) {
    if (Object* o = r.GetObject())
      if (dynamic_cast<Asset*>(o) && marked.insert(o).second) work.push_back(o);
  };
  auto markObject = [&](SceneObject& so) {
    for (auto& c : so.components()) VisitReferences(*c, markRef);
  };
  std::function<void(SceneObject&)> markTree = [&](SceneObject& so) {
    markObject(so);
    for (auto& child : so.children()) markTree(*child);
  };
  if (Scene* scene = Scene::Active()) scene->ForEachObject(true, markObject);
  // Held outside the store (a routine's local, another module's cache): not ours to drop.
  for (auto& [path, asset] : cache_)
    if (asset.use_count() > 1 && marked.insert(asset.get()).second) work.push_back(asset.get());
  while (!work.empty()) {
    Object* o = work.back();
    work.pop_back();
    // A template's objects are reached from its root, so their components are walked as a tree;
    // references held by the asset itself follow below.
    if (auto* t = dynamic_cast<Template*>(o); t && t->Root()) markTree(*t->Root());
    VisitReferences(*o, markRef);
  }
  size_t released = 0;
  // erase returns the next entry, so the iterator advances by itself only when the asset is kept.
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (!marked.count(it->second.get())) {
      it = cache_.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  return released;
}

}  // namespace showroom
