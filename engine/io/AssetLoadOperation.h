#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/AsyncOperation.h"

namespace showroom {

// An asynchronous asset load: the file is read and parsed on the store's worker thread, the
// asset is made on the main thread by the store's frame hook. Progress grows from 0 to 1; done
// is set on the main thread, with either a result or an error.
class AssetLoadOperation : public AsyncOperation {
 public:
  explicit AssetLoadOperation(std::string path) : path_(std::move(path)) {}

  bool IsDone() const override { return done_.load(); }
  float Progress() const override { return progress_.load(); }
  const std::string& path() const { return path_; }
  // Null until done, and when the load failed.
  std::shared_ptr<Asset> Result() const { return IsDone() ? result_ : nullptr; }
  template <typename T> std::shared_ptr<T> ResultAs() const { return std::dynamic_pointer_cast<T>(Result()); }
  // "" unless the load failed.
  std::string Error() const { return IsDone() ? error_ : std::string(); }

 private:
  friend class AssetStore;
  void Advance(float p) {
    // Never moves backwards, whatever thread reports.
    float cur = progress_.load();
    while (p > cur && !progress_.compare_exchange_weak(cur, p)) {
    }
  }
  void Finish(std::shared_ptr<Asset> result, std::string error) {
    result_ = std::move(result);
    error_ = std::move(error);
    Advance(1.f);
    done_.store(true);
  }

  std::string path_;
  std::atomic<float> progress_{0.f};
  std::atomic<bool> done_{false};
  std::shared_ptr<Asset> result_;
  std::string error_;
};

}  // namespace showroom
