#include "FPSCounterQel.h"

#include "engine/core/Time.h"
#include "engine/ui/Gui.h"

namespace showroom {

void FPSCounterQel::Start() {
  m_currentFPS = 0;
  m_framesSinceUpdate = 0;
  m_currentTime = 0.f;
  m_fpsText = "FPS = Calculating";
}

void FPSCounterQel::Update() {
  float dt = Time::deltaTime;
  // A frame without time (paused) has no rate: it is left out of the mean altogether, as an
  // infinite rate would poison it and counting it as a frame would drag the mean down.
  if (dt <= 0.f) return;
  m_currentTime += dt;
  ++m_framesSinceUpdate;
  m_accumulation += Time::timeScale / dt;
  if (m_currentTime >= m_updateFrequency) {
    m_currentFPS = int(m_accumulation / float(m_framesSinceUpdate));
    m_framesSinceUpdate = 0;
    m_accumulation = 0.f;
    m_currentTime = 0.f;
    m_fpsText = "FPS: " + std::to_string(m_currentFPS);
  }
}

void FPSCounterQel::OnGUI() {
  Color saved = Gui::color;
  Gui::color = Color(0.f, 0.f, 0.f, 1.f);
  Gui::Label(Rect(float(m_FPSLabelOffsetX), float(m_FPSLabelOffsetY), float(UI_FPS_LABEL_SIZE_X),
                  float(UI_FPS_LABEL_SIZE_Y)),
             LabelText());
  Gui::color = saved;
}

}  // namespace showroom
