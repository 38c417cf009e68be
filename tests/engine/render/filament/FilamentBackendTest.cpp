/*
 * Runs the scene-level backend on a virtual X display and judges it by the pixels it reads back. A
 * test puts objects, materials and lights into the scene owned by the frame loop, and Read() has
 * the backend bring its device objects in line with that scene and return the image. Tests then
 * change or destroy scene objects and read again, so the second image and the backend's counters
 * show whether the change was followed. Materials, textures and meshes are handed over as plain
 * pointers, so the test's own shared pointers decide how long they live.
 */
#include "engine/render/filament/FilamentBackend.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "XvfbSuite.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/AssetStore.h"
#include "engine/io/SceneFile.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBackground.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelImporter.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/Screen.h"
#include "engine/render/gltf/GltfDocument.h"

namespace showroom {
namespace {

// A small 4:3 image. The 60 degree field of view spans the height, so at depth 3 the view is 2 * 3
// * tan(30) = 3.46 units high and one unit covers 96 / 3.46 = 27.7 pixels. The sample points in
// the tests rest on this scale.
constexpr int W = 128;
constexpr int H = 96;

struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

// A square facing a camera that looks along +z, both UV sets spanning it.
std::shared_ptr<Mesh> MakeQuad(float half) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    m->positions = {{-half, -half, 0.0f}, {-half, half, 0.0f}, {half, half, 0.0f}, {half, -half, 0.0f}};
    m->normals.assign(4, glm::vec3(0.0f, 0.0f, -1.0f));
    // v runs downwards: the two lower corners have v = 1 and the two upper ones v = 0, so the
    // first image row lands at the top.
    m->uv0 = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    m->uv1 = m->uv0;
    // Counter-clockwise for the camera: lower left, upper right, upper left, then lower left,
    // lower right, upper right.
    m->indices = {0, 2, 1, 0, 3, 2};
    // Has to follow the positions, since the bounds are worked out from them.
    m->RecalculateBounds();
    return m;
}

// Makes a 2x2 opaque texture of one colour, 16 bytes in all. The caller must hold on to the
// result, because materials and overlay quads are given the bare pointer.
std::shared_ptr<Texture> Solid(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 4; ++i) px.insert(px.end(), {r, g, b, 255});
    return std::make_shared<Texture>(2, 2, px);
}

// Gives each test a fresh backend and a scene with one camera at the origin looking along +z and
// one sun. The scene owns the objects and components, while the fixture owns the backend and the
// quad mesh that AddQuad shares among its renderers.
class FilamentBackendTest : public test::XvfbSuite<> {
protected:

