/*
 * Gives each physics test its own frame loop and scene, static state put back to known values, and
 * short builders for box and sphere colliders. Tests add objects through the builders, tick the
 * loop or sync explicitly, then query Physics.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Screen.h"

namespace showroom::test {

// A frame loop with the physics types registered, default layers and settings.
class PhysicsTest : public ::testing::Test {
 protected:
  // Layers, physics settings, screen size and time are static, so whatever an earlier test left in
  // them is overwritten here.
  PhysicsTest() {
    RegisterPhysicsTypes();
    Layers::ResetToDefaults();
    Physics::ResetSettings();
    Screen::SetSize(1280, 720);
    Time::Reset();
  }
  ~PhysicsTest() override { Physics::ResetSettings(); }

 public:  // the table cases build their scenes through these
  Scene& scene() { return loop.scene(); }

  BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.f), int layer = 0) {
    SceneObject* o = scene().CreateObject(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(position);
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    return b;
  }
  SphereCollider* Sphere(const std::string& name, glm::vec3 position, float radius = 0.5f, int layer = 0) {
    SceneObject* o = scene().CreateObject(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(position);
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = radius;
    return s;
  }

  // Declared before the loop, so it is still there while the loop is destroyed.
  LogCapture log;
  FrameLoop loop;
};

// The direction must not be zero, since normalizing it would give NaN.
inline Ray RayFrom(glm::vec3 origin, glm::vec3 direction) { return Ray{origin, glm::normalize(direction)}; }

}  // namespace showroom::test
