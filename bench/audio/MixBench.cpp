/*
 * Measures the cost of one audio update with 32 looping sources, in three variants: captured
 * output, captured output with spatial sources, and silent. The three benchmarks share RunFrames,
 * which picks the device, builds the sources untimed, times only the update loop and then clears
 * the shared AudioSystem for the next run.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Transform.h"

namespace showroom {
namespace {

// One 60 Hz frame of 32 looping sources: their clocks and voices, and (on the capture device)
// OpenAL Soft mixing the frame's 735 stereo frames at 44.1 kHz.
void RunFrames(benchmark::State& state, bool capture, bool spatial) {
  RegisterAudioTypes();
  AudioSystem& audio = AudioSystem::Get();
  if (capture) audio.UseCapture(44100);
  else audio.UseSilent();
  FrameLoop loop;
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (int i = 0; i < 32; ++i) {
    std::vector<int16_t> samples(44100 * 2);
    // Each clip gets its own pitch: at 44.1 kHz the first is about 70 Hz and the last 32 times
    // that, about 2246 Hz. The peak of 8000 fits in int16_t.
    for (size_t k = 0; k < samples.size(); ++k) samples[k] = int16_t(8000 * std::sin(0.01 * double(k) * (i + 1)));
    clips.push_back(std::make_shared<AudioClip>(1, 44100, std::move(samples)));
    SceneObject* o = loop.scene().CreateObject("Source");
    o->transform()->SetPosition({float(i % 8) - 4.f, 0.f, float(i / 8)});
    auto* s = o->AddComponent<AudioSource>();
    s->clip = clips.back().get();
    s->loop = true;
    s->spatial = spatial;
    s->SetVolume(0.5f);
    s->Play();
  }
  for (auto _ : state) {
    audio.Update(1.f / 60.f);
    // Bounds the memory of a long run: 882000 values are ten seconds of stereo, or 600 frames of
    // 1470 values.
    if (audio.Captured().size() > 44100 * 2 * 10) audio.ClearCaptured();
  }
  state.counters["sources"] = double(audio.sources().size());
  // clips is declared after loop and so is destroyed before it; unloading here lets the sources go
  // while their clips still exist.
  loop.scene().Unload();
  audio.Reset();
}

void BM_Mix32SourcesCapture(benchmark::State& state) { RunFrames(state, true, false); }
void BM_Mix32SpatialSourcesCapture(benchmark::State& state) { RunFrames(state, true, true); }
void BM_Update32SourcesSilent(benchmark::State& state) { RunFrames(state, false, false); }

BENCHMARK(BM_Mix32SourcesCapture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mix32SpatialSourcesCapture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update32SourcesSilent)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace showroom
