/*
 * Frees unreferenced assets first, then runs a process-wide list of hooks, and trims the heap
 * last, when their memory is free as well.
 */
#include "engine/io/AppServices.h"

#include <malloc.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/io/AssetStore.h"

namespace showroom {

namespace {
struct Hook {
  int id;
  AppServices::ReleaseHook fn;
};
std::vector<Hook> g_hooks;
int g_nextHook = 1;
}  // namespace

std::size_t AppServices::ReleaseUnusedAssetsAndCollect() {
  const std::size_t released = AssetStore::Get().UnloadUnusedAssets();
  // Because this is a copy, a hook removed during the pass still runs once more.
  auto hooks = g_hooks;  // a hook may remove itself
  for (auto& h : hooks) h.fn();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  Log::Info("Released " + std::to_string(released) + " unused assets");
  return released;
}

// Ids count up from 1.
int AppServices::AddReleaseHook(ReleaseHook hook) {
  g_hooks.push_back({g_nextHook, std::move(hook)});
  return g_nextHook++;
}

void AppServices::RemoveReleaseHook(int id) {
  for (auto it = g_hooks.begin(); it != g_hooks.end(); ++it)
    if (it->id == id) {
      g_hooks.erase(it);
      return;
    }
}

}  // namespace showroom
