/*
 * Checks the volume curves that EngineSound applies to an engine source and a throttle source.
 * Starting or stopping restarts the engine's fade, PlayGas restarts the throttle's hold and fade,
 * and each frame then moves the volumes on. Most tests use silent audio and compare volumes after
 * a counted number of frames; the last captures the mixed output and measures its loudness. The
 * audio system is one shared object, so the fixture resets it before and after each test.
 */
#include "car/EngineSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/RegisterSystemTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/TestHarness.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace showroom {
namespace {

// Frames of 0.125 s: the default fade-in takes 8 frames, the fade-out 4, the throttle hold 24.
constexpr float DT = 0.125f;

class EngineSoundTest : public ::testing::Test {
 protected:
  EngineSoundTest() : h(DT) {
    RegisterSystemTypes();
    AudioSystem::Get().Reset();
    AudioSystem::Get().UseSilent();
    Scene::SetActive(&h.scene());
  }
  // The destructor body runs before the members are destroyed, so the audio system is reset while
  // the harness and its scene still exist.
  ~EngineSoundTest() override { AudioSystem::Get().Reset(); }

  // The engine and throttle sources (looping 10 s sines) and the component, created.
  void Make(int rate = 8000) {
    SceneObject* car = h.scene().CreateObject("Car");
    // The car stays inactive until its sources are wired. Otherwise EngineSound would be created
    // without them, and playOnAwake would be cleared too late to matter.
    car->SetActive(false);
    // The sources are given plain pointers, so the fixture holds the clips for the length of the
    // test.
    engineClip = std::make_shared<AudioClip>(1, rate, test::Sine(rate, 10.f, 220.f, 0.5f));
    gasClip = std::make_shared<AudioClip>(1, rate, test::Sine(rate, 10.f, 330.f, 0.5f));
    engine = h.scene().CreateObject("Engine", car->transform())->AddComponent<AudioSource>();
    engine->clip = engineClip.get();
    // Only the engine source is set to loop here; the throttle plays its 10 s clip with the
    // default setting.
    engine->loop = true;
    engine->playOnAwake = false;
    gas = h.scene().CreateObject("Gas", car->transform())->AddComponent<AudioSource>();
    gas->clip = gasClip.get();
    gas->playOnAwake = false;
    sound = car->AddComponent<EngineSound>();
    sound->engineSource = engine;
    sound->gasSource = gas;
    car->SetActive(true);
  }

