/*
 * Puts the global audio system on its silent device and offers short clips and ready sources, so
 * that tests can step playback without a sound card. The system is reset before and after each
 * test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/platform/TestHarness.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace showroom::test {

// Frames of 0.1 s on the silent device; clips are made in code.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() : h(0.1f) {
    RegisterAudioTypes();
    AudioSystem::Get().Reset();
    AudioSystem::Get().UseSilent();
    Scene::SetActive(&h.scene());
  }
  ~AudioTest() override { AudioSystem::Get().Reset(); }

  // A mono clip of `seconds` at 8 kHz (a 400 Hz sine).
  std::shared_ptr<AudioClip> Clip(float seconds, float amp = 0.5f, int rate = 8000) {
    auto c = std::make_shared<AudioClip>(1, rate, Sine(rate, seconds, 400.f, amp));
    // Holds the clip for the whole test, because a source is given only the raw pointer.
    clips.push_back(c);
    return c;
  }
  AudioSource* Source(const std::shared_ptr<AudioClip>& clip, bool playOnAwake = false, bool loop = false) {
    SceneObject* o = h.scene().CreateObject("Source");
    // Inactive while the fields are set, so that waking up finds the clip and playOnAwake already
    // in place.
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = clip.get();
    s->playOnAwake = playOnAwake;
    s->loop = loop;
    o->SetActive(true);
    return s;
  }

  TestHarness h;
  std::vector<std::shared_ptr<AudioClip>> clips;
};

}  // namespace showroom::test