    void SetUp() override {
        ASSERT_TRUE(xvfb_->IsRunning()) << xvfb_->GetError();
        // Must come before the device is created, which finds its X server through this variable.
        setenv("DISPLAY", xvfb_->GetDisplay().c_str(), 1);
        RegisterRenderTypes();
        Screen::SetSize(W, H);
        DeviceOptions options;
        options.width = W;
        options.height = H;
        std::string error;
        backend_ = FilamentBackend::Create(options, error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // backend_ without checking it.
        ASSERT_TRUE(backend_) << error;
        quad_ = MakeQuad(1.0f);

        SceneObject* cam = scene().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        camera_ = cam->AddComponent<Camera>();
        camera_->fieldOfView = 60.0f;
        camera_->nearClipPlane = 0.1f;
        camera_->backgroundColor = Color::Black();
        // The sun comes from behind the camera's left shoulder, away from the mirror direction.
        SceneObject* sun = scene().CreateObject("Sun");
        // The sun object stands at the origin, so looking at this point sets the direction itself:
        // to the right, down and away from the camera.
        sun->transform()->LookAt(glm::vec3(0.6f, -0.6f, 1.0f));
        Light* light = sun->AddComponent<Light>();
        light->intensity = 0.2f;  // 20,000 lux
    }
    // The backend goes while the quad and the scene still exist. Left to member destruction the
    // quad would go first, as it is declared after backend_.
    void TearDown() override { backend_.reset(); }

    Scene& scene() { return loop_.scene(); }

    // Adds a renderer that uses the shared quad, sized by the object's scale instead of by a mesh
    // of its own. A half of 0.6 at x = 0.9 covers x from 0.3 to 1.5. The returned pointer belongs
    // to the scene and ends with its object.
    MeshRenderer* AddQuad(const char* name, const glm::vec3& at, std::vector<Ref<Material>> materials, float half = 1.0f) {
        SceneObject* o = scene().CreateObject(name);
        o->transform()->SetPosition(at);
        if (half != 1.0f) o->transform()->SetLocalScale(glm::vec3(half));
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = quad_.get();
        r->SetSharedMaterials(std::move(materials));
        return r;
    }

    // Renders the scene and returns its pixels. On a wrong size it records a failure and hands
    // back a black image of the right size, so that Pixel() stays within the buffer.
    std::vector<uint8_t> Read() {
        std::vector<uint8_t> px = backend_->ReadPixels(scene());
        EXPECT_EQ(px.size(), size_t(W) * H * 4);
        if (px.size() != size_t(W) * H * 4) px.assign(size_t(W) * H * 4, 0);
        return px;
    }
    // Rows are stored from the top, four bytes a pixel. The centre (64, 48) starts at byte (48 *
    // 128 + 64) * 4 = 24832. Coordinates are not checked against the image.
    static Rgb Pixel(const std::vector<uint8_t>& px, int x, int yFromTop) {
        const uint8_t* p = &px[(size_t(yFromTop) * W + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    static Rgb Centre(const std::vector<uint8_t>& px) { return Pixel(px, W / 2, H / 2); }

    LogCapture log_;
    FrameLoop loop_;
    std::unique_ptr<FilamentBackend> backend_;
    std::shared_ptr<Mesh> quad_;
    // Owned by the scene. A test that destroys the main camera must not use this pointer
    // afterwards.
    Camera* camera_ = nullptr;
};


TEST_F(FilamentBackendTest, LitColourChangedAtRunTimeChangesThePixels) {
    // With nothing in the scene the black background shows, so the colour seen later comes from
    // the quad.
    EXPECT_LT(Centre(Read()).Sum(), 10);
    auto paint = std::make_shared<Material>(Shader::Find("Showroom/Lit"), "Paint");
    paint->SetColor("_Color", Color(1, 0, 0));
    AddQuad("Quad", {0, 0, 3}, {paint.get()});
    Rgb red = Centre(Read());
    EXPECT_GT(red.r, 60);
    // Compares hue and not just brightness: with green and blue at 5 each, red has to exceed 3 *
    // 11 = 33.
    EXPECT_GT(red.r, 3 * (red.g + red.b + 1));

    paint->SetColor("_Color", Color(0, 0, 1));
    Rgb blue = Centre(Read());
    EXPECT_GT(blue.b, 60);
    EXPECT_GT(blue.b, 3 * (blue.r + blue.g + 1));
    // The counters cover the latest frame and not the whole run: one material changed since the
    // last read, and the unchanged frame below brings the count back to 0.
    EXPECT_EQ(backend_->stats().materialUploads, 1u);
    // Nothing changed: nothing is pushed.
    Read();
    EXPECT_EQ(backend_->stats().materialUploads, 0u);
    EXPECT_EQ(backend_->stats().transformUploads, 0u);
}

TEST_F(FilamentBackendTest, BakedLightWeightShowsClosedBlendAndOpenMaps) {
    auto open = Solid(0, 255, 0);
    auto closed = Solid(0, 0, 255);
    auto paint = std::make_shared<Material>(Shader::Find("Showroom/BakedLit"), "Body_Paint");
    // The two maps have pure and different colours, so the green and blue channels tell how much
    // of each map reaches the screen.
    paint->SetTexture("_LMOpen", open.get());
    paint->SetTexture("_LMClose", closed.get());
    AddQuad("Door", {0, 0, 3}, {paint.get()});
    struct Case {
        float lerp;
        Rgb seen{};
    };
    // The order matters, as the results are picked out by index below: 1 is closed, 0.5 half way,
    // 0 open.
    Case cases[] = {{1.0f}, {0.5f}, {0.0f}};
    for (Case& c : cases) {
        paint->SetFloat("_LMLerp", c.lerp);
        c.seen = Centre(Read());
    }
    const Rgb& shut = cases[0].seen;
    const Rgb& half = cases[1].seen;
    const Rgb& wide = cases[2].seen;
    EXPECT_GT(shut.b, 40);
    EXPECT_LT(shut.g, 8);  // closed: the closed (blue) map alone
    EXPECT_GT(wide.g, 40);
    EXPECT_LT(wide.b, 8);  // open: the open (green) map alone
    EXPECT_GT(half.g, 15);
    EXPECT_GT(half.b, 15);  // in between: both
    // Each map has to be dimmer half way than on its own. Adding both maps at full strength would
    // show both colours too, but would fail here.
    EXPECT_LT(half.g, wide.g);
    EXPECT_LT(half.b, shut.b);
}

TEST_F(FilamentBackendTest, PerInstanceChangesLeaveTheOtherRendererAlone) {
    auto shared = std::make_shared<Material>(Shader::Find("Showroom/Lit"), "Body_Paint");
    shared->SetColor("_Color", Color(1, 0, 0));
    MeshRenderer* left = AddQuad("Left", {-0.9f, 0, 3}, {shared.get()}, 0.6f);
    MeshRenderer* right = AddQuad("Right", {0.9f, 0, 3}, {shared.get()}, 0.6f);
    // materials() gives this renderer its own copies, unlike sharedMaterials(), so the blue set on
    // the copy must not reach the right quad.
    std::vector<Ref<Material>> mine = left->materials();
    mine[0]->SetColor("_Color", Color(0, 0, 1));
    left->SetMaterials(mine);
    std::vector<uint8_t> px = Read();
    // Columns 32 and 96 lie 32 pixels from the centre, about 1.15 units at depth 3, which is
    // inside the quads' spans of 0.3 to 1.5 on either side.
    Rgb l = Pixel(px, W / 4, H / 2), r = Pixel(px, W * 3 / 4, H / 2);
    EXPECT_GT(l.b, 3 * (l.r + 1));
    EXPECT_GT(r.r, 3 * (r.b + 1));
    EXPECT_EQ(right->sharedMaterials()[0].Get(), shared.get());
    // The copy keeps the plain name, with nothing added to it, so a lookup by material name still
    // finds it.
    EXPECT_EQ(mine[0]->name, "Body_Paint");
}

TEST_F(FilamentBackendTest, ObjectsComingMovingAndGoing) {
    auto paint = std::make_shared<Material>(Shader::Find("Showroom/Unlit"), "White");
    MeshRenderer* r = AddQuad("Quad", {0, 0, 3}, {paint.get()}, 0.4f);
    // White gives 765 in total. Unlit material needs no sun, so 600 can be asked for whatever the
    // light does.
    EXPECT_GT(Centre(Read()).Sum(), 600);
    EXPECT_EQ(backend_->stats().renderables, 1u);
    r->transform()->SetPosition({1.0f, 0, 3});  // +x is right in the image
    std::vector<uint8_t> px = Read();
    EXPECT_LT(Centre(px).Sum(), 10);
    EXPECT_GT(Pixel(px, W * 3 / 4, H / 2).Sum(), 600);
    // An inactive object loses its renderable in the backend, as the count of 0 shows, and gets
    // one again when it is switched back on.
    r->gameObject()->SetActive(false);
    EXPECT_LT(Pixel(Read(), W * 3 / 4, H / 2).Sum(), 10);
    EXPECT_EQ(backend_->stats().renderables, 0u);
    r->gameObject()->SetActive(true);
    EXPECT_GT(Pixel(Read(), W * 3 / 4, H / 2).Sum(), 600);
    // r points to a destroyed component from here on. The material has its own owner and is
    // released separately on the next line.
    scene().DestroyImmediate(r->gameObject());
    paint.reset();  // its device instance goes with it
    EXPECT_LT(Pixel(Read(), W * 3 / 4, H / 2).Sum(), 10);
    EXPECT_EQ(backend_->stats().renderables, 0u);
    EXPECT_EQ(backend_->stats().materialInstances, 0u);
    // The camera follows the main camera's transform: turned to look along +x, a quad there shows.
    auto other = std::make_shared<Material>(Shader::Find("Showroom/Unlit"), "White");
    MeshRenderer* side = AddQuad("Side", {3, 0, 0}, {other.get()}, 0.4f);
    // The quad's normal is -z. Turned by 90 degrees about y it points along -x, back at the camera
    // in the origin.
    side->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Read before the camera turns, to show that the later white comes from the camera's rotation
    // and not from the new quad alone.
    EXPECT_LT(Centre(Read()).Sum(), 10);
    camera_->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    EXPECT_GT(Centre(Read()).Sum(), 600);
}

// A one-quad glTF document in the file's own frame: the quad faces a camera on glTF's +z side.
GltfDocument QuadDocument() {
    GltfDocument d;
    GltfMaterial m;
    m.name = "Screen_Red";
    m.baseColorFactor = {1, 0, 0, 1};
    // glTF takes a missing metallic factor as 1, and bare metal has no diffuse colour to show
    // under the sun. With 0 the red is visible.
    m.metallicFactor = 0.0f;
    d.materials = {m};
    GltfPrimitive p;
    p.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    p.normals.assign(4, glm::vec3(0, 0, 1));
    p.uv0 = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    p.indices = {0, 1, 2, 0, 2, 3};  // counter-clockwise seen from +z
    p.material = 0;
    d.meshes.push_back({"Plate", {p}});
    GltfNode n;
    n.name = "Plate";
    n.mesh = 0;
    d.nodes = {n};
    // The document links its parts by index: root 0 is the node, whose mesh 0 has a primitive that
    // uses material 0.
    d.defaultSceneRoots = {0};
    return d;
}

TEST_F(FilamentBackendTest, GltfModelRendersWithItsMaterialNames) {
    auto model = ModelImporter::FromDocument(QuadDocument(), "plate");
    // The plate faces glTF's +z; the camera looks at it from there, turned round to face -z.
    SceneObject* plate = scene().Instantiate(*model->Root());
    ASSERT_NE(plate, nullptr);
    camera_->transform()->SetPosition({0, 0, 3});
    camera_->transform()->SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    Light* sun = scene().FindObjectOfType<Light>();
    // The fixture's sun direction turned by 180 degrees about y, like the camera: x and z change
    // sign and y stays, so the plate is lit at the same angle as the quads elsewhere.
    sun->transform()->LookAt(glm::vec3(-0.6f, -0.6f, -1.0f));
    Rgb red = Centre(Read());
    EXPECT_GT(red.r, 60);
    EXPECT_GT(red.r, 3 * (red.g + red.b + 1));

    // Recolour through the name, as presets do.
    auto* r = plate->GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    auto slots = r->materials();
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0]->name, "Screen_Red");
    slots[0]->SetColor("_Color", Color(0, 1, 0));
    r->SetMaterials(slots);
    Rgb green = Centre(Read());
    EXPECT_GT(green.g, 60);
    EXPECT_GT(green.g, 3 * (green.r + green.b + 1));
    // The model's own material is still red, so the recolouring reached the instantiated copy
    // alone and a later instance would start out red.
    EXPECT_EQ(model->FindMaterial("Screen_Red")->GetColor("_Color"), Color(1, 0, 0));
}

TEST_F(FilamentBackendTest, TestCarShowsItsOutsideFromTheFrontLeft) {
    std::string error;
    auto model = ModelImporter::Import(std::string(SHOWROOM_DATA_DIR) + "/cars/testcar/testcar.glb", error);
    ASSERT_TRUE(model) << error;
    scene().Instantiate(*model->Root());
    ASSERT_TRUE(backend_->LoadStudioEnvironment(SHOWROOM_DATA_DIR, error)) << error;
    // From the car's front left, looking back at it.
    glm::vec3 eye(-4.0f, 1.6f, 5.0f), target(0, 0.6f, 0);
    camera_->transform()->SetPosition(eye);
    // Has to come after SetPosition, because the direction to the target is taken from where the
    // camera stands.
    camera_->transform()->LookAt(target);
    std::vector<uint8_t> px = Read();
    FilamentDevice::WritePng(std::string(SHOWROOM_TEST_BINARY_DIR) + "/testcar.png", px, W, H);
    // The body paint is red: the middle of the image shows more red than anything else.
    int redder = 0;
    // Scans the middle third each way. The margin of 20 over green and blue keeps grey pixels with
    // a slight tint from counting.
    for (int y = H / 3; y < H * 2 / 3; ++y)
        for (int x = W / 3; x < W * 2 / 3; ++x) {
            Rgb p = Pixel(px, x, y);
            if (p.r > p.g + 20 && p.r > p.b + 20) ++redder;
        }
    // A quarter of the middle field: 42 * 32 / 4 = 336 pixels.
    EXPECT_GT(redder, (W / 3) * (H / 3) / 4);
}

TEST_F(FilamentBackendTest, DemoSceneFileShowsTheCarOnItsFloor) {
    // The demo scene brings its own camera and sun.
    scene().DestroyImmediate(camera_->gameObject());
    // With the fixture's sun and camera gone, what is seen has to come from the file. camera_ is
    // dangling for the rest of this test.
    scene().DestroyImmediate(scene().FindObjectOfType<Light>()->gameObject());
    AssetStore store(SHOWROOM_DATA_DIR);
    // The loaders are registered with the store before the scene is loaded through it.
    RegisterRenderLoaders(store);
    std::string error;
    ASSERT_TRUE(SceneFile::Load(store, "scenes/demo-model.scene.json", scene(), error)) << error;
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->gameObject()->name, "Main Camera");
    ASSERT_NE(scene().Find("Car/testcar/TestCar/Door_FL"), nullptr);
    ASSERT_TRUE(backend_->LoadStudioEnvironment(SHOWROOM_DATA_DIR, error)) << error;
    std::vector<uint8_t> px = Read();
    FilamentDevice::WritePng(std::string(SHOWROOM_TEST_BINARY_DIR) + "/demo-model.png", px, W, H);
    int red = 0, floor = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Rgb p = Pixel(px, x, y);
            if (p.r > p.g + 30 && p.r > p.b + 30) ++red;
            // The grey floor fills the bottom rows beside the car.
            if (y > H * 7 / 8 && std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 12 && p.r > 20) ++floor;
        }
    // Of 12288 pixels more than 614 must be red.
    EXPECT_GT(red, W * H / 20);
    // The floor is counted in rows 85 to 95, which hold 1408 pixels, and more than 384 of them
    // must be grey. The lower bound of 20 on red keeps a black background from passing as floor.
    EXPECT_GT(floor, W * H / 16 / 2);
}

