#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace showroom {

// Shared between an object and every handle to it; flips once when the object dies.
struct Liveness {
  bool alive = true;
};

// Base of everything with an identity: scene objects, components and assets.
class Object {
 public:
  Object();
  explicit Object(std::string name);
  // A copy is a new object: same name, fresh identity.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  std::string name;

  uint64_t InstanceId() const { return id_; }
  bool IsAlive() const { return liveness_->alive; }
  const std::shared_ptr<Liveness>& LivenessToken() const { return liveness_; }
  virtual std::string ToString() const;

 protected:
  // Marks the object dead for every handle; called before it is freed.
  void MarkDead() { liveness_->alive = false; }
  friend class Scene;
  friend class SceneObject;

 private:
  uint64_t id_;
  std::shared_ptr<Liveness> liveness_;
};

}  // namespace showroom