  TestHarness h;
  std::shared_ptr<AudioClip> engineClip, gasClip;
  AudioSource* engine = nullptr;
  AudioSource* gas = nullptr;
  EngineSound* sound = nullptr;
};

TEST_F(EngineSoundTest, DefaultsAndTheStoppedStartDrivesTheEngineToSilenceInHalfASecond) {
  EngineSound d;
  EXPECT_EQ(d.audioStartTime, 1.f);
  EXPECT_EQ(d.audioStopTime, 0.5f);
  EXPECT_EQ(d.gasTime, 3.f);
  EXPECT_FALSE(d.engineStarted);
  Make();
  // Creation behaves like a stop, so the fade-out is already running: one frame of 0.125 s out of
  // 0.5 s leaves 0.75.
  h.Step(1);
  EXPECT_FLOAT_EQ(engine->volume(), 0.75f);
  h.Step(3);
  EXPECT_FLOAT_EQ(engine->volume(), 0.f);
  EXPECT_FALSE(engine->isPlaying()) << "nothing started it";
}

TEST_F(EngineSoundTest, StartingFadesInOverAudioStartTimeFromTheClipsBeginning) {
  Make();
  // Six frames outlast the four-frame fade-out from creation, so the start begins from silence.
  h.Step(6);
  sound->ToggleEngine();
  EXPECT_TRUE(sound->engineStarted);
  EXPECT_TRUE(engine->isPlaying());
  EXPECT_EQ(engine->time(), 0.f);
  EXPECT_EQ(engine->volume(), 0.f);
  EXPECT_EQ(sound->audioTimer, 0.f);
  h.Step(4);
  EXPECT_FLOAT_EQ(engine->volume(), 0.5f);
  h.Step(4);
  EXPECT_FLOAT_EQ(engine->volume(), 1.f);
  h.Step(4);
  EXPECT_FLOAT_EQ(engine->volume(), 1.f);

  sound->audioStartTime = 2.f;  // a scene setting: slower
  sound->StartEngine(true);     // starting again while running restarts the clip and the fade
  EXPECT_EQ(engine->time(), 0.f);
  EXPECT_EQ(engine->volume(), 0.f);
  // Half a second of the two-second fade gives 0.25. The new duration applies without creating the
  // component again.
  h.Step(4);
  EXPECT_FLOAT_EQ(engine->volume(), 0.25f);
}

TEST_F(EngineSoundTest, StoppingDuringTheFadeInJumpsToFullAndFadesOutOverAudioStopTime) {
  Make();
  sound->ToggleEngine();
  h.Step(2);
  ASSERT_FLOAT_EQ(engine->volume(), 0.25f);
  sound->ToggleEngine();
  EXPECT_FALSE(sound->engineStarted);
  h.Step(1);
  EXPECT_FLOAT_EQ(engine->volume(), 0.75f) << "from full volume, not from where the fade-in was";
  h.Step(3);
  EXPECT_FLOAT_EQ(engine->volume(), 0.f);
  EXPECT_TRUE(engine->isPlaying()) << "the loop keeps playing silently";
  sound->StartEngine(false);  // stopping a stopped engine starts the fade-out again
  h.Step(1);
  EXPECT_FLOAT_EQ(engine->volume(), 0.75f);
}

TEST_F(EngineSoundTest, PlayGasWhileStoppedDoesNothing) {
  Make();
  // An unusual volume that would show whether PlayGas touched the source.
  gas->SetVolume(0.3f);
  sound->PlayGas();
  EXPECT_FALSE(gas->isPlaying());
  EXPECT_FLOAT_EQ(gas->volume(), 0.3f);
  EXPECT_EQ(sound->gasTimer, 0.f);
}

TEST_F(EngineSoundTest, ThrottleHoldsFullVolumeForGasTimeThenFadesByOnePerSecond) {
  Make();
  sound->ToggleEngine();
  h.Step(2);
  // Lowered first so that the check for 1 below proves that PlayGas sets the volume itself.
  gas->SetVolume(0.2f);
  sound->PlayGas();
  EXPECT_TRUE(gas->isPlaying());
  EXPECT_EQ(gas->time(), 0.f);
  EXPECT_EQ(gas->volume(), 1.f);
  // 23 frames are 2.875 s, just short of gasTime. Eighths of a second add up exactly in floats, so
  // the next frame reaches 3 exactly and already takes off its 0.125.
  h.Step(23);
  EXPECT_FLOAT_EQ(gas->volume(), 1.f);
  h.Step(1);  // gasTimer reaches gasTime in this frame
  EXPECT_FLOAT_EQ(gas->volume(), 0.875f);
  h.Step(4);
  EXPECT_FLOAT_EQ(gas->volume(), 0.375f);
  // Four more frames would take 0.375 to -0.125, so this is where the lower limit shows.
  h.Step(4);
  EXPECT_FLOAT_EQ(gas->volume(), 0.f) << "kept at silence, not below";
  sound->PlayGas();
  EXPECT_EQ(gas->volume(), 1.f) << "a new throttle starts at full volume again";
  EXPECT_EQ(sound->gasTimer, 0.f);
}

TEST_F(EngineSoundTest, StoppingTheEngineLeavesTheThrottleWhereItIs) {
  Make();
  sound->ToggleEngine();
  sound->PlayGas();
  h.Step(26);  // three frames into the throttle fade
  ASSERT_FLOAT_EQ(gas->volume(), 0.625f);
  sound->ToggleEngine();
  // The throttle's hold and fade advance only while the engine is started, so its volume stays
  // where the stop found it.
  h.Step(6);
  EXPECT_FLOAT_EQ(gas->volume(), 0.625f);
  // Playback has run for 32 frames, or 4 s, well inside the 10 s clip, so the source has not
  // simply run out.
  EXPECT_TRUE(gas->isPlaying());
}

TEST_F(EngineSoundTest, MissingSourcesAndZeroDurationsAreHarmless) {
  SceneObject* o = h.scene().CreateObject("Bare");
  auto* bare = o->AddComponent<EngineSound>();
  bare->ToggleEngine();
  bare->PlayGas();
  h.Step(3);
  EXPECT_TRUE(bare->engineStarted);
  // The timer runs even with no source to play.
  EXPECT_FLOAT_EQ(bare->gasTimer, 3 * DT);

  Make();
  // A zero duration cannot be used as a divisor; the fade has to end in its first frame instead.
  sound->audioStartTime = 0.f;
  sound->audioStopTime = 0.f;
  sound->ToggleEngine();
  h.Step(1);
  EXPECT_EQ(engine->volume(), 1.f) << "no fade: at once";
  sound->ToggleEngine();
  h.Step(1);
  EXPECT_EQ(engine->volume(), 0.f);
}

TEST_F(EngineSoundTest, SceneFileWiresTheSourcesAndOperations) {
  const char* text = R"({ "version": 1, "objects": [
    { "id": 1, "name": "Car", "components": [
      { "id": 2, "type": "AudioSource", "fields": { "loop": true, "playOnAwake": false } },
      { "id": 3, "type": "EngineSound", "fields": { "engineSource": 2, "gasSource": 4,
          "audioStartTime": 2, "audioStopTime": 0.25, "gasTime": 1.5 } } ] },
    { "id": 5, "name": "Gas", "components": [ { "id": 4, "type": "AudioSource", "fields": { "playOnAwake": false } } ] },
    { "id": 6, "name": "Button", "components": [ { "id": 7, "type": "ColliderEvent",
        "fields": { "triggerEvent": [ { "target": 3, "operation": "ToggleEngine" },
                                      { "target": 3, "operation": "StartEngine", "argument": false } ] } } ] } ] })";
  SceneFile::AttachTo(h.scene(), SceneFile::Parse(text, "engine.scene.json", nullptr));
  auto* s = h.scene().Find("Car")->GetComponent<EngineSound>();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->engineSource.Get(), h.scene().Find("Car")->GetComponent<AudioSource>());
  EXPECT_EQ(s->gasSource.Get(), h.scene().Find("Gas")->GetComponent<AudioSource>());
  EXPECT_EQ(s->audioStartTime, 2.f);
  EXPECT_EQ(s->audioStopTime, 0.25f);
  EXPECT_EQ(s->gasTime, 1.5f);
  // The two operations are called by name, as the button's event list names them: one without an
  // argument, one with a bool.
  TypeRegistry::Get().InvokeOperation(s, "ToggleEngine", {});
  EXPECT_TRUE(s->engineStarted);
  TypeRegistry::Get().InvokeOperation(s, "StartEngine", Value{false});
  EXPECT_FALSE(s->engineStarted);
}