TEST_F(FilamentBackendTest, TexturesThatChangeOrGoAreFollowed) {
    auto map = Solid(0, 255, 0);
    auto screen = std::make_shared<Material>(Shader::Find("Showroom/Unlit"), "Radio_Screen");
    screen->SetTexture("_MainTex", map.get());
    AddQuad("Screen", {0, 0, 3}, {screen.get()});
    Rgb green = Centre(Read());
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.r, 40);
    // New pixels in the same texture asset.
    std::vector<uint8_t> red;
    for (int i = 0; i < 4; ++i) red.insert(red.end(), {255, 0, 0, 255});
    // The material is not touched here, so the backend has to notice the change on the texture
    // itself.
    ASSERT_TRUE(map->SetPixels(2, 2, red));
    Rgb nowRed = Centre(Read());
    EXPECT_GT(nowRed.r, 200);
    EXPECT_LT(nowRed.g, 40);
    // The texture released: the material samples white instead of a dead texture.
    map.reset();
    Rgb white = Centre(Read());
    EXPECT_GT(white.r, 200);
    EXPECT_GT(white.g, 200);
    EXPECT_EQ(backend_->stats().textures, 0u);
}

TEST_F(FilamentBackendTest, LightsComeAndGoWithTheirComponents) {
    Light* sun = scene().FindObjectOfType<Light>();
    // With the sun off and no environment loaded, the lit wall has nothing to light it.
    sun->SetEnabled(false);
    auto paint = std::make_shared<Material>(Shader::Find("Showroom/Lit"), "Paint");
    AddQuad("Wall", {0, 0, 3}, {paint.get()});
    Rgb dark = Centre(Read());
    EXPECT_LT(dark.Sum(), 30);
    SceneObject* lamp = scene().CreateObject("Lamp");
    // One unit in front of the wall at depth 3, well inside the range of 5 set below.
    lamp->transform()->SetPosition({0, 0, 2});
    Light* point = lamp->AddComponent<Light>();
    point->type = LightType::Point;
    point->range = 5.0f;
    point->intensity = 1.0f;
    Rgb lit = Centre(Read());
    EXPECT_GT(lit.Sum(), dark.Sum() + 60);
    scene().DestroyImmediate(lamp);
    EXPECT_LT(Centre(Read()).Sum(), 30);
    // A disabled light returns with its component, while the destroyed lamp stays gone: both ways
    // of leaving the scene are covered.
    sun->SetEnabled(true);
    EXPECT_GT(Centre(Read()).Sum(), 60);
}

