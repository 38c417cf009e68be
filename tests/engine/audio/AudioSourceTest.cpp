/*
 * Exercises one audio source at a time: clamped volume, playback time, looping, the effect of
 * enabling and disabling, and what a copy or a scene file carries over. Each test builds a source
 * with the fixture's Source and Clip helpers, advances frames with h.Step and then reads isPlaying
 * and time. The expected times count 0.1 s for each step.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "engine/io/SceneFile.h"
#include "tests/engine/audio/AudioFixture.h"

namespace showroom {
namespace {

using test::AudioTest;

TEST_F(AudioTest, VolumeStaysWithinZeroAndOne) {
  AudioSource* s = Source(Clip(1.f));
  struct Case {
    float set, expected;
  };
  // NaN needs its own case because every ordered comparison with it is false, so a clamp can let
  // it through depending on how it is written. It has to come out as 0, not stay NaN.
  for (Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1.f}, Case{-0.2f, 0.f}, Case{NAN, 0.f}, Case{INFINITY, 1.f}}) {
    s->SetVolume(c.set);
    EXPECT_EQ(s->volume(), c.expected) << c.set;
  }
  s->SetVolume(0.3f);
  s->SetVolume(s->volume() - 0.5f);  // a fade by more than remains stops at silence
  EXPECT_EQ(s->volume(), 0.f);
}

TEST_F(AudioTest, PlayRunsTheClipOnceAndStopsAtItsEnd) {
  AudioSource* s = Source(Clip(0.45f));
  EXPECT_FALSE(s->isPlaying());
  h.Step(2);
  EXPECT_EQ(s->time(), 0.f) << "a stopped source keeps its time";
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  h.Step(3);
  EXPECT_NEAR(s->time(), 0.3f, 1e-5f);
  EXPECT_TRUE(s->isPlaying());
  // Three steps left the time at 0.3. The fourth reaches 0.4 and the fifth would reach 0.5, past
  // the 0.45 s end, so the source stops and its time goes back to 0.
  h.Step(2);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.f);
}

TEST_F(AudioTest, PlayAgainRestartsFromTheBeginningAndStopRewinds) {
  AudioSource* s = Source(Clip(2.f));
  s->Play();
  h.Step(5);
  s->Play();
  EXPECT_EQ(s->time(), 0.f);
  h.Step(1);
  EXPECT_NEAR(s->time(), 0.1f, 1e-5f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.f);
}

TEST_F(AudioTest, LoopingClipWrapsAround) {
  AudioSource* s = Source(Clip(0.25f), false, true);
  s->Play();
  h.Step(3);
  EXPECT_TRUE(s->isPlaying());
  // Three steps make 0.3 s; taking off one clip length of 0.25 leaves 0.05.
  EXPECT_NEAR(s->time(), 0.05f, 1e-4f);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
  AudioSource* s = Source(Clip(5.f), true);
  EXPECT_TRUE(s->isPlaying());
  h.Step(2);
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  h.Step(2);
  EXPECT_EQ(s->time(), 0.f) << "an inactive source does not advance";
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.f);
}

TEST_F(AudioTest, WithoutClipOrWhileDisabledPlayDoesNothing) {
  AudioSource* none = Source(nullptr, true);
  EXPECT_FALSE(none->isPlaying());
  none->Play();
  EXPECT_FALSE(none->isPlaying());

  AudioSource* off = Source(Clip(1.f));
  off->SetEnabled(false);
  off->Play();
  EXPECT_FALSE(off->isPlaying());
}

TEST_F(AudioTest, ReplacingOrReleasingThePlayingClipStopsIt) {
  AudioSource* replaced = Source(Clip(2.f));
  replaced->Play();
  // The new clip is as long as the old one, so it is the change of clip that stops playback, not a
  // time beyond the end.
  replaced->clip = Clip(2.f).get();
  h.Step(1);
  EXPECT_FALSE(replaced->isPlaying());

  auto gone = Clip(2.f);
  AudioSource* released = Source(gone);
  released->Play();
  // Both the fixture's list and the local pointer let go, so the source's own reference is all
  // that is left to the clip and playback must end.
  clips.clear();
  gone.reset();
  h.Step(1);
  EXPECT_FALSE(released->isPlaying());
}

TEST_F(AudioTest, CopiesTakeSettingsButNotPlayback) {
  AudioSource* s = Source(Clip(2.f), false, true);
  s->SetVolume(0.4f);
  s->Play();
  h.Step(2);
  AudioSource copy(*s);
  EXPECT_FALSE(copy.isPlaying());
  EXPECT_EQ(copy.time(), 0.f);
  EXPECT_EQ(copy.volume(), 0.4f);
  EXPECT_TRUE(copy.loop);
  EXPECT_EQ(copy.clip.Get(), s->clip.Get());
}

TEST_F(AudioTest, SceneFileAuthorsASourceAndItsVolumeIsClampedOnCreation) {
  AssetStore::Get().Add("test/beep.wav", Clip(1.f));
  const char* text = R"({"version": 1, "objects": [{"id": 1, "name": "Speaker", "components": [
      {"type": "AudioSource", "fields": {"clip": "test/beep.wav", "volume": 3, "loop": true, "playOnAwake": true}}]}]})";
  SceneFile::AttachTo(h.scene(), SceneFile::Parse(text, "speaker.scene.json", &AssetStore::Get()));
  auto* s = h.scene().FindObjectOfType<AudioSource>();
  ASSERT_TRUE(s);
  // The file asks for 3, and the loaded source reports the upper limit of 1.
  EXPECT_EQ(s->volume(), 1.f);
  EXPECT_TRUE(s->loop);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->clip.Get(), AssetStore::Get().Find("test/beep.wav").get());
  // Stop is run by name through the registry, the way data reaches an operation.
  TypeRegistry::Get().InvokeOperation(s, "Stop", {});
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace showroom
