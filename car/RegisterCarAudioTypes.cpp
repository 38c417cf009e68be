/*
 * Describes the pressable part, the engine sound and the radio to the type registry, tying text
 * names to members. Only the settings and the methods meant to be called by name are listed;
 * timers and other running state stay out.
 */
#include "car/RegisterCarAudioTypes.h"

#include "car/EngineSound.h"
#include "car/PressTransformChange.h"
#include "car/RadioPlay.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/core/TypeRegistry.h"

namespace showroom {

void RegisterCarAudioTypes() {
  // Runs ahead of the early return, so it is called again on each repeated call.
  RegisterAudioTypes();
  auto& reg = TypeRegistry::Get();
  // One type answers for all four registered here, so a new one belongs below this check.
  if (reg.Find<PressTransformChange>()) return;
  reg.Register<PressTransformChange>("PressTransformChange")
      .Base<Component>()
      .Field("autoUnpress", &PressTransformChange::autoUnpress)
      .Field("mouseUpUnpress", &PressTransformChange::mouseUpUnpress)
      .Field("position", &PressTransformChange::position)
      .Field("rotation", &PressTransformChange::rotation)
      .Field("transformTime", &PressTransformChange::transformTime)
      .Field("waitBeforeUnpressTime", &PressTransformChange::waitBeforeUnpressTime)
      .Field("endPosition", &PressTransformChange::endPosition)
      .Field("endRotation", &PressTransformChange::endRotation)
      .Field("onClip", &PressTransformChange::onClip)
      .Field("offClip", &PressTransformChange::offClip)
      .Field("triggerEvent", &PressTransformChange::triggerEvent)
      .Method("TransformEvent", &PressTransformChange::TransformEvent)
      .Method("ActivateTrigger", &PressTransformChange::ActivateTrigger);
  // engineStarted is not a field here, so an engine begins stopped until one of the methods starts
  // it.
  reg.Register<EngineSound>("EngineSound")
      .Base<Component>()
      .Field("engineSource", &EngineSound::engineSource)
      .Field("gasSource", &EngineSound::gasSource)
      .Field("audioStartTime", &EngineSound::audioStartTime)
      .Field("audioStopTime", &EngineSound::audioStopTime)
      .Field("gasTime", &EngineSound::gasTime)
      .Method("ToggleEngine", &EngineSound::ToggleEngine)
      .Method("StartEngine", &EngineSound::StartEngine)
      .Method("PlayGas", &EngineSound::PlayGas);
  // A plain struct, hence no Component base; it is described before RadioPlay, whose station list
  // is made of it.
  reg.Register<RadioPlay::RadioStation>("RadioStation")
      .Field("stationPic", &RadioPlay::RadioStation::stationPic)
      .Field("stationSong", &RadioPlay::RadioStation::stationSong);
  // The spelling "radioStantions" is the name data has to use.
  reg.Register<RadioPlay>("RadioPlay")
      .Base<Component>()
      .Field("radioStantions", &RadioPlay::radioStantions)
      .Field("radioScreen", &RadioPlay::radioScreen)
      .Method("NextStation", &RadioPlay::NextStation)
      .Method("RadioOff", &RadioPlay::RadioOff);
}

}  // namespace showroom