TEST_F(FilamentBackendTest, OverlayQuadsDrawOverTheScene) {
    auto paint = std::make_shared<Material>(Shader::Find("Showroom/Unlit"), "White");
    AddQuad("Quad", {0, 0, 3}, {paint.get()});
    auto blue = Solid(0, 0, 255);
    // Bottom-left origin, y up: this quad covers the lower left quarter of the image.
    UiQuad q;
    q.rect = {0, 0, W / 2, H / 2};
    q.texture = blue.get();
    backend_->SetOverlay({q});
    std::vector<uint8_t> px = Read();
    Rgb under = Pixel(px, W / 4, H * 3 / 4);
    EXPECT_GT(under.b, 200);
    EXPECT_LT(under.r, 40);
    // This point also lies outside the white quad: 32 columns from the centre are 1.15 units, and
    // the quad ends at 1. The black background gives the low blue, so a larger quad would break
    // this check.
    Rgb above = Pixel(px, W / 4, H / 4);  // upper left: the scene, no overlay
    EXPECT_LT(above.b, 40);
    // An overlay stays in place from frame to frame until it is replaced, so an empty list is what
    // removes it.
    backend_->SetOverlay({});
    EXPECT_LT(Pixel(Read(), W / 4, H * 3 / 4).b, 40);
}

