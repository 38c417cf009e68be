/*
 * Shared ground for the core tests: a frame loop with its scene, a log capture and a component
 * that journals its lifecycle calls. A test builds objects through scene or MakeRecorder, advances
 * with Step and compares what Drain returns with the expected order of moments. The journal is one
 * list for the whole process, so it is cleared around each test.
 */
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace showroom::test {

// Records lifecycle moments as "name:Moment" in one shared journal.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Updates are always counted but reach the journal only with logUpdates set, so that stepping many
// frames does not bury the other moments.
class Recorder : public Component {
 public:
  std::string tagName = "r";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    if (logUpdates) Note("Update");
  }
  void LateUpdate() override {
    ++lateUpdates;
    if (logUpdates) Note("LateUpdate");
  }
  void OnGUI() override { ++guis; }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() { Note("Ping"); }
  void Say(std::string s) { Note("Say " + s); }
  void Note(const std::string& m) { Journal().push_back(tagName + ":" + m); }
  int updates = 0, lateUpdates = 0, guis = 0;
  bool logUpdates = false;
};

inline void RegisterTestTypes() {
  RegisterCoreTypes();
  // The registry outlives a single test, so later tests find the type already there and leave it
  // alone.
  if (TypeRegistry::Get().Find<Recorder>()) return;
  Register<Recorder>("Recorder").Base<Component>().Field("tagName", &Recorder::tagName).Method("Ping", &Recorder::Ping).Method("Say", &Recorder::Say);
}

class CoreTest : public ::testing::Test {
 protected:
  CoreTest() {
    Time::Reset();
    Application::Reset();
    Journal().clear();
    RegisterTestTypes();
  }
  ~CoreTest() override { Journal().clear(); }

  Scene& scene() { return loop.scene(); }
  Recorder* MakeRecorder(const std::string& objName, const std::string& tag, Transform* parent = nullptr) {
    SceneObject* o = scene().CreateObject(objName, parent);
    auto* r = o->AddComponent<Recorder>();
    // The tag is set after AddComponent, so whatever the component journals while being added
    // appears under the default "r". Tests that compare journals drain first.
    r->tagName = tag;
    return r;
  }
  void Step(int frames, float dt = 0.1f) { loop.Step(frames, dt); }
  std::vector<std::string> Drain() {
    auto j = Journal();
    Journal().clear();
    return j;
  }

  // Declared before the loop and therefore destroyed after it, so the capture still exists while
  // the scene is torn down.
  LogCapture log;
  FrameLoop loop;
};

}  // namespace showroom::test
