#include "TestCarDesign.h"

#include "MeshBuilder.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace showroom {

namespace {

constexpr float PI = 3.14159265358979f;

// Wheel dimensions: the tyre touches y = 0 and the outer face stays inside the body's width.
constexpr float WHEEL_RADIUS = 0.33f;
constexpr float RIM_RADIUS = 0.23f;
constexpr float WHEEL_HALF_WIDTH = 0.11f;
constexpr float WHEEL_X = 0.78f;
constexpr float WHEEL_Z = 1.35f;

const glm::vec3 X_AXIS(1, 0, 0), Y_AXIS(0, 1, 0), Z_AXIS(0, 0, 1);

MeshPrimitive& Add(CarNode& node, const char* material, AtlasRegion region) {
    node.primitives.push_back({});
    node.primitives.back().material = material;
    node.primitives.back().region = region;
    return node.primitives.back();
}

std::vector<glm::vec3> AtZ(std::vector<glm::vec3> ring, float z) {
    for (auto& p : ring) p.z = z;
    return ring;
}

void BuildBody(CarNode& body) {
    MeshBuilder paint(Add(body, "Body_Paint", AtlasRegion::BODY));
    // Nose and tail taper towards the ends so the silhouette reads as a car, not a crate.
    paint.ConvexLoft(MeshBuilder::ChamferRect(1.75f, 0.9f, 0.28f, 0.84f, 0.08f),
                     MeshBuilder::ChamferRect(2.2f, 0.82f, 0.32f, 0.72f, 0.10f));
    paint.ConvexLoft(MeshBuilder::ChamferRect(-1.75f, 0.9f, 0.28f, 0.85f, 0.06f),
                     MeshBuilder::ChamferRect(-2.2f, 0.84f, 0.32f, 0.80f, 0.08f));
    // Wheel arches: a shell over each axle and a block between the wheels.
    for (float s : {1.0f, -1.0f}) {
        float z0 = s * 0.95f, z1 = s * 1.75f;
        paint.ConvexLoft(MeshBuilder::ChamferRect(z0, 0.9f, 0.68f, s > 0 ? 0.85f : 0.85f, 0.05f),
                         MeshBuilder::ChamferRect(z1, 0.9f, 0.68f, s > 0 ? 0.84f : 0.85f, 0.05f));
        paint.Box({-0.62f, 0.25f, std::min(z0, z1)}, {0.62f, 0.68f, std::max(z0, z1)});
    }
    // Cabin tub: firewall, the closed right side and, on the left, the frame around the driver
    // door opening (z -0.25 .. 0.85). The floor is the interior's carpet block, so no buried
    // faces take atlas space.
    paint.Box({-0.9f, 0.25f, 0.85f}, {0.9f, 0.85f, 0.95f});
    paint.Box({-0.9f, 0.25f, -0.95f}, {-0.84f, 0.85f, 0.85f});
    paint.Box({0.84f, 0.25f, -0.95f}, {0.9f, 0.85f, -0.25f});
    paint.Box({0.84f, 0.25f, -0.25f}, {0.9f, 0.32f, 0.85f});
    // Greenhouse: the roof around the sliding roof's opening, and pillars; the windows fill the gaps.
    const float front = TestCarDesign::ROOF_OPENING_FRONT, back = TestCarDesign::ROOF_OPENING_BACK;
    const float inner = TestCarDesign::ROOF_OPENING_HALF_WIDTH;
    paint.ConvexLoft(AtZ(MeshBuilder::ChamferRect(0.0f, 0.73f, 1.34f, 1.40f, 0.03f), front),
                     AtZ(MeshBuilder::ChamferRect(0.0f, 0.73f, 1.34f, 1.40f, 0.03f), 0.34f));
    paint.ConvexLoft(AtZ(MeshBuilder::ChamferRect(0.0f, 0.73f, 1.34f, 1.40f, 0.03f), -0.76f),
                     AtZ(MeshBuilder::ChamferRect(0.0f, 0.73f, 1.34f, 1.40f, 0.03f), back));
    for (float s : {1.0f, -1.0f}) {
        auto rail = [&](float z) {
            return std::vector<glm::vec3>{{s * inner, 1.34f, z}, {s * 0.70f, 1.34f, z}, {s * 0.73f, 1.37f, z},
                                          {s * 0.70f, 1.40f, z}, {s * inner, 1.40f, z}};
        };
        paint.ConvexLoft(rail(back), rail(front));
    }
    for (float s : {1.0f, -1.0f}) {
        paint.Beam({s * 0.86f, 0.85f, 0.90f}, {s * 0.71f, 1.37f, 0.30f}, 0.04f, 0.035f, X_AXIS);
        paint.Beam({s * 0.86f, 0.85f, -0.285f}, {s * 0.72f, 1.37f, -0.285f}, 0.035f, 0.03f, Z_AXIS);
        paint.Beam({s * 0.84f, 0.85f, -1.36f}, {s * 0.71f, 1.37f, -0.72f}, 0.05f, 0.05f, X_AXIS);
    }

    MeshBuilder chrome(Add(body, "Chrome", AtlasRegion::NEUTRAL));
    chrome.Box({-0.4f, 0.42f, 2.16f}, {0.4f, 0.5f, 2.2f});
    chrome.Box({-0.5f, 0.36f, -2.2f}, {0.5f, 0.4f, -2.17f});
}

void BuildWindows(CarNode& windows) {
    MeshBuilder glass(Add(windows, "Glass", AtlasRegion::NEUTRAL));
    glass.Polygon({{-0.80f, 0.86f, 0.92f}, {0.80f, 0.86f, 0.92f}, {0.70f, 1.35f, 0.33f}, {-0.70f, 1.35f, 0.33f}},
                  {0, 0.6f, 1});
    glass.Polygon({{-0.80f, 0.86f, -1.33f}, {0.80f, 0.86f, -1.33f}, {0.70f, 1.35f, -0.74f}, {-0.70f, 1.35f, -0.74f}},
                  {0, 0.6f, -1});
    // Right front window, then both rear side windows; the left front one belongs to the door.
    glass.Polygon({{-0.85f, 0.86f, 0.86f}, {-0.72f, 1.34f, 0.34f}, {-0.72f, 1.34f, -0.25f}, {-0.85f, 0.86f, -0.25f}},
                  -X_AXIS);
    for (float s : {1.0f, -1.0f})
        glass.Polygon({{s * 0.85f, 0.86f, -0.32f}, {s * 0.72f, 1.34f, -0.32f}, {s * 0.72f, 1.34f, -0.74f},
                       {s * 0.85f, 0.86f, -1.31f}},
                      s * X_AXIS);
}

void BuildDoor(CarNode& door) {
    door.translation = TestCarDesign::DOOR_HINGE;
    // Local frame: x = 0 is the outer skin, the door runs from the hinge towards -z.
    MeshBuilder paint(Add(door, "Body_Paint", AtlasRegion::DOOR));
    paint.Box({-0.06f, 0.32f, -1.095f}, {0.0f, 0.85f, -0.005f});
    paint.Beam({-0.045f, 0.85f, -0.02f}, {-0.165f, 1.34f, -0.56f}, 0.02f, 0.02f, X_AXIS);
    paint.Beam({-0.165f, 1.34f, -0.56f}, {-0.165f, 1.34f, -1.08f}, 0.02f, 0.02f, X_AXIS);
    paint.Beam({-0.165f, 1.34f, -1.08f}, {-0.045f, 0.85f, -1.08f}, 0.02f, 0.02f, Z_AXIS);

    MeshBuilder trim(Add(door, "Interior", AtlasRegion::DOOR));
    trim.Box({-0.09f, 0.5f, -0.95f}, {-0.06f, 0.58f, -0.2f});

    MeshBuilder glass(Add(door, "Glass", AtlasRegion::NEUTRAL));
    glass.Polygon({{-0.05f, 0.86f, -0.04f}, {-0.16f, 1.31f, -0.55f}, {-0.16f, 1.31f, -1.06f}, {-0.05f, 0.86f, -1.06f}},
                  X_AXIS);

    MeshBuilder chrome(Add(door, "Chrome", AtlasRegion::NEUTRAL));
    chrome.Box({0.0f, 0.72f, -0.95f}, {0.012f, 0.75f, -0.8f});
}

void BuildInterior(CarNode& interior) {
    MeshBuilder cloth(Add(interior, "Interior", AtlasRegion::INTERIOR));
    cloth.Box({-0.84f, 0.25f, -0.95f}, {0.84f, 0.38f, 0.85f});
}

// Seats take the light that falls through the sliding roof; they have their own atlas region and
// the roof's maps.
void BuildSeats(CarNode& seats) {
    MeshBuilder cloth(Add(seats, "Interior", AtlasRegion::SEATS));
    for (float x : {0.40f, -0.40f}) {
        cloth.Box({x - 0.25f, 0.38f, -0.05f}, {x + 0.25f, 0.55f, 0.45f});
        cloth.Beam({x, 0.52f, -0.05f}, {x, 1.15f, -0.20f}, 0.24f, 0.06f, X_AXIS);
    }
    cloth.Box({-0.7f, 0.38f, -0.9f}, {0.7f, 0.55f, -0.45f});
    cloth.Beam({0.0f, 0.52f, -0.92f}, {0.0f, 1.1f, -1.02f}, 0.7f, 0.07f, X_AXIS);
}

void BuildDashboard(CarNode& dashboard) {
    MeshBuilder panel(Add(dashboard, "Panel", AtlasRegion::INTERIOR));
    auto profile = [](float x) {
        return std::vector<glm::vec3>{{x, 0.70f, 0.86f}, {x, 0.95f, 0.86f}, {x, 0.97f, 0.72f}, {x, 0.86f, 0.60f},
                                      {x, 0.70f, 0.62f}};
    };
    panel.ConvexLoft(profile(-0.82f), profile(0.82f));
}

void BuildSteeringWheel(CarNode& wheel) {
    // Centre in front of the driver's seat, rim facing the driver and tilted back.
    wheel.translation = {0.40f, 1.0f, 0.52f};
    glm::vec3 facing = glm::normalize(glm::vec3(0.0f, 0.5f, -1.0f));
    glm::vec3 u = X_AXIS;
    glm::vec3 v = glm::cross(facing, u);
    MeshBuilder rim(Add(wheel, "Interior", AtlasRegion::NEUTRAL));
    auto ring = MeshBuilder::Circle({0, 0, 0}, u, v, 0.18f, 12);
    for (size_t i = 0; i < ring.size(); ++i) rim.Beam(ring[i], ring[(i + 1) % ring.size()], 0.015f, 0.015f, facing);
    for (int i : {0, 6, 9}) rim.Beam({0, 0, 0}, ring[i] * 0.92f, 0.02f, 0.01f, facing);
    rim.Beam({0, 0, 0}, -facing * 0.25f, 0.025f, 0.025f, u);
    MeshBuilder hub(Add(wheel, "Chrome", AtlasRegion::NEUTRAL));
    hub.ConvexLoft(MeshBuilder::Circle(facing * 0.005f, u, v, 0.045f, 8),
                   MeshBuilder::Circle(facing * 0.03f, u, v, 0.035f, 8));
}

// The sliding roof panel, its origin at the top of its centre.
void BuildRoof(CarNode& roof) {
    roof.translation = TestCarDesign::ROOF_CLOSED_POSITION;
    const float halfWidth = TestCarDesign::ROOF_OPENING_HALF_WIDTH + 0.02f;
    const float halfLength = 0.5f * (TestCarDesign::ROOF_OPENING_FRONT - TestCarDesign::ROOF_OPENING_BACK) + 0.02f;
    MeshBuilder panel(Add(roof, "Body_Paint", AtlasRegion::BODY));
    panel.Box({-halfWidth, -0.05f, -halfLength}, {halfWidth, 0.005f, halfLength});
}

// Scales a primitive's UV0 to 0..1 over its extent, so a picture fills the face once.
void FitUv0(MeshPrimitive& primitive) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& uv : primitive.uv0) {
        lo = glm::min(lo, uv);
        hi = glm::max(hi, uv);
    }
    for (auto& uv : primitive.uv0) uv = (uv - lo) / glm::max(hi - lo, glm::vec2(1e-6f));
}

