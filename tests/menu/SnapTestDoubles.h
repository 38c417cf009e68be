#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "menu/IFadeHandler.h"
#include "menu/IFadeble.h"

namespace showroom::testing {

// A fade strategy that records what a snapping list asks of it.
class RecordingFadeHandler : public IFadeHandler {
 public:
  struct Log {
    int hides = 0, resets = 0;
    std::vector<float> moves;  // posX of each OnMove
    float lastStep = 0.f;
  };
  RecordingFadeHandler(Log& log, int direction, int middle = 0) : log_(log), direction_(direction), middle_(middle) {}
  int SlideOffsetHelper() const override { return direction_; }
  int IndexOfElementInTheMiddle() override { return middle_; }
  void ResetFades() override { ++log_.resets; }
  void OnMove(float posX, float step) override {
    log_.moves.push_back(posX);
    log_.lastStep = step;
  }
  void HideObjectsOutOfRange() override { ++log_.hides; }

 private:
  Log& log_;
  int direction_, middle_;
};

// A list element that only remembers how visible it was made.
class FadeProbe : public Component, public IFadeble {
 public:
  Transform* TransformObject() const override { return transform(); }
  float AlphaValue() const override { return alpha; }
  void Fade(float degree) override {
    alpha = degree;
    ++fades;
  }
  float alpha = 0.f;
  int fades = 0;
};

}  // namespace showroom::testing