// What is heard: the mix of the engine start rises over audioStartTime and then holds; the stop
// falls to silence over audioStopTime.
TEST_F(EngineSoundTest, CapturedMixOfTheEngineStartRisesOverAudioStartTime) {
  constexpr int RATE = 16000;
  constexpr size_t PER_FRAME = size_t(RATE * DT);  // 2000 frames mixed per tick
  // Capture replaces the silent output chosen by the fixture and is set before the sources exist.
  // The clips are made at the same rate as the mix.
  AudioSystem::Get().UseCapture(RATE);
  Make(RATE);
  // Lets the fade-out from creation finish. Clearing the capture afterwards makes tick 0 the first
  // frame after the start.
  h.Step(4);
  AudioSystem::Get().ClearCaptured();
  sound->ToggleEngine();
  h.Step(12);
  sound->ToggleEngine();
  h.Step(6);
  const std::vector<float>& mix = AudioSystem::Get().Captured();
  // 12 ticks running and 6 after the stop, 2000 frames each with two channels: 72000 samples.
  ASSERT_EQ(mix.size(), 18 * PER_FRAME * 2);
  // Each tick's second half, where the volume set in that tick has settled.
  auto level = [&](int tick) { return test::Rms(mix, tick * PER_FRAME + PER_FRAME / 2, (tick + 1) * PER_FRAME); };
  // Tick 10 lies after the eight-tick fade-in and before the stop, so it serves as full loudness.
  // Comparing ratios keeps the checks independent of the clip's own level.
  const float full = level(10);
  ASSERT_GT(full, 0.05f);
  // The mixer glides from one frame's volume to the next, so each tick sounds between the
  // volume of the tick before and its own.
  for (int tick = 0; tick < 8; ++tick) {
    SCOPED_TRACE(tick);
    // At tick 3 the volume goes from 3/8 to 4/8, so the level must lie between 0.375 and 0.5 of
    // full, with 0.01 to spare on each side.
    EXPECT_GE(level(tick) / full, tick / 8.f - 0.01f);
    EXPECT_LE(level(tick) / full, (tick + 1) / 8.f + 0.01f);
    if (tick > 0) {
      // The smallest rise, from 7/8 to full, is about 14 percent, so asking for 5 percent leaves
      // room for the glide.
      EXPECT_GT(level(tick), level(tick - 1) * 1.05f);
    }
  }
  EXPECT_NEAR(level(8) / full, 1.f, 0.02f) << "full volume once audioStartTime has passed";
  EXPECT_NEAR(level(11) / full, 1.f, 0.02f);
  // Stopped after 1.5 s: down through 0.75, 0.5, 0.25 to silence.
  for (int tick = 12; tick < 16; ++tick) {
    SCOPED_TRACE(tick);
    // The volume set in this tick: 0.75 at tick 12 down to 0 at tick 15. The tick before was 0.25
    // higher, which gives the upper bound.
    const float target = 1.f - (tick - 11) / 4.f;
    EXPECT_GE(level(tick) / full, target - 0.01f);
    EXPECT_LE(level(tick) / full, target + 0.25f + 0.01f);
    EXPECT_LT(level(tick), level(tick - 1));
  }
  // Silence is checked one tick after the volume reached 0, because tick 15 may still hold the end
  // of the glide.
  EXPECT_LT(level(16) / full, 0.01f);
}

}  // namespace
}  // namespace showroom