// The radio in the middle of the dashboard's face; its screen is a node of its own so it can
// take a picture material.
void BuildRadio(CarNode& radio, CarNode& screen) {
    radio.translation = {0.0f, 0.79f, 0.60f};
    MeshBuilder body(Add(radio, "Panel", AtlasRegion::NEUTRAL));
    body.Box({-0.12f, -0.055f, -0.03f}, {0.12f, 0.055f, 0.01f});
    MeshBuilder chrome(Add(radio, "Chrome", AtlasRegion::NEUTRAL));
    for (float x : {-0.095f, 0.095f}) chrome.Box({x - 0.012f, -0.012f, -0.04f}, {x + 0.012f, 0.012f, -0.03f});
    screen.translation = {0.0f, 0.0f, -0.031f};
    MeshPrimitive& face = Add(screen, "RadioScreen", AtlasRegion::NEUTRAL);
    MeshBuilder(face).Polygon({{-0.07f, -0.04f, 0.0f}, {0.07f, -0.04f, 0.0f}, {0.07f, 0.04f, 0.0f}, {-0.07f, 0.04f, 0.0f}},
                              -Z_AXIS);
    FitUv0(face);
}

// Controls on the dashboard's face: the engine start button right of the steering column and the
// light switch left of it, each with its origin at its centre; a press moves the button along +z.
void BuildDashboardControls(CarNode& engineButton, CarNode& lightSwitch) {
    engineButton.translation = {0.17f, 0.80f, 0.605f};
    MeshBuilder button(Add(engineButton, "Button", AtlasRegion::NEUTRAL));
    button.ConvexLoft(MeshBuilder::Circle({0, 0, -0.025f}, X_AXIS, Y_AXIS, 0.025f, 12),
                      MeshBuilder::Circle({0, 0, 0.01f}, X_AXIS, Y_AXIS, 0.025f, 12));
    lightSwitch.translation = {0.68f, 0.80f, 0.61f};
    MeshBuilder knob(Add(lightSwitch, "Chrome", AtlasRegion::NEUTRAL));
    knob.ConvexLoft(MeshBuilder::Circle({0, 0, -0.03f}, X_AXIS, Y_AXIS, 0.035f, 10),
                    MeshBuilder::Circle({0, 0, 0.01f}, X_AXIS, Y_AXIS, 0.035f, 10));
    MeshBuilder mark(Add(lightSwitch, "Tyre", AtlasRegion::NEUTRAL));
    mark.Box({-0.006f, 0.0f, -0.034f}, {0.006f, 0.03f, -0.03f});
}

