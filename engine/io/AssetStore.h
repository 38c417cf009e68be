#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/io/AssetLoadOperation.h"
#include "engine/io/AssetPath.h"

namespace showroom {

class FrameLoop;
class AssetStore;

// What a loader gets: the asset path as written, the confined file, and its bytes.
struct AssetSource {
  std::string path;
  std::filesystem::path file;
  std::string bytes;
};

// Turns one kind of file into an asset, in two steps so asynchronous loads keep the engine on
// the main thread: `parse` runs on the worker (pure: no scene, no store, no registry changes) and
// `create` on the main thread. Both throw LoadError for a bad file.
struct AssetLoader {
  std::function<std::shared_ptr<void>(const AssetSource&)> parse;
  std::function<std::shared_ptr<Asset>(const AssetSource&, std::shared_ptr<void> parsed, AssetStore&)> create;
};

// Assets by path relative to the asset root (data/ by default). Loads are cached by path until
// UnloadUnusedAssets releases what nothing references. Paths that leave the root are refused
// before any file is opened. Main thread only, except the worker it owns.
class AssetStore {
 public:
  // The store the engine uses (root data/ unless changed with SetRoot).
  static AssetStore& Get();

  AssetStore();
  explicit AssetStore(std::filesystem::path root);
  ~AssetStore();
  AssetStore(const AssetStore&) = delete;

  const AssetPath& paths() const { return paths_; }
  // Another root; the cache is dropped.
  void SetRoot(std::filesystem::path root);

  // A loader for files ending in `extension` (".glb", ".template.json"); the longest matching
  // extension wins. Replaces an earlier loader for the same extension.
  void RegisterLoader(std::string extension, AssetLoader loader);
  bool HasLoader(std::string_view path) const;

  // Loads (or returns the cached) asset; null with `error` set (file, place, expectation).
  std::shared_ptr<Asset> LoadAsset(std::string_view path, std::string& error);
  template <typename T> std::shared_ptr<T> Load(std::string_view path, std::string& error) {
    std::shared_ptr<Asset> a = LoadAsset(path, error);
    if (!a) return nullptr;
    auto t = std::dynamic_pointer_cast<T>(a);
    if (!t) error = std::string(path) + ": expected a different kind of asset, the file holds a " + a->KindName();
    return t;
  }
  // As LoadAsset, throwing LoadError (loaders use this for the assets a file refers to).
  std::shared_ptr<Asset> LoadOrThrow(std::string_view path);

  // Starts a load on the worker; the result is made on the main thread from a frame hook of the
  // current frame loop (or by FinishPending). A cached asset, or a refused path, gives an
  // operation that is already done.
  std::shared_ptr<AssetLoadOperation> LoadAsync(std::string_view path);
  // Makes the assets whose files the worker has parsed; the frame hook calls this each frame.
  void FinishPending();
  size_t PendingCount() const;

  // The cached asset at `path`, or null.
  std::shared_ptr<Asset> Find(std::string_view path) const;
  size_t CachedCount() const { return cache_.size(); }
  // Adds an asset made elsewhere under `path` (tests, generated assets).
  void Add(std::string path, std::shared_ptr<Asset> asset);

  // Mark and sweep: an asset stays while it is reachable through the registered fields of the
  // active scene's components, or from assets reachable so (templates' objects, data assets'
  // fields), or while someone outside the store still holds it; everything else is released.
  // Returns how many were released.
  size_t UnloadUnusedAssets();

  // Test seam: called on the worker before each stage of a job ("read", "parse").
  using WorkerGate = std::function<void(const std::string& path, const std::string& stage)>;
  void SetWorkerGate(WorkerGate gate);

 private:
  struct Job {
    std::shared_ptr<AssetLoadOperation> op;
    AssetSource source;
    const AssetLoader* loader = nullptr;
    std::shared_ptr<void> parsed;
    std::string error;
  };
  struct Shared;  // worker state; outlives the store while the frame hook may still run

  const AssetLoader* LoaderFor(std::string_view path) const;
  void EnsureHook();
  void EnsureWorker();
  void WorkerMain();
  void RegisterBuiltInLoaders();

  AssetPath paths_;
  std::map<std::string, AssetLoader, std::less<>> loaders_;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache_;
  std::map<std::string, std::shared_ptr<AssetLoadOperation>, std::less<>> inFlight_;
  std::set<std::string, std::less<>> loading_;  // synchronous loads under way (cycles)

  std::shared_ptr<Shared> shared_;
  std::thread worker_;
  FrameLoop* hookedLoop_ = nullptr;
  int hookId_ = 0;
};

}  // namespace showroom
