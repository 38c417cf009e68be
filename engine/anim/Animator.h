#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace showroom {

class FrameLoop;

// Plays an animation controller on its object and the objects below it (docs/animation.md).
// Parameters and layer weights are set by name or index; names the controller lacks log a
// warning and change nothing. Evaluated at the animation point of every frame while enabled.
class Animator : public Component {
 public:
  Ref<AnimatorController> controller;
  float speed = 1.f;

  Animator() = default;
  // Settings only: a copy starts from the controller's defaults.
  Animator(const Animator& o) : Component(o), controller(o.controller), speed(o.speed) {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name);
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name);

  int layerCount();
  // -1 with a warning when the controller has no such layer.
  int GetLayerIndex(const std::string& layerName);
  std::string GetLayerName(int layerIndex);
  void SetLayerWeight(int layerIndex, float weight);
  float GetLayerWeight(int layerIndex);

  bool IsInState(int layerIndex, const std::string& stateName);
  bool IsInTransition(int layerIndex);
  // Seconds into the current state of a layer (scaled by the state's speed); 0 when unknown.
  float StateTime(int layerIndex);

  // One evaluation: advances by dt seconds, takes transitions, writes the pose.
  void Evaluate(float dt);
  // Evaluates every enabled animator of the loop's scene in creation order (the frame hook).
  static void EvaluateAll(FrameLoop& loop, float dt);
  // Puts the animation step on a frame loop unless it is there already.
  static void InstallOn(FrameLoop* loop);

 private:
  struct Playing {
    int state = -1;
    float time = 0.f;      // seconds into the state, after speeds
    float previous = 0.f;  // the time before this frame's advance
  };
  struct LayerState {
    float weight = 1.f;
    Playing current;
    Playing next;          // the destination of a cross-fade, state -1 when none
    float fadeTime = 0.f;  // seconds into the cross-fade
    float fadeDuration = 0.f;
    // The clip of a state that stopped playing this frame: what only it animated goes back to
    // the value below once more, then is left alone.
    int flushClip = -1;
  };
  // One animated value: a transform property or a component field.
  struct Channel {
    enum class Kind { Position, Rotation, Scale, Field } kind = Kind::Position;
    Ref<Transform> transform;
    Ref<Component> component;
    const FieldDesc* field = nullptr;
    int element = -1;
    int components = 0;
    float rest[4] = {0, 0, 0, 0};
  };
  struct Binding {
    const AnimatorController::Curve* curve;
    int channel;
  };

  // Parameter values and layer states from the controller, made on first use.
  bool EnsureState(const char* forWhat);
  // Resolves the clips' curves against the objects below this one.
  void Bind();
  int ParameterFor(const std::string& name, AnimatorController::ParameterType wanted, bool flagsInterchange);
  bool ValidLayer(int layerIndex, const char* what);
  bool ConditionsHold(const AnimatorController::Transition& t) const;
  void ReadRest(Channel& c);
  void Write(const Channel& c, const float* v);
  std::string Who() const;

  // The controller the state below was made from (a handle: a new one at the same address is new).
  Ref<AnimatorController> stateFor_;
  std::vector<float> values_;                     // by parameter
  std::vector<LayerState> layers_;
  bool bound_ = false;
  std::vector<Channel> channels_;
  std::vector<std::vector<Binding>> bindings_;  // by clip
  std::vector<float> running_, bufA_, bufB_;
  std::vector<uint8_t> markA_, markB_, touched_;
  std::vector<int> touchedList_, layerChannels_;
  uint64_t order_ = 0;
};

}  // namespace showroom