// The wiper stalk on the steering column, its origin at the column; it reaches towards the
// middle of the car and tilts about z when pressed.
void BuildWiperStalk(CarNode& stalk) {
    stalk.translation = {0.37f, 0.93f, 0.60f};
    MeshBuilder arm(Add(stalk, "Tyre", AtlasRegion::NEUTRAL));
    arm.Beam({0.0f, 0.0f, 0.0f}, {-0.14f, 0.0f, 0.0f}, 0.01f, 0.01f, Y_AXIS);
    MeshBuilder tip(Add(stalk, "Chrome", AtlasRegion::NEUTRAL));
    tip.Box({-0.16f, -0.013f, -0.013f}, {-0.13f, 0.013f, 0.013f});
}

// The throttle pedal in the driver's footwell, hinged at its top edge; a press turns it about x.
void BuildThrottlePedal(CarNode& pedal) {
    pedal.translation = {0.28f, 0.62f, 0.78f};
    MeshBuilder plate(Add(pedal, "Tyre", AtlasRegion::NEUTRAL));
    plate.Beam({0.0f, 0.0f, 0.0f}, {0.0f, -0.2f, -0.07f}, 0.035f, 0.008f, X_AXIS);
}

// The driver-side wiper: a pivot whose local +y is the glass's normal, and the arm below it, parked
// along the windscreen's lower edge, so sweeping it up the glass is the arm's turn about its y.
void BuildWiper(CarNode& wiper, CarNode& wiperArm) {
    wiper.translation = {0.42f, 0.88f, 0.90f};
    wiper.rotation = glm::angleAxis(glm::radians(TestCarDesign::WIPER_TILT_DEGREES), X_AXIS);
    MeshBuilder arm(Add(wiperArm, "Tyre", AtlasRegion::NEUTRAL));
    arm.Beam({0.0f, 0.012f, 0.0f}, {-0.6f, 0.012f, 0.0f}, 0.008f, 0.008f, Y_AXIS);
    arm.ConvexLoft(MeshBuilder::Circle({0, 0.0f, 0}, X_AXIS, Z_AXIS, 0.02f, 8),
                   MeshBuilder::Circle({0, 0.025f, 0}, X_AXIS, Z_AXIS, 0.02f, 8));
}

