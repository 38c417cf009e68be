/*
 * Drives a RadioPlay component through its station changes and checks what is seen and heard after
 * each one. Radio() builds a radio object with an audio source and, if wanted, a screen renderer.
 * A test then calls NextStation or RadioOff, and ExpectOn compares the current station, the
 * screen's texture and the audio source with the fixture's lists. Stations refer to pictures and
 * songs by index, entry 0 being the one without a song. The last test builds the same setup from
 * scene text and asset files instead. The audio system is shared by the whole process, so the
 * fixture resets it on both sides of a test.
 */
#include "car/RadioPlay.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/RegisterSystemTypes.h"
#include "engine/audio/AudioLoaders.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/RenderLoaders.h"

namespace showroom {
namespace {

class RadioPlayTest : public ::testing::Test {
 protected:
  // The harness advances 0.1 s per step, so Step(3) moves 0.3 s into a song. The clips hold 24000
  // samples at 8000 per second, three seconds, and none runs out during a test.
  RadioPlayTest() : h(0.1f) {
    RegisterSystemTypes();
    AudioSystem::Get().Reset();
    AudioSystem::Get().UseSilent();
    Scene::SetActive(&h.scene());
    screenMaterial = std::make_shared<Material>(Shader::Find("Showroom/Unlit"), "screen");
    for (int i = 0; i < 4; ++i) {
      pics.push_back(std::make_shared<Texture>(1, 1, std::vector<uint8_t>{uint8_t(i * 60), 0, 0, 255}));
      songs.push_back(std::make_shared<AudioClip>(1, 8000, std::vector<int16_t>(8000 * 3, int16_t(100 + i))));
    }
  }
  ~RadioPlayTest() override { AudioSystem::Get().Reset(); }

  // A radio with `count` stations (entry 0 without a song), created.
  RadioPlay* Radio(int count = 4, bool withScreen = true) {
    // Kept inactive until the stations and the screen are set, because the radio picks its
    // starting station when it is created on activation.
    SceneObject* o = h.scene().CreateObject("Radio");
    o->SetActive(false);
    source = o->AddComponent<AudioSource>();
    source->playOnAwake = false;
    radio = o->AddComponent<RadioPlay>();
    // Stations get plain pointers, while pics and songs keep the ownership. Both lists have four
    // entries, so count must not exceed 4.
    for (int i = 0; i < count; ++i)
      radio->radioStantions.push_back({pics[size_t(i)].get(), i == 0 ? nullptr : songs[size_t(i)].get()});
    // Without a screen the member keeps its earlier value, so a test that calls Radio() twice has
    // to clear it itself.
    if (withScreen) {
      screen = h.scene().CreateObject("Screen")->AddComponent<MeshRenderer>();
      screen->SetSharedMaterials({screenMaterial.get()});
      radio->radioScreen = screen;
    }
    o->SetActive(true);
    return radio;
  }
  // Reads slot 0, so the screen must have at least one material when this is called.
  const Texture* Shown() const { return screen->sharedMaterials()[0]->GetTexture("_MainTex").Get(); }
  // The station the radio is on, by what is seen and heard.
  void ExpectOn(int station) {
    SCOPED_TRACE(station);
    EXPECT_EQ(radio->currentStation, station);
    if (screen) {
      EXPECT_EQ(Shown(), pics[size_t(station)].get());
    }
    // Entry 0 has no song to compare, so silence is the whole check there.
    if (station == 0) {
      EXPECT_FALSE(source->isPlaying());
    } else {
      EXPECT_EQ(source->clip.Get(), songs[size_t(station)].get());
      EXPECT_TRUE(source->isPlaying());
      // Holds just after a station change. Call ExpectOn before the next Step, which would move
      // the playing time on.
      EXPECT_EQ(source->time(), 0.f) << "from the song's start";
    }
  }