// A picture on the overlay shows the colours of its file: the overlay has no post-processing to
// encode again what an sRGB decode would take away (145 would show as 72).
TEST_F(FilamentBackendTest, OverlayPicturesShowTheirStoredColours) {
    for (uint8_t level : {uint8_t(64), uint8_t(145), uint8_t(245)}) {
        auto grey = Solid(level, level, level);
        // The test is about textures marked sRGB. Without the mark there would be no decode to
        // guard against.
        ASSERT_TRUE(grey->srgb);
        UiQuad q;
        q.rect = {0, 0, W, H};
        q.texture = grey.get();
        backend_->SetOverlay({q});
        Rgb shown = Centre(Read());
        EXPECT_NEAR(shown.r, level, 3) << "stored " << int(level);
        EXPECT_NEAR(shown.b, level, 3) << "stored " << int(level);
    }
    // The last grey texture ended with its loop round, so the overlay that points to it is taken
    // away before another frame is drawn.
    backend_->SetOverlay({});
}

TEST_F(FilamentBackendTest, CameraBackgroundShowsAsGivenBehindTheScene) {
    // A picture of a reddish top half over a greenish bottom half, at another size than the view.
    constexpr int PW = 40, PH = 30;
    // 40x30 has the same 4:3 shape as the view, so the picture is scaled without a question of
    // cropping or stretching.
    std::vector<uint8_t> picture;
    for (int y = 0; y < PH; ++y)
        for (int x = 0; x < PW; ++x) {
            if (y < PH / 2) picture.insert(picture.end(), {200, 60, 40, 255});
            else picture.insert(picture.end(), {30, 170, 90, 255});
        }
    auto paint = std::make_shared<Material>(Shader::Find("Showroom/Unlit"), "White");
    AddQuad("Quad", {0, 0, 3}, {paint.get()}, 0.3f);
    CameraBackground::Set(PW, PH, picture);
    std::vector<uint8_t> px = Read();
    // The corners are far from the white quad, which reaches about 8 pixels from the centre (0.3 *
    // 27.7).
    Rgb top = Pixel(px, 4, 4), bottom = Pixel(px, W - 5, H - 5), middle = Centre(px);
    EXPECT_NEAR(top.r, 200, 3);
    EXPECT_NEAR(top.g, 60, 3);
    EXPECT_NEAR(top.b, 40, 3);
    EXPECT_NEAR(bottom.r, 30, 3);
    EXPECT_NEAR(bottom.g, 170, 3);
    EXPECT_NEAR(bottom.b, 90, 3);
    // The scene stays in front of it.
    EXPECT_GT(middle.Sum(), 3 * 220);

    // A new picture replaces it; clearing it brings back the camera's background colour.
    for (size_t i = 0; i < picture.size(); i += 4) picture[i] = 0, picture[i + 1] = 0, picture[i + 2] = 250;
    CameraBackground::Set(PW, PH, picture);
    EXPECT_GT(Pixel(Read(), 4, 4).b, 240);
    // The background is set through static functions and not through the scene, so it has to be
    // cleared here or it could show up in later tests.
    CameraBackground::Clear();
    px = Read();
    EXPECT_LT(Pixel(px, 4, 4).Sum(), 10);
    EXPECT_GT(Centre(px).Sum(), 3 * 220);
}

