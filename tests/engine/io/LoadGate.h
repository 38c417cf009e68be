#pragma once

#include <condition_variable>
#include <mutex>
#include <string>

namespace showroom::test {

// Holds the asset store's worker before each stage of a load until the test lets it go, so every
// frame of a test sees a known state. Install `Pass` as the store's stage hook.
class LoadGate {
 public:
  void Pass(const std::string&, const std::string& stage) {
    std::unique_lock<std::mutex> lock(m_);
    waiting_ = stage;
    cv_.notify_all();
    cv_.wait(lock, [&] { return open_ > 0; });
    --open_;
    waiting_.clear();
  }
  // Lets one stage run.
  void Open() {
    std::lock_guard<std::mutex> lock(m_);
    ++open_;
    cv_.notify_all();
  }
  // Waits until the worker stands at the gate before `stage`.
  void WaitFor(const std::string& stage) {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return waiting_ == stage; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::string waiting_;
  int open_ = 0;
};

}  // namespace showroom::test