// Lit lenses in front of the lamps, switched on and off with the lights.
void BuildLampGlows(CarNode& head, CarNode& tail) {
    MeshBuilder h(Add(head, "HeadlightGlow", AtlasRegion::NEUTRAL));
    MeshBuilder t(Add(tail, "TaillightGlow", AtlasRegion::NEUTRAL));
    for (float s : {1.0f, -1.0f}) {
        h.Box({s * 0.58f - 0.145f, 0.575f, 2.2f}, {s * 0.58f + 0.145f, 0.675f, 2.212f});
        t.Box({s * 0.62f - 0.135f, 0.615f, -2.212f}, {s * 0.62f + 0.135f, 0.725f, -2.2f});
    }
}

void BuildLights(CarNode& head, CarNode& tail) {
    MeshBuilder h(Add(head, "Headlight", AtlasRegion::NEUTRAL));
    MeshBuilder t(Add(tail, "Taillight", AtlasRegion::NEUTRAL));
    for (float s : {1.0f, -1.0f}) {
        h.Box({s * 0.58f - 0.14f, 0.58f, 2.15f}, {s * 0.58f + 0.14f, 0.67f, 2.2f});
        t.Box({s * 0.62f - 0.13f, 0.62f, -2.2f}, {s * 0.62f + 0.13f, 0.72f, -2.15f});
    }
}