TEST_F(FilamentBackendTest, ThousandsOfObjectsComeAndGoBetweenFrames) {
    // Syncs without drawn frames in between must not overflow the engine's command buffer:
    // each round makes and drops a thousand renderables and material instances.
    auto paint = std::make_shared<Material>(Shader::Find("Showroom/Unlit"), "White");
    for (int round = 0; round < 4; ++round) {
        SceneObject* group = scene().CreateObject("Group");
        for (int i = 0; i < 1000; ++i) {
            SceneObject* o = scene().CreateObject("Cube", group->transform());
            // A grid of 40 by 25: x runs from -2.0 to 1.9 and y from -1.2 to 1.2.
            o->transform()->SetPosition({float(i % 40) * 0.1f - 2.0f, float(i / 40) * 0.1f - 1.2f, 5.0f});
            o->transform()->SetLocalScale(glm::vec3(0.05f));
            auto* r = o->AddComponent<MeshRenderer>();
            // All cubes share one mesh, which leaves the renderables and material instances as
            // what grows here.
            r->mesh = Mesh::Cube();
            r->SetSharedMaterials({paint.get()});
            r->materials()[0]->SetColor("_Color", Color(1, float(i) / 1000.0f, 1));  // a device instance each
        }
        backend_->Sync(scene());
        // Exactly 1000 in the later rounds too, so the objects of the round before have been given
        // back.
        EXPECT_EQ(backend_->stats().materialInstances, 1000u);
        EXPECT_EQ(backend_->stats().renderables, 1000u);
        scene().DestroyImmediate(group);
    }
    EXPECT_LT(Centre(Read()).Sum(), 10);
    EXPECT_EQ(backend_->stats().renderables, 0u);
}

