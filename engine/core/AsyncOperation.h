#pragma once

namespace showroom {

// Something that finishes later (an asset load); routines can wait for it.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const = 0;
  // 0..1
  virtual float Progress() const = 0;
};

}  // namespace showroom