// One wheel in its own frame: axle along x, the outer face towards +x.
void BuildWheel(CarNode& wheel, bool sport) {
    const int segments = 24;
    const float hw = WHEEL_HALF_WIDTH;
    auto circle = [&](float x, float r, int n) { return MeshBuilder::Circle({x, 0, 0}, Y_AXIS, Z_AXIS, r, n); };

    MeshBuilder tyre(Add(wheel, "Tyre", AtlasRegion::NEUTRAL));
    auto outerA = circle(-hw, WHEEL_RADIUS, segments), outerB = circle(hw, WHEEL_RADIUS, segments);
    auto innerA = circle(-hw, RIM_RADIUS, segments), innerB = circle(hw, RIM_RADIUS, segments);
    for (int i = 0; i < segments; ++i) {
        int j = (i + 1) % segments;
        glm::vec3 radial = (outerA[i] + outerA[j]) * 0.5f;
        radial.x = 0.0f;
        tyre.Polygon({outerA[i], outerA[j], outerB[j], outerB[i]}, radial);
        tyre.Polygon({innerB[i], innerB[j], outerB[j], outerB[i]}, X_AXIS);
        tyre.Polygon({innerA[i], innerA[j], outerA[j], outerA[i]}, -X_AXIS);
    }
    // A dark backing disc so the car cannot be seen through the rim.
    tyre.Polygon(circle(-0.03f, RIM_RADIUS, segments), X_AXIS);

    MeshBuilder rim(Add(wheel, sport ? "Rim_Sport" : "Rim_Classic", AtlasRegion::NEUTRAL));
    auto barrelA = circle(-hw + 0.01f, RIM_RADIUS - 0.005f, segments);
    auto barrelB = circle(hw - 0.01f, RIM_RADIUS - 0.005f, segments);
    for (int i = 0; i < segments; ++i) {
        int j = (i + 1) % segments;
        glm::vec3 radial = (barrelA[i] + barrelA[j]) * 0.5f;
        radial.x = 0.0f;
        rim.Polygon({barrelA[i], barrelA[j], barrelB[j], barrelB[i]}, -radial);
    }
    if (sport) {
        // Five thin spokes around a small hub.
        float x = hw - 0.03f;
        for (int k = 0; k < 5; ++k) {
            float a = 2.0f * PI * static_cast<float>(k) / 5.0f;
            glm::vec3 dir(0.0f, std::cos(a), std::sin(a));
            glm::vec3 tangent(0.0f, -std::sin(a), std::cos(a));
            rim.Beam(glm::vec3(x, 0, 0) + dir * 0.05f, glm::vec3(x, 0, 0) + dir * (RIM_RADIUS - 0.01f), 0.022f,
                     0.015f, tangent);
        }
        rim.ConvexLoft(circle(hw - 0.05f, 0.06f, 10), circle(hw - 0.01f, 0.06f, 10));
    } else {
        // A closed dished disc with a raised centre cap.
        auto dishOuter = circle(hw - 0.04f, RIM_RADIUS - 0.005f, segments);
        auto dishInner = circle(hw - 0.005f, 0.08f, segments);
        for (int i = 0; i < segments; ++i) {
            int j = (i + 1) % segments;
            rim.Polygon({dishOuter[i], dishOuter[j], dishInner[j], dishInner[i]}, X_AXIS);
        }
        rim.ConvexLoft(circle(hw - 0.005f, 0.08f, segments), circle(hw + 0.01f, 0.05f, segments));
    }
}