TEST_F(FilamentBackendTest, MoreMeshesThanFilamentHoldsAreLeftOutWithOneError) {
    // Filament 1.9 crashes at about 1,600 meshes; a model with thousands of separate meshes
    // is drawn as far as it fits.
    auto paint = std::make_shared<Material>(Shader::Find("Showroom/Unlit"), "White");
    std::vector<std::shared_ptr<Mesh>> meshes;
    SceneObject* group = scene().CreateObject("Group");
    for (int i = 0; i < 2500; ++i) {
        // A mesh for every object, kept alive by the vector because the renderer gets just the
        // bare pointer.
        meshes.push_back(MakeQuad(0.02f));
        SceneObject* o = scene().CreateObject("Part", group->transform());
        o->transform()->SetPosition({float(i % 50) * 0.08f - 2.0f, float(i / 50) * 0.05f - 1.2f, 5.0f});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = meshes.back().get();
        r->SetSharedMaterials({paint.get()});
    }
    std::vector<uint8_t> px = Read();
    // A second frame with the same surplus, to show that the error is logged once and not once a
    // frame or once a mesh.
    backend_->Render(scene());
    EXPECT_EQ(log_.Count("mesh renderers are not drawn"), 1u) << testing::PrintToString(log_.Lines());
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "cannot hold another mesh"));
    EXPECT_LT(backend_->device().GetUsage().meshes, 1600u);
    EXPECT_GT(backend_->device().GetUsage().meshes, 500u);

    // Room made is used: with the group gone a new one draws in full.
    scene().DestroyImmediate(group);
    // This frame lets the backend see that the group is gone and drop its device meshes, before
    // the scene meshes themselves are released.
    backend_->Render(scene());
    meshes.clear();
    auto* r = AddQuad("Single", {0.0f, 0.0f, 3.0f}, {paint.get()});
    (void)r;
    EXPECT_GT(Centre(Read()).Sum(), 600);
}

TEST_F(FilamentBackendTest, MeshTheDeviceRefusesIsNamedInAnError) {
    auto broken = MakeQuad(1.0f);
    broken->name = "Broken";
    // Set after MakeQuad has worked out the bounds, so they stay finite and the position itself is
    // what must be caught.
    broken->positions[2].x = NAN;
    auto paint = std::make_shared<Material>(Shader::Find("Showroom/Unlit"), "White");
    SceneObject* o = scene().CreateObject("Part");
    o->transform()->SetPosition({0.0f, 0.0f, 3.0f});
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = broken.get();
    r->SetSharedMaterials({paint.get()});
    Read();
    // The broken mesh is met again in this frame, but its error must still appear once.
    Read();
    EXPECT_EQ(log_.Count("mesh 'Broken' is not drawn: mesh position that is not a finite number"), 1u)
        << testing::PrintToString(log_.Lines());
}

}  // namespace
}  // namespace showroom
