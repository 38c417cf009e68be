#pragma once
#include <string>

#include "engine/core/Component.h"

namespace showroom {

// Shows the frame rate as a label in the GUI pass: the mean of the per-frame rates over about
// m_updateFrequency seconds (not frames divided by time).
class FPSCounterQel : public Component {
 public:
  static constexpr const char* UI_FONT_SIZE = "<size=30>";
  static constexpr int UI_FPS_LABEL_SIZE_X = 200;
  static constexpr int UI_FPS_LABEL_SIZE_Y = 200;

  int m_FPSLabelOffsetX = 15;
  int m_FPSLabelOffsetY = 250;
  float m_updateFrequency = 1.f;
  std::string m_fpsText;
  int m_currentFPS = 0;
  int m_framesSinceUpdate = 0;
  float m_accumulation = 0.f;
  float m_currentTime = 0.f;

  void Start() override;
  void Update() override;
  void OnGUI() override;

  // The rich text the label draws.
  std::string LabelText() const { return std::string(UI_FONT_SIZE) + m_fpsText + "</size>"; }
};

}  // namespace showroom
