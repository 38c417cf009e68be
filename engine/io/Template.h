#pragma once

#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/SceneObject.h"

namespace showroom {

// A ".template.json" asset: one detached object hierarchy, never part of a scene. Instantiate
// copies it with Scene::Instantiate(*tmpl->Root()); references inside point into each copy.
class Template : public Asset {
 public:
  Template() = default;
  explicit Template(std::unique_ptr<SceneObject> root) : root_(std::move(root)) {}

  SceneObject* Root() const { return root_.get(); }
  void SetRoot(std::unique_ptr<SceneObject> root) { root_ = std::move(root); }
  std::string KindName() const override { return "Template"; }

 private:
  std::unique_ptr<SceneObject> root_;
};

}  // namespace showroom
