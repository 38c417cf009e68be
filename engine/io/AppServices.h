#pragma once

#include <cstddef>
#include <functional>

namespace showroom {

// Application-level services on request: release the assets nothing references any more, then
// give freed memory back (layers add hooks for their own caches, e.g. GPU copies of textures).
class AppServices {
 public:
  using ReleaseHook = std::function<void()>;

  // Runs AssetStore::Get().UnloadUnusedAssets(), then the hooks in order, then returns freed heap
  // to the system. Returns the number of assets released.
  static std::size_t ReleaseUnusedAssetsAndCollect();
  static int AddReleaseHook(ReleaseHook hook);
  static void RemoveReleaseHook(int id);
};

}  // namespace showroom