  TestHarness h;
  std::shared_ptr<Material> screenMaterial;
  std::vector<std::shared_ptr<Texture>> pics;
  std::vector<std::shared_ptr<AudioClip>> songs;
  AudioSource* source = nullptr;
  RadioPlay* radio = nullptr;
  MeshRenderer* screen = nullptr;
};

TEST_F(RadioPlayTest, CreationStartsOnEntryOneOnTheScreensOwnMaterial) {
  Radio();
  ExpectOn(1);
  EXPECT_TRUE(screen->OwnsMaterial(screen->sharedMaterials()[0].Get())) << "the renderer's own copy";
  EXPECT_FALSE(screenMaterial->GetTexture("_MainTex")) << "the shared material is left alone";
}

TEST_F(RadioPlayTest, NextStationStepsAndWrapsFromTheLastEntryToZero) {
  Radio();
  // Lets station 1 play for 0.3 s first, so that a time of 0 after the change shows a fresh start
  // and not a carried-over position.
  h.Step(3);
  radio->NextStation();
  ExpectOn(2);
  h.Step(3);
  radio->NextStation();
  ExpectOn(3);
  // With four entries the index goes 3, 0, 1: the silent entry is part of the cycle.
  radio->NextStation();
  ExpectOn(0);
  radio->NextStation();
  ExpectOn(1);
}

TEST_F(RadioPlayTest, RadioOffTwiceReturnsToEntryOneNotToThePreviousStation) {
  Radio();
  radio->NextStation();
  radio->NextStation();
  ExpectOn(3);
  radio->RadioOff();
  ExpectOn(0);
  // Called on entry 0, RadioOff switches on again at entry 1. Station 3, left two calls ago, is
  // not remembered.
  radio->RadioOff();
  ExpectOn(1);
}

TEST_F(RadioPlayTest, OperationsAreReachableFromEventLists) {
  Radio();
  // The operation is found by its name as text, so renaming the method or dropping its
  // registration breaks this call without a compile error.
  EXPECT_TRUE(TypeRegistry::Get().InvokeOperation(radio, "NextStation", {}));
  ExpectOn(2);
  EXPECT_TRUE(TypeRegistry::Get().InvokeOperation(radio, "RadioOff", {}));
  ExpectOn(0);
}

TEST_F(RadioPlayTest, FewStationsNoScreenOrNoSourceStayQuietAndSafe) {
  {
    SCOPED_TRACE("one station");
    Radio(1);
    EXPECT_EQ(radio->currentStation, 0);
    radio->RadioOff();
    EXPECT_EQ(radio->currentStation, 0) << "there is no entry 1";
    EXPECT_EQ(Shown(), pics[0].get());
  }
  {
    SCOPED_TRACE("no stations");
    // Drops the screen of the block above, since this radio gets none.
    screen = nullptr;
    Radio(0, false);
    radio->NextStation();
    radio->RadioOff();
    EXPECT_EQ(radio->currentStation, 0);
    EXPECT_FALSE(source->isPlaying());
  }
  {
    SCOPED_TRACE("screen without materials");
    Radio();
    // The list is emptied after creation, so the station change meets a screen with no slot 0.
    // Sound and index must still move from 1 to 2, and no material may be added.
    screen->SetSharedMaterials({});
    radio->NextStation();
    EXPECT_EQ(radio->currentStation, 2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(screen->sharedMaterials().empty());
  }
  {
    SCOPED_TRACE("no audio source");
    // Unlike Radio(), this object is active from the start, so the component is created before it
    // has stations and stays on entry 0.
    SceneObject* o = h.scene().CreateObject("Mute radio");
    auto* mute = o->AddComponent<RadioPlay>();
    mute->radioStantions = {{pics[0].get(), nullptr}, {pics[1].get(), songs[1].get()}};
    mute->NextStation();  // created with no stations on entry 0
    EXPECT_EQ(mute->currentStation, 1);
  }
}

TEST_F(RadioPlayTest, SceneFileAuthorsStationsWithTheShippedPicturesAndSongs) {
  AssetStore store(SHOWROOM_DATA_DIR);
  // Both loaders must be known before Parse, which resolves the picture and song paths through the
  // store.
  RegisterRenderLoaders(store);
  RegisterAudioLoaders(store);
  const char* text = R"({ "version": 1, "objects": [
    { "id": 1, "name": "Radio", "components": [
      { "id": 2, "type": "AudioSource", "fields": { "playOnAwake": false, "loop": true } },
      { "id": 3, "type": "RadioPlay", "fields": {
          "radioScreen": 5,
          "radioStantions": [
            { "stationPic": "ui/radio/off.png" },
            { "stationPic": "ui/radio/station1.png", "stationSong": "sounds/testcar/station1.wav" },
            { "stationPic": "ui/radio/station2.png", "stationSong": "sounds/testcar/station2.wav" },
            { "stationPic": "ui/radio/station3.png", "stationSong": "sounds/testcar/station3.wav" } ] } } ] },
    { "id": 4, "name": "Screen", "components": [ { "id": 5, "type": "MeshRenderer" } ] } ] })";
  // The radio's screen is given as id 5, a component that appears later in the text, so references
  // have to resolve regardless of order.
  auto roots = SceneFile::Parse(text, "radio.scene.json", &store);
  // The scene text gives the renderer no materials. One is set before AttachTo, because the
  // starting picture is put on the screen when the objects join the scene.
  roots[1]->GetComponent<MeshRenderer>()->SetSharedMaterials({screenMaterial.get()});
  SceneFile::AttachTo(h.scene(), std::move(roots));
  // The roots were moved into the scene, so the objects are looked up by name from here on.
  auto* r = h.scene().Find("Radio")->GetComponent<RadioPlay>();
  ASSERT_EQ(r->radioStantions.size(), 4u);
  EXPECT_FALSE(r->radioStantions[0].stationSong);
  auto* s = h.scene().Find("Radio")->GetComponent<AudioSource>();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->clip->path, "sounds/testcar/station1.wav");
  auto* screenRenderer = h.scene().Find("Screen")->GetComponent<MeshRenderer>();
  EXPECT_EQ(screenRenderer->sharedMaterials()[0]->GetTexture("_MainTex")->path, "ui/radio/station1.png");
  r->RadioOff();
  EXPECT_EQ(screenRenderer->sharedMaterials()[0]->GetTexture("_MainTex")->path, "ui/radio/off.png");
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace showroom