int AddNode(CarModel& model, int parent, const std::string& name) {
    model.nodes.push_back({});
    model.nodes.back().name = name;
    int index = static_cast<int>(model.nodes.size()) - 1;
    if (parent >= 0) model.nodes[parent].children.push_back(index);
    return index;
}

void AddWheelSet(CarModel& model, int root, const std::string& setName, const std::string& wheelPrefix, bool sport) {
    int set = AddNode(model, root, setName);
    int first = -1;
    struct Corner { const char* suffix; float x, z; };
    for (Corner c : {Corner{"FL", 1, 1}, Corner{"FR", -1, 1}, Corner{"RL", 1, -1}, Corner{"RR", -1, -1}}) {
        int w = AddNode(model, set, wheelPrefix + c.suffix);
        model.nodes[w].translation = {c.x * WHEEL_X, WHEEL_RADIUS, c.z * WHEEL_Z};
        // Right-hand wheels are the same mesh turned round so the rim faces outwards.
        if (c.x < 0) model.nodes[w].rotation = glm::angleAxis(PI, Y_AXIS);
        if (first < 0) {
            first = w;
            BuildWheel(model.nodes[w], sport);
        } else {
            model.nodes[w].meshOf = first;
        }
    }
}

}  // namespace

CarModel TestCarDesign::Build() {
    CarModel model;
    model.materials = {
        {"Body_Paint", {0.60f, 0.05f, 0.04f, 1.0f}, 0.6f, 0.35f, false, false},
        {"Glass", {0.08f, 0.10f, 0.12f, 0.35f}, 0.0f, 0.05f, true, true},
        {"Tyre", {0.03f, 0.03f, 0.03f, 1.0f}, 0.0f, 0.9f, false, false},
        {"Rim_Sport", {0.25f, 0.26f, 0.28f, 1.0f}, 1.0f, 0.3f, false, false},
        {"Rim_Classic", {0.85f, 0.85f, 0.86f, 1.0f}, 1.0f, 0.15f, false, false},
        {"Panel", {0.12f, 0.12f, 0.13f, 1.0f}, 0.2f, 0.5f, false, false},
        {"Interior", {0.20f, 0.17f, 0.15f, 1.0f}, 0.0f, 0.8f, false, false},
        {"Chrome", {0.95f, 0.95f, 0.95f, 1.0f}, 1.0f, 0.05f, false, false},
        {"Headlight", {0.95f, 0.95f, 0.90f, 1.0f}, 0.0f, 0.1f, false, false},
        {"Taillight", {0.70f, 0.02f, 0.02f, 1.0f}, 0.0f, 0.2f, false, false},
        {"RadioScreen", {0.05f, 0.10f, 0.20f, 1.0f}, 0.0f, 0.3f, false, false, {0.05f, 0.12f, 0.25f}},
        {"Button", {0.75f, 0.05f, 0.05f, 1.0f}, 0.1f, 0.4f, false, false},
        {"HeadlightGlow", {1.0f, 1.0f, 0.92f, 1.0f}, 0.0f, 0.1f, false, false, {1.0f, 1.0f, 0.9f}},
        {"TaillightGlow", {1.0f, 0.08f, 0.05f, 1.0f}, 0.0f, 0.2f, false, false, {1.0f, 0.05f, 0.03f}},
    };

    int root = AddNode(model, -1, "TestCar");
    BuildBody(model.nodes[AddNode(model, root, "Body")]);
    BuildWindows(model.nodes[AddNode(model, root, "Windows")]);
    BuildInterior(model.nodes[AddNode(model, root, "Interior")]);
    BuildSeats(model.nodes[AddNode(model, root, "Seats")]);
    int dashboard = AddNode(model, root, "Dashboard");
    BuildDashboard(model.nodes[dashboard]);
    BuildSteeringWheel(model.nodes[AddNode(model, dashboard, "SteeringWheel")]);
    int radio = AddNode(model, dashboard, "Radio");
    int screen = AddNode(model, radio, "RadioScreen");
    BuildRadio(model.nodes[radio], model.nodes[screen]);
    int engineButton = AddNode(model, dashboard, "EngineButton");
    int lightSwitch = AddNode(model, dashboard, "LightSwitch");
    BuildDashboardControls(model.nodes[engineButton], model.nodes[lightSwitch]);
    BuildWiperStalk(model.nodes[AddNode(model, dashboard, "WiperStalk")]);
    BuildThrottlePedal(model.nodes[AddNode(model, root, "ThrottlePedal")]);
    BuildRoof(model.nodes[AddNode(model, root, "Roof")]);
    int wiper = AddNode(model, root, "Wiper");
    int wiperArm = AddNode(model, wiper, "WiperArm");
    BuildWiper(model.nodes[wiper], model.nodes[wiperArm]);
    int head = AddNode(model, root, "Headlights");
    int tail = AddNode(model, root, "Taillights");
    BuildLights(model.nodes[head], model.nodes[tail]);
    int headGlow = AddNode(model, root, "Headlights_Glow");
    int tailGlow = AddNode(model, root, "Taillights_Glow");
    BuildLampGlows(model.nodes[headGlow], model.nodes[tailGlow]);
    BuildDoor(model.nodes[AddNode(model, root, "Door_FL")]);
    AddWheelSet(model, root, "Wheels_Sport", "Wheel_Sport_", true);
    AddWheelSet(model, root, "Wheels_Classic", "Wheel_Classic_", false);
    return model;
}

}  // namespace showroom
