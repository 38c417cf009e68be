/*
 * Tests an Animator driven by controllers written as JSON text: a state machine picks clips, the
 * clips write transforms and component fields, and the tests read those back after stepping frames
 * by hand. A harness step here is 0.125 s, so Step(2) plays 0.25 s, and the expected values follow
 * from that. The starting state has already advanced by one step after the first Step, while a
 * state entered through a transition shows its time 0 in the frame that takes it. Parameters have
 * to be set before the Step that should see them.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include "AnimFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/AssetStore.h"
#include "engine/render/RenderLoaders.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace showroom::test {
namespace {

// A clip holding the animator's object at x.
std::string HoldX(float x) {
  // One key at time 0 makes the curve constant, so a state can be recognised by its x alone.
  // std::to_string writes six decimals: HoldX(10) puts [10.000000, 0, 0] in the JSON. The result
  // is a whole clip object, to be spliced between raw string pieces.
  return R"({ "curves": [ { "path": "", "property": "localPosition", "times": [0], "values": [)" + std::to_string(x) +
         ", 0, 0] } ] }";
}

float X(Animator* a) { return a->transform()->localPosition().x; }

class AnimatorTest : public AnimTest {};

// A trigger reads as true through GetBool until a transition that tests it is taken, and is
// cleared in that same frame. Neither transition has a duration, so the new state's pose is there
// at once and x jumps from 0 to 5 and back.
TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatTakesItOnce) {
  // Shot has its one key at time 0, so its length is given outright: exitTime 1 is then 1 * 0.25
  // s, two steps after the state is entered.
  auto c = Controller(R"({
    "parameters": [ { "name": "Fire", "type": "trigger" } ],
    "clips": { "Idle": )" + HoldX(0) + R"(, "Shot": { "length": 0.25, "curves": [
      { "path": "", "property": "localPosition", "times": [0], "values": [5, 0, 0] } ] } },
    "layers": [ { "name": "Base", "states": [
      { "name": "Idle", "clip": "Idle", "transitions": [
        { "to": "Shot", "conditions": [ { "parameter": "Fire", "mode": "if" } ] } ] },
      { "name": "Shot", "clip": "Shot", "transitions": [ { "to": "Idle", "exitTime": 1 } ] } ] } ] })");
  Animator* a = AnimatorOn(h.scene().CreateObject("Gun"), c);
  // A step with the trigger unset shows that the condition really holds the transition back.
  h.Step();
  EXPECT_TRUE(a->IsInState(0, "Idle"));
  a->SetTrigger("Fire");
  EXPECT_TRUE(a->GetBool("Fire"));
  h.Step();
  EXPECT_TRUE(a->IsInState(0, "Shot"));
  EXPECT_FLOAT_EQ(X(a), 5.f);
  EXPECT_FALSE(a->GetBool("Fire")) << "taking the transition resets the trigger";
  h.Step(2);  // 0.25 s: the shot's exit time
  EXPECT_TRUE(a->IsInState(0, "Idle"));
  EXPECT_FLOAT_EQ(X(a), 0.f);
  // A trigger still set would show here: Shot would be entered at steps 1, 4 and 7 and last two
  // steps each time, so the animator would be in Shot at step 8.
  h.Step(8);
  EXPECT_TRUE(a->IsInState(0, "Idle")) << "a consumed trigger fires no second time";
  // A trigger set while nothing tests it stays set until a transition takes it.
  a->SetTrigger("Fire");
  // Taken back before a step can see it, so the next frame has nothing to consume.
  a->ResetTrigger("Fire");
  h.Step();
  EXPECT_TRUE(a->IsInState(0, "Idle"));
}

// During a transition with a duration the pose is blended from the old state to the new by elapsed
// time over duration. At 0.125 s a step, 0.5 s gives the weights 0, 0.25, 0.5, 0.75 and 1, so x
// between 0 and 10 reads 0, 2.5, 5, 7.5 and 10.
TEST_F(AnimatorTest, ABoolTransitionCrossFadesOverItsDurationAndBack) {
  auto c = Controller(R"({
    "parameters": [ { "name": "IsActive", "type": "bool", "default": false } ],
    "clips": { "Off": )" + HoldX(0) + ", \"On\": " + HoldX(10) + R"( },
    "layers": [ { "name": "Base", "states": [
      { "name": "Off", "clip": "Off", "transitions": [
        { "to": "On", "duration": 0.5, "conditions": [ { "parameter": "IsActive", "mode": "if" } ] } ] },
      { "name": "On", "clip": "On", "transitions": [
        { "to": "Off", "duration": 0.25, "conditions": [ { "parameter": "IsActive", "mode": "ifNot" } ] } ] } ] } ] })");
  Animator* a = AnimatorOn(h.scene().CreateObject("Lid"), c);
  h.Step(3);
  EXPECT_FLOAT_EQ(X(a), 0.f);
  a->SetBool("IsActive", true);
  h.Step();  // taken: the fade starts from the old pose
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_FLOAT_EQ(X(a), 0.f);
  for (float expected : {2.5f, 5.f, 7.5f}) {
    h.Step();
    EXPECT_FLOAT_EQ(X(a), expected);
    EXPECT_TRUE(a->IsInTransition(0));
  }
  // The fourth step after the taking frame reaches weight 1, and the transition ends in that same
  // frame rather than one later.
  h.Step();
  EXPECT_FLOAT_EQ(X(a), 10.f);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(a->IsInState(0, "On"));
  h.Step(4);
  EXPECT_TRUE(a->IsInState(0, "On")) << "a bool stays set: no transition back";
  a->SetBool("IsActive", false);
  // The first of these steps takes the transition at weight 0, the second adds 0.125 s of 0.25 s:
  // 10 + (0 - 10) * 0.5 = 5.
  h.Step(2);
  EXPECT_FLOAT_EQ(X(a), 5.f);  // half way back over 0.25 s
  h.Step();
  EXPECT_FLOAT_EQ(X(a), 0.f);
  EXPECT_TRUE(a->IsInState(0, "Off"));
}

// Layers are applied in list order, blending over the result so far by their weight. A property
// that a layer's clip has no curve for passes through untouched, so Extra changes the scale and
// leaves x alone.
TEST_F(AnimatorTest, LayersOverrideWhatLiesBelowByTheirWeight) {
  auto c = Controller(R"({
    "clips": { "Low": )" + HoldX(2) + ", \"High\": " + HoldX(10) + R"(,
               "Grow": { "curves": [ { "path": "", "property": "localScale", "times": [0], "values": [4, 4, 4] } ] } },
    "layers": [
      { "name": "Base", "states": [ { "name": "Low", "clip": "Low" } ] },
      { "name": "Overlay", "weight": 0.5, "states": [ { "name": "High", "clip": "High" } ] },
      { "name": "Extra", "weight": 0.25, "states": [ { "name": "Grow", "clip": "Grow" } ] } ] })");
  Animator* a = AnimatorOn(h.scene().CreateObject("Arm"), c);
  // Layer count, names and indices can be asked for before a step has run.
  EXPECT_EQ(a->layerCount(), 3);
  EXPECT_EQ(a->GetLayerIndex("Overlay"), 1);
  EXPECT_EQ(a->GetLayerName(2), "Extra");
  h.Step();
  // x: 2 moved half way to 10; the scale: the rest value 1 moved a quarter of the way to 4 (the
  // base layer does not animate it, so the layer blends against the rest pose).
  EXPECT_FLOAT_EQ(X(a), 6.f);
  EXPECT_FLOAT_EQ(a->transform()->localScale().y, 1.75f);
  // Weight 0 leaves the base value, 2 + (10 - 2) * 0 = 2. A step is needed before x is read, since
  // the pose is written when the animator runs.
  a->SetLayerWeight(1, 0.f);
  h.Step();
  EXPECT_FLOAT_EQ(X(a), 2.f);
  // The clamp already shows in the getter. At weight 1 the overlay replaces the base: 2 + (10 - 2)
  // * 1 = 10.
  a->SetLayerWeight(1, 3.f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1.f) << "weights are clamped to 0..1";
  h.Step();
  EXPECT_FLOAT_EQ(X(a), 10.f);
}

// An exit time is a fraction of the state's clip and has to be met as well as the conditions. Ramp
// lasts 1 s and its x equals the time played, so three steps give 0.375 and the fourth reaches
// 0.5.
TEST_F(AnimatorTest, AnExitTimeHoldsATransitionUntilTheStateHasPlayedThatFar) {
  auto c = Controller(R"({
    "parameters": [ { "name": "Go", "type": "bool" } ],
    "clips": { "Ramp": { "curves": [ { "path": "", "property": "localPosition", "times": [0, 1], "values": [0,0,0, 1,0,0] } ] },
               "End": )" + HoldX(-1) + R"( },
    "layers": [ { "name": "Base", "states": [
      { "name": "Ramp", "clip": "Ramp", "transitions": [
        { "to": "End", "exitTime": 0.5, "conditions": [ { "parameter": "Go", "mode": "if" } ] } ] },
      { "name": "End", "clip": "End" } ] } ] })");
  Animator* a = AnimatorOn(h.scene().CreateObject("Bar"), c);
  a->SetBool("Go", true);  // holds from the start, but the exit time is not reached
  h.Step(3);
  EXPECT_TRUE(a->IsInState(0, "Ramp"));
  EXPECT_FLOAT_EQ(X(a), 0.375f);
  // Landing exactly on 0.5 counts as reached. With no duration given, End's pose is written in
  // this same frame.
  h.Step();
  EXPECT_TRUE(a->IsInState(0, "End"));
  EXPECT_FLOAT_EQ(X(a), -1.f);
}

// In a looping state an exit time below 1 comes round again: 0.5 is met at 0.5 s, 1.5 s and so on.
// A condition that turns true after the point has gone by waits for the next one.
TEST_F(AnimatorTest, AnExitTimeBelowOneOnALoopingStateIsReachedInEveryLoop) {
  auto c = Controller(R"({
    "parameters": [ { "name": "Stop", "type": "bool" } ],
    "clips": { "Spin": { "curves": [ { "path": "", "property": "localPosition", "times": [0, 1], "values": [0,0,0, 1,0,0] } ] },
               "Rest": )" + HoldX(-1) + R"( },
    "layers": [ { "name": "Base", "states": [
      { "name": "Spin", "clip": "Spin", "loop": true, "transitions": [
        { "to": "Rest", "exitTime": 0.5, "conditions": [ { "parameter": "Stop", "mode": "if" } ] } ] },
      { "name": "Rest", "clip": "Rest" } ] } ] })");
  Animator* a = AnimatorOn(h.scene().CreateObject("Wheel"), c);
  // Stop is still false at 0.5 s, so the first exit point goes by unused.
  h.Step(6);  // 0.75 s: past this loop's exit point
  a->SetBool("Stop", true);
  // One step short of the next exit point. Comparing the total time with 0.5 alone would have left
  // the state at the first step after Stop was set.
  h.Step(5);  // 1.375 s
  EXPECT_TRUE(a->IsInState(0, "Spin"));
  EXPECT_FLOAT_EQ(X(a), 0.375f) << "the loop wraps";
  h.Step();  // 1.5 s: the next loop's exit point
  EXPECT_TRUE(a->IsInState(0, "Rest"));
}

// With exitTime 1 the exit point is the end of a loop. A full loop is already done when the
// condition turns true, and that one must not count: the state is left at 2 s, not at the first
// step after 1.25 s.
TEST_F(AnimatorTest, AnExitTimeOfOneOnALoopingStateWaitsForTheEndOfTheRoundUnderWay) {
  // Parked names no clip; such a state is valid and can be the target of a transition.
  auto c = Controller(R"({
    "parameters": [ { "name": "IsActive", "type": "bool", "default": true } ],
    "clips": { "Sweep": { "curves": [ { "path": "", "property": "localPosition", "times": [0, 1], "values": [0,0,0, 1,0,0] } ] } },
    "layers": [ { "name": "Base", "states": [
      { "name": "Sweep", "clip": "Sweep", "loop": true, "transitions": [
        { "to": "Parked", "exitTime": 1, "conditions": [ { "parameter": "IsActive", "mode": "ifNot" } ] } ] },
      { "name": "Parked" } ] } ] })");
  Animator* a = AnimatorOn(h.scene().CreateObject("Wiper"), c);
  h.Step(10);  // 1.25 s: in the second round
  a->SetBool("IsActive", false);
  h.Step(5);  // 1.875 s
  EXPECT_TRUE(a->IsInState(0, "Sweep"));
  h.Step();  // 2 s: the round ends
  EXPECT_TRUE(a->IsInState(0, "Parked"));
}

// Curves reach component fields by component and field name, on the animator's object or on a
// child found by path, and a suffix such as color.a picks one element. The other elements are
// given values beforehand (red 0.5, anchored x 7) to show that they are not written.
TEST_F(AnimatorTest, ClipsAnimateRegisteredComponentFieldsWithTheirInterpolation) {
  // A cubic curve lists in-tangent, value and out-tangent per key, the order glTF uses: 0, 0, 2 is
  // the value 0 left with slope 2, and 0, 1, 0 is the value 1 reached with slope 0.
  auto c = Controller(R"({
    "clips": { "Show": { "curves": [
      { "path": "", "component": "CanvasGroup", "field": "alpha", "times": [0, 1], "values": [0, 1] },
      { "path": "Icon", "component": "Image", "field": "color.a", "interpolation": "step",
        "times": [0, 0.5], "values": [1, 0.2] },
      { "path": "Icon", "component": "RectTransform", "field": "anchoredPosition.y", "interpolation": "cubic",
        "times": [0, 1], "values": [0, 0, 2,  0, 1, 0] } ] } },
    "layers": [ { "name": "Base", "states": [ { "name": "Show", "clip": "Show" } ] } ] })");
  SceneObject* panel = h.scene().CreateObject("Panel");
  panel->AddComponent<RectTransform>();
  auto* group = panel->AddComponent<CanvasGroup>();
  SceneObject* icon = h.scene().CreateObject("Icon", panel->transform());
  auto* rect = icon->AddComponent<RectTransform>();
  rect->SetAnchoredPosition({7, 0});
  auto* image = icon->AddComponent<Image>();
  image->color = Color(0.5f, 0.6f, 0.7f, 1.f);
  AnimatorOn(panel, c);
  // The cubic y is 0.15625 + 2 * 0.140625 = 0.4375 here, well above the 0.25 of a linear curve, so
  // the tangents are seen to matter.
  h.Step(2);  // 0.25 s
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  EXPECT_FLOAT_EQ(image->color.a, 1.f) << "step holds the first key";
  EXPECT_FLOAT_EQ(image->color.r, 0.5f) << "other elements of the colour stay";
  // Hermite from 0 (out-tangent 2) to 1 (in-tangent 0) at u = 0.25.
  EXPECT_NEAR(rect->anchoredPosition().y, 0.15625f + 2 * (0.015625f - 0.125f + 0.25f), 1e-5f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 7.f);
  // At u = 0.5 the end value contributes 0.5 and the out-tangent 2 * (0.125 - 0.5 + 0.5) = 0.25,
  // together 0.75. The stepped alpha changes exactly on its second key.
  h.Step(2);  // 0.5 s
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FLOAT_EQ(image->color.a, 0.2f);
  EXPECT_NEAR(rect->anchoredPosition().y, 0.75f, 1e-5f);
  h.Step(8);  // past the end: the last keys hold
  EXPECT_FLOAT_EQ(group->alpha, 1.f);
  EXPECT_NEAR(rect->anchoredPosition().y, 1.f, 1e-5f);
}

// A glTF file with one animation: node Root > Wiper, translation 0 -> (1, 0, 0) and a quarter
// turn about y over one second, linear.
void WriteAnimatedGltf(const std::filesystem::path& file) {
  // The arrays share one buffer of 16 floats, 64 bytes: times at byte 0, translations at 8,
  // rotations at 32. The bufferViews below repeat these offsets and lengths, so a value added here
  // moves them too. 0.70710678 is the sine and cosine of 45 degrees, the half angle that a
  // quaternion holds for a quarter turn.
  std::vector<float> floats = {0, 1,                               // times
                               0, 0, 0, 1, 0, 0,                   // translations
                               0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f};  // rotations x, y, z, w
  std::string raw(reinterpret_cast<const char*>(floats.data()), floats.size() * 4);
  static const char* B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string b64;
  // Base64 turns three bytes into four characters of 6 bits each. Bytes past the end count as 0
  // and their characters become '='. 64 bytes are 21 full groups and one byte over, so the text
  // has 88 characters and ends in two '='.
  for (size_t i = 0; i < raw.size(); i += 3) {
    // The uint8_t casts keep a negative char from spreading its sign bits over the other bytes.
    uint32_t n = uint8_t(raw[i]) << 16 | (i + 1 < raw.size() ? uint8_t(raw[i + 1]) << 8 : 0) | (i + 2 < raw.size() ? uint8_t(raw[i + 2]) : 0);
    b64 += B64[n >> 18 & 63];
    b64 += B64[n >> 12 & 63];
    b64 += i + 1 < raw.size() ? B64[n >> 6 & 63] : '=';
    b64 += i + 2 < raw.size() ? B64[n & 63] : '=';
  }
  // nlohmann::json reads a brace list as an object when its elements are pairs that start with a
  // string, and as an array otherwise. The extra brace levels around single entries are what makes
  // them arrays of one object.
  nlohmann::json j = {
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", {{{"nodes", {0}}}}},
      {"nodes", {{{"name", "Root"}, {"children", {1}}}, {{"name", "Wiper"}}}},
      {"buffers", {{{"byteLength", raw.size()}, {"uri", "data:application/octet-stream;base64," + b64}}}},
      {"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 8}},
                       {{"buffer", 0}, {"byteOffset", 8}, {"byteLength", 24}},
                       {{"buffer", 0}, {"byteOffset", 32}, {"byteLength", 32}}}},
      {"accessors", {{{"bufferView", 0}, {"componentType", 5126}, {"count", 2}, {"type", "SCALAR"}, {"min", {0}}, {"max", {1}}},
                     {{"bufferView", 1}, {"componentType", 5126}, {"count", 2}, {"type", "VEC3"}},
                     {{"bufferView", 2}, {"componentType", 5126}, {"count", 2}, {"type", "VEC4"}}}},
      {"animations", {{{"name", "Sweep"},
                       {"samplers", {{{"input", 0}, {"output", 1}, {"interpolation", "LINEAR"}},
                                     {{"input", 0}, {"output", 2}, {"interpolation", "LINEAR"}}}},
                       {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}},
                                     {{"sampler", 1}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}}}}};
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a loader opens it.
  std::ofstream(file) << j.dump();
}

// A clip can be taken from a model file instead of listing curves. Its root setting makes the node
// paths start below Root, so the node Wiper drives the child Wiper of the animator's object,
// though that object is called Car.
TEST_F(AnimatorTest, AClipOfAGltfModelAnimatesTheTransformsBelowTheAnimator) {
  // The process id keeps test processes that run side by side out of each other's directory.
  const auto root = std::filesystem::temp_directory_path() / ("anim-gltf-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  WriteAnimatedGltf(root / "wiper.gltf");
  AssetStore store(root);
  RegisterRenderLoaders(store);
  auto c = Controller(R"({
    "clips": { "Sweep": { "model": "wiper.gltf", "animation": "Sweep", "root": "Root" } },
    "layers": [ { "name": "Base", "states": [ { "name": "Sweep", "clip": "Sweep" } ] } ] })",
                      &store);
  // The controller gives no length, so the 1 s comes from the last key time in the file.
  ASSERT_EQ(c->clips.size(), 1u);
  EXPECT_FLOAT_EQ(c->clips[0].length, 1.f);
  SceneObject* car = h.scene().CreateObject("Car");
  SceneObject* wiper = h.scene().CreateObject("Wiper", car->transform());
  AnimatorOn(car, c);
  // Half way the file says x = 0.5 and 45 degrees. Mirrored, that is x = -0.5 and -45 degrees,
  // which localEulerAngles reports as 315.
  h.Step(4);  // 0.5 s
  // Our frame mirrors glTF's x: the wiper moves along -x and its yaw turns the other way.
  const glm::vec3 p = wiper->transform()->localPosition();
  EXPECT_NEAR(p.x, -0.5f, 1e-5f);
  EXPECT_NEAR(p.y, 0.f, 1e-5f);
  EXPECT_NEAR(wiper->transform()->localEulerAngles().y, 360.f - 45.f, 1e-3f);
  // 1.5 s in all. The state does not loop, so the last keys hold: x = -1 and -90 degrees, read as
  // 270.
  h.Step(8);
  EXPECT_NEAR(wiper->transform()->localPosition().x, -1.f, 1e-5f);
  EXPECT_NEAR(wiper->transform()->localEulerAngles().y, 270.f, 1e-3f);
  std::filesystem::remove_all(root);
}

TEST_F(AnimatorTest, UnknownNamesWarnAndChangeNothing) {
  auto c = Controller(R"({
    "parameters": [ { "name": "IsActive", "type": "bool", "default": true }, { "name": "Speed", "type": "float", "default": 2 } ],
    "layers": [ { "name": "Base", "weight": 0.5, "states": [ { "name": "Idle" } ] } ] })");
  Animator* a = AnimatorOn(h.scene().CreateObject("Door"), c);
  // Emptied so that the checks below match only what the following calls log.
  h.log().Clear();
  a->SetBool("IsActiv", false);
  EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "parameter \"IsActiv\" does not exist"));
  EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "Door (SceneObject)"));
  a->SetTrigger("Nope");
  a->SetFloat("IsActive", 3.f);  // a bool, not a float
  EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "parameter \"IsActive\" is a bool, not a float"));
  // Speed is a float, so this is turned down rather than converted; otherwise GetFloat would read
  // 1 below.
  a->SetInteger("Speed", 1);
  EXPECT_TRUE(a->GetBool("IsActive"));
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 2.f);
  h.log().Clear();
  EXPECT_EQ(a->GetLayerIndex("Top"), -1);
  EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "layer \"Top\" does not exist"));
  // The controller has one layer, so index 3 is out of range, and the weight of layer 0 must stay
  // at 0.5.
  a->SetLayerWeight(3, 1.f);
  EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "layer index 3 does not exist"));
  EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 0.5f);
  // Without a controller every name is unknown.
  Animator* none = h.scene().CreateObject("Bare")->AddComponent<Animator>();
  h.log().Clear();
  none->SetBool("IsActive", true);
  EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "has no controller"));
  EXPECT_FALSE(none->GetBool("IsActive"));
  // A frame must also run through with an animator that has no controller.
  h.Step();
}

// Panel has neither a child Ghost nor a CanvasGroup. Three frames run and each warning is counted
// once, so a missing target is not reported again frame by frame.
TEST_F(AnimatorTest, CurvesOnMissingObjectsOrComponentsAreLeftOutWithOneWarning) {
  auto c = Controller(R"({
    "clips": { "Show": { "curves": [
      { "path": "Ghost", "property": "localPosition", "times": [0], "values": [1, 1, 1] },
      { "path": "", "component": "CanvasGroup", "field": "alpha", "times": [0], "values": [0.5] },
      { "path": "", "property": "localScale", "times": [0], "values": [2, 2, 2] } ] } },
    "layers": [ { "name": "Base", "states": [ { "name": "Show", "clip": "Show" } ] } ] })");
  Animator* a = AnimatorOn(h.scene().CreateObject("Panel"), c);
  h.Step(3);
  EXPECT_EQ(h.log().Count("at \"Ghost\", which is missing"), 1u);
  EXPECT_EQ(h.log().Count("animates a CanvasGroup at \"\", which is missing"), 1u);
  EXPECT_FLOAT_EQ(a->transform()->localScale().x, 2.f) << "the curves that resolve still play";
}

// Sets a parameter in Update and reads the pose in LateUpdate of the same frame.
class Driver : public Component {
 public:
  // Has to be set before the first step, because both methods dereference it.
  Animator* animator = nullptr;
  // Starts at a value neither clip produces (they hold 0 and 3), so a LateUpdate that did not run
  // cannot pass for a result.
  float seenInLateUpdate = -1;
  void Update() override { animator->SetBool("IsActive", true); }
  void LateUpdate() override { seenInLateUpdate = animator->transform()->localPosition().x; }
};

// One number shows the order: 3 means that the animator saw the bool set in Update and wrote its
// pose before LateUpdate read it. Had it run before Update, this first frame would give 0.
TEST_F(AnimatorTest, RunsAfterUpdateAndBeforeLateUpdateOfTheSameFrame) {
  auto c = Controller(R"({
    "parameters": [ { "name": "IsActive", "type": "bool" } ],
    "clips": { "Off": )" + HoldX(0) + ", \"On\": " + HoldX(3) + R"( },
    "layers": [ { "name": "Base", "states": [
      { "name": "Off", "clip": "Off", "transitions": [ { "to": "On", "conditions": [ { "parameter": "IsActive", "mode": "if" } ] } ] },
      { "name": "On", "clip": "On" } ] } ] })");
  SceneObject* o = h.scene().CreateObject("Lamp");
  Animator* a = AnimatorOn(o, c);
  auto* d = o->AddComponent<Driver>();
  d->animator = a;
  h.Step();
  EXPECT_FLOAT_EQ(d->seenInLateUpdate, 3.f);
}

TEST_F(AnimatorTest, ParametersSetWhileInactiveAreKeptAndADisabledAnimatorStopsWriting) {
  auto c = Controller(R"({
    "parameters": [ { "name": "IsActive", "type": "bool" } ],
    "clips": { "Ramp": { "curves": [ { "path": "", "property": "localPosition", "times": [0, 1], "values": [0,0,0, 1,0,0] } ] } },
    "layers": [ { "name": "Base", "states": [
      { "name": "Idle", "transitions": [ { "to": "Ramp", "conditions": [ { "parameter": "IsActive", "mode": "if" } ] } ] },
      { "name": "Ramp", "clip": "Ramp" } ] } ] })");
  SceneObject* o = h.scene().CreateObject("Menu");
  // Deactivated before the Animator is added, so the animator has not run when its parameter is
  // set.
  o->SetActive(false);
  Animator* a = AnimatorOn(o, c);
  a->SetBool("IsActive", true);
  h.Step(2);
  EXPECT_FLOAT_EQ(X(a), 0.f) << "an inactive animator does not run";
  o->SetActive(true);
  EXPECT_TRUE(a->GetBool("IsActive"));
  h.Step(3);  // taken in the first frame, then 0.25 s of the ramp
  EXPECT_FLOAT_EQ(X(a), 0.25f);
  a->SetEnabled(false);
  // 9 lies off the ramp, so a single write by the disabled animator would show.
  a->transform()->SetLocalPosition({9, 0, 0});
  h.Step(2);
  EXPECT_FLOAT_EQ(X(a), 9.f);
  a->SetEnabled(true);  // goes on from where it was
  // The clip time stood still while the animator was disabled: 0.25 + 0.125 = 0.375. Had it run on
  // through those two steps, x would be 0.625.
  h.Step();
  EXPECT_FLOAT_EQ(X(a), 0.375f);
}

}  // namespace
}  // namespace showroom::test
