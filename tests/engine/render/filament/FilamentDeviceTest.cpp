/*
 * Exercises the device layer directly, without a scene: meshes, textures, material instances and
 * renderables are made through handles, and the image is read back and sampled. The order is the
 * same throughout: create a material instance, set its parameters, build a renderable from a mesh
 * and that instance, place it, then read. Besides colours and positions, the tests pin what the
 * device refuses, such as bad meshes, unknown parameters, stale handles, damaged environment files
 * and more objects than Filament can hold. The fixture makes a new device for each test, so
 * handles and usage counts start afresh.
 */
#include "engine/render/filament/FilamentDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "XWindow.h"
#include "XvfbSuite.h"

namespace showroom {
namespace {

constexpr uint32_t W = 128;
constexpr uint32_t H = 96;

struct Rgb {
    int r, g, b;
};

// A square facing the camera (normal -z), counter-clockwise seen from the front, centred on the origin.
MeshData MakeQuad(float half) {
    // Gives four positions with matching normals and UVs, and six indices that may run from 0 to
    // 3. No submeshes are listed, and the mesh is drawn with a single material instance. Tests
    // damage one field of this valid mesh at a time.
    MeshData mesh;
    mesh.positions = {{-half, -half, 0.0f}, {-half, half, 0.0f}, {half, half, 0.0f}, {half, -half, 0.0f}};
    mesh.normals.assign(4, glm::vec3(0.0f, 0.0f, -1.0f));
    mesh.uv0 = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    mesh.indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

glm::mat4 At(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)); }

// Owns one headless device per test, with a black background, a camera at the origin and a sun.
// The helpers work on device_, so a test that resets it has to do without them.
class FilamentDeviceTest : public test::XvfbSuite<> {
protected:

    void SetUp() override {
        ASSERT_TRUE(xvfb_->IsRunning()) << xvfb_->GetError();
        // The device looks up its X server through this variable, so it is set before Create.
        setenv("DISPLAY", xvfb_->GetDisplay().c_str(), 1);
        DeviceOptions options;
        options.width = W;
        options.height = H;
        std::string error;
        device_ = FilamentDevice::Create(options, error);
        ASSERT_TRUE(device_) << error;
        device_->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        // Camera at the origin looking along +z; the sun lights quads facing it from the side, away
        // from the mirror direction so highlights stay off the centre.
        device_->SetCamera(glm::mat4(1.0f), 60.0f, 0.1f, 100.0f);
        // The vector is the way the light travels: right, down and forward, onto faces that point
        // towards the camera.
        device_->SetSun({0.6f, -0.6f, 1.0f}, {1.0f, 1.0f, 1.0f}, 20000.0f);
    }

    // Takes the row from the top. The overlay calls count y from the bottom instead, so tests
    // convert with H minus y.
    Rgb Pixel(const std::vector<uint8_t>& px, uint32_t x, uint32_t yFromTop) const {
        const uint8_t* p = &px[(std::size_t(yFromTop) * W + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb Centre(const std::vector<uint8_t>& px) const { return Pixel(px, W / 2, H / 2); }

    // Reads the frame at the fixture's size. A wrong size is recorded as a failure and replaced by
    // a black image, so later indexing stays in range. After a Resize, tests call ReadPixels
    // themselves.
    std::vector<uint8_t> Read() {
        std::vector<uint8_t> px = device_->ReadPixels();
        EXPECT_EQ(px.size(), std::size_t(W) * H * 4);
        if (px.size() != std::size_t(W) * H * 4) px.assign(std::size_t(W) * H * 4, 0);
        return px;
    }

    // The pixel vector ends with this function, so CreateTexture must be done with the bytes when
    // it returns.
    TextureHandle Solid(uint8_t r, uint8_t g, uint8_t b, bool srgb = true) {
        std::vector<uint8_t> px = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
        return device_->CreateTexture({2, 2, px.data(), srgb, false});
    }

    // Makes a new mesh on every call and drops its handle, so the mesh lives on until the device
    // goes. Tests that need to destroy or share a mesh create it themselves.
    RenderableHandle Quad(MaterialInstanceHandle mi, const glm::mat4& world, float half = 1.0f) {
        MeshHandle mesh = device_->CreateMesh(MakeQuad(half));
        RenderableHandle r = device_->CreateRenderable(mesh, {mi}, false, false);
        device_->SetTransform(r, world);
        return r;
    }

    std::unique_ptr<FilamentDevice> device_;
};


TEST_F(FilamentDeviceTest, LitQuadShowsItsBaseColorAndFollowsChanges) {
    std::vector<uint8_t> empty = Read();
    Rgb clear = Centre(empty);
    EXPECT_LT(clear.r + clear.g + clear.b, 10);

    MaterialInstanceHandle mi = device_->CreateMaterialInstance(ShaderKind::Lit);
    ASSERT_TRUE(device_->SetFloat4(mi, "baseColor", {1.0f, 0.0f, 0.0f, 1.0f}));
    Quad(mi, At(0.0f, 0.0f, 3.0f));
    Rgb red = Centre(Read());
    EXPECT_GT(red.r, 60);
    EXPECT_GT(red.r, 3 * (red.g + red.b + 1));

    // The parameter is changed on the instance that is already in use; no new renderable is made
    // for it.
    ASSERT_TRUE(device_->SetFloat4(mi, "baseColor", {0.0f, 0.0f, 1.0f, 1.0f}));
    Rgb blue = Centre(Read());
    EXPECT_GT(blue.b, 60);
    EXPECT_GT(blue.b, 3 * (blue.r + blue.g + 1));
}

// Preparing the materials draws into a target of its own and takes its objects away again: the
// picture, what the device holds and later changes are as they would be without it.
TEST_F(FilamentDeviceTest, PreparingMaterialsLeavesPictureAndObjectsAsTheyWere) {
    MaterialInstanceHandle mi = device_->CreateMaterialInstance(ShaderKind::Lit);
    ASSERT_TRUE(device_->SetFloat4(mi, "baseColor", {1.0f, 0.0f, 0.0f, 1.0f}));
    Quad(mi, At(0.0f, 0.0f, 3.0f));
    const std::vector<uint8_t> before = Read();
    // Taken after a full read, so the counts include the quad, its mesh and its material instance.
    const FilamentDevice::Usage usage = device_->GetUsage();

    EXPECT_TRUE(device_->PrepareMaterials());
    EXPECT_TRUE(device_->PrepareMaterials());  // again, as a second host start would

    // The same picture, but for the frame-to-frame dithering of the post-processing.
    const std::vector<uint8_t> again = Read();
    int largest = 0;
    // Keeps the largest difference of any one channel over the whole image, so a single wrong
    // pixel is enough to fail.
    for (std::size_t i = 0; i < before.size(); ++i) largest = std::max(largest, std::abs(int(again[i]) - int(before[i])));
    EXPECT_LE(largest, 2);
    const FilamentDevice::Usage after = device_->GetUsage();
    EXPECT_EQ(after.meshes, usage.meshes);
    EXPECT_EQ(after.primitives, usage.primitives);
    EXPECT_EQ(after.materialInstances, usage.materialInstances);
    EXPECT_EQ(after.textures, usage.textures);
    // The instance made before the preparation must still take new values and show them.
    ASSERT_TRUE(device_->SetFloat4(mi, "baseColor", {0.0f, 0.0f, 1.0f, 1.0f}));
    Rgb blue = Centre(Read());
    EXPECT_GT(blue.b, 60);
    EXPECT_GT(blue.b, 3 * (blue.r + blue.g + 1));
}

// Our frame is left-handed with z forward: +x lands on the right of the image, +y at the top, and
// a camera turned by +90 degrees of yaw looks along +x.
TEST_F(FilamentDeviceTest, PlacesObjectsInOurFrame) {
    MaterialInstanceHandle mi = device_->CreateMaterialInstance(ShaderKind::Unlit);
    // One quad is moved through all the cases. Its half size of 0.4 leaves the rest of the image
    // free for the pixel that must stay empty.
    RenderableHandle quad = Quad(mi, glm::mat4(1.0f), 0.4f);
    struct Case {
        const char* name;
        glm::mat4 object;
        glm::mat4 camera;
        uint32_t x, yFromTop;  // a pixel that must show the quad
        uint32_t emptyX, emptyYFromTop;
    };
    // Used both as the camera's pose and to turn the quad. SetCamera takes the pose itself, not
    // its inverse.
    glm::mat4 yaw90 = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0));
    // In the first two cases the empty pixel mirrors the lit one: columns 96 and 32, then rows 24
    // and 72. A flipped axis would therefore fail both checks. In the third the quad is turned
    // first and then moved to x = 3, so that it faces the origin.
    const Case cases[] = {
        {"right", At(1.0f, 0.0f, 3.0f), glm::mat4(1.0f), W * 3 / 4, H / 2, W / 4, H / 2},
        {"top", At(0.0f, 0.8f, 3.0f), glm::mat4(1.0f), W / 2, H / 4, W / 2, H * 3 / 4},
        {"yawed camera", At(3.0f, 0.0f, 0.0f) * yaw90, yaw90, W / 2, H / 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device_->SetTransform(quad, c.object);
        device_->SetCamera(c.camera, 60.0f, 0.1f, 100.0f);
        std::vector<uint8_t> px = Read();
        Rgb on = Pixel(px, c.x, c.yFromTop);
        Rgb off = Pixel(px, c.emptyX, c.emptyYFromTop);
        EXPECT_GT(on.r + on.g + on.b, 600);
        EXPECT_LT(off.r + off.g + off.b, 10);
    }
}

TEST_F(FilamentDeviceTest, BakedLightBlendsFromOpenToClosedMap) {
    MaterialInstanceHandle mi = device_->CreateMaterialInstance(ShaderKind::BakedLit);
    ASSERT_TRUE(device_->SetTexture(mi, "lmOpen", Solid(0, 255, 0)));
    ASSERT_TRUE(device_->SetTexture(mi, "lmClose", Solid(255, 0, 0)));
    Quad(mi, At(0.0f, 0.0f, 3.0f));

    // Returns red's part of red plus green, so overall brightness drops out: 100 and 100 give 100
    // / 201, about 0.5. The added 1 keeps the divisor above zero, and the check before it makes
    // sure the share is not taken from a nearly black pixel.
    auto redShare = [&](float lerp) {
        EXPECT_TRUE(device_->SetFloat(mi, "lmLerp", lerp));
        Rgb c = Centre(Read());
        EXPECT_GT(c.r + c.g, 60) << "lerp " << lerp;
        return double(c.r) / double(c.r + c.g + 1);
    };
    double closed = redShare(1.0f);
    double half = redShare(0.5f);
    double open = redShare(0.0f);
    EXPECT_GT(closed, 0.9);
    EXPECT_LT(open, 0.1);
    // Half way has to stay 0.2 clear of both ends. An exact 0.5 is not asked for, since displayed
    // values need not follow the blend in a straight line.
    EXPECT_GT(half, open + 0.2);
    EXPECT_LT(half, closed - 0.2);
}

TEST_F(FilamentDeviceTest, BakedLitWithoutLightMapsLooksLikeLit) {
    MaterialInstanceHandle baked = device_->CreateMaterialInstance(ShaderKind::BakedLit);
    MaterialInstanceHandle lit = device_->CreateMaterialInstance(ShaderKind::Lit);
    // Same colour, size and depth for both, so the shader kind is the difference that counts.
    for (auto mi : {baked, lit}) ASSERT_TRUE(device_->SetFloat4(mi, "baseColor", {0.2f, 0.6f, 0.9f, 1.0f}));
    Quad(baked, At(-0.8f, 0.0f, 3.0f), 0.5f);
    Quad(lit, At(0.8f, 0.0f, 3.0f), 0.5f);
    std::vector<uint8_t> px = Read();
    // Columns 44 and 84 lie at equal distances from the centre, one on each quad.
    Rgb a = Pixel(px, W / 2 - 20, H / 2);
    Rgb b = Pixel(px, W / 2 + 20, H / 2);
    EXPECT_GT(a.b, 60);
    // Six steps of room are left because the two quads are seen from slightly different angles.
    EXPECT_NEAR(a.r, b.r, 6);
    EXPECT_NEAR(a.g, b.g, 6);
    EXPECT_NEAR(a.b, b.b, 6);
}

TEST_F(FilamentDeviceTest, UnlitShowsMainTexTimesColor) {
    MaterialInstanceHandle mi = device_->CreateMaterialInstance(ShaderKind::Unlit);
    ASSERT_TRUE(device_->SetTexture(mi, "mainTex", Solid(40, 200, 60)));
    Quad(mi, At(0.0f, 0.0f, 3.0f));
    Rgb textured = Centre(Read());
    // Green must lead by a factor of two, while the exact value is left open. The colour factor
    // has not been set yet, so its default must let the texture through.
    EXPECT_GT(textured.g, 120);
    EXPECT_GT(textured.g, 2 * textured.r);
    EXPECT_GT(textured.g, 2 * textured.b);

    // A black colour factor removes the texture entirely.
    ASSERT_TRUE(device_->SetFloat4(mi, "color", {0.0f, 0.0f, 0.0f, 1.0f}));
    Rgb black = Centre(Read());
    EXPECT_LT(black.r + black.g + black.b, 10);
}

TEST_F(FilamentDeviceTest, TransparentKindsBlendWithWhatIsBehind) {
    MaterialInstanceHandle back = device_->CreateMaterialInstance(ShaderKind::Unlit);
    device_->SetFloat4(back, "color", {0.0f, 0.0f, 1.0f, 1.0f});
    // The blue backdrop stands behind the panes and stays for all three kinds.
    Quad(back, At(0.0f, 0.0f, 4.0f), 3.0f);
    struct Case {
        ShaderKind kind;
        const char* colorName;
    };
    // The name of the colour parameter differs: the unlit kind calls it color, the two lit kinds
    // baseColor.
    for (const Case& c : {Case{ShaderKind::UnlitTransparent, "color"}, Case{ShaderKind::LitTransparent, "baseColor"},
                          Case{ShaderKind::BakedLitTransparent, "baseColor"}}) {
        SCOPED_TRACE(int(c.kind));
        MaterialInstanceHandle glass = device_->CreateMaterialInstance(c.kind);
        ASSERT_TRUE(device_->SetFloat4(glass, c.colorName, {1.0f, 0.0f, 0.0f, 0.5f}));
        RenderableHandle pane = Quad(glass, At(0.0f, 0.0f, 2.0f), 0.5f);
        Rgb seen = Centre(Read());
        // At alpha 0.5 both the red pane and the blue behind it must be visible, whether or not
        // the pane is lit.
        EXPECT_GT(seen.r, 40);
        EXPECT_GT(seen.b, 40);
        // At alpha 0 the pane must vanish altogether. For the lit kinds that includes the light
        // they reflect, which would otherwise add to the red.
        ASSERT_TRUE(device_->SetFloat4(glass, c.colorName, {1.0f, 0.0f, 0.0f, 0.0f}));
        Rgb clear = Centre(Read());
        EXPECT_LT(clear.r, 20);
        EXPECT_GT(clear.b, 150);
        // Removed so that the next kind blends with the backdrop and not with this pane.
        device_->DestroyRenderable(pane);
    }
}

TEST_F(FilamentDeviceTest, DestroyingABoundTextureFallsBackToWhite) {
    MaterialInstanceHandle mi = device_->CreateMaterialInstance(ShaderKind::Unlit);
    TextureHandle green = Solid(0, 255, 0);
    ASSERT_TRUE(device_->SetTexture(mi, "mainTex", green));
    Quad(mi, At(0.0f, 0.0f, 3.0f));
    Rgb before = Centre(Read());
    EXPECT_LT(before.r, 40);
    EXPECT_GT(before.g, 200);
    // The texture is still bound to an instance that is being drawn. The handle's end must not
    // leave the instance sampling memory that has been released.
    device_->DestroyTexture(green);
    Rgb after = Centre(Read());
    // Red was below 40 with the green texture, so a high value now tells white from the old
    // picture.
    EXPECT_GT(after.r, 200);
    EXPECT_GT(after.b, 200);
}

TEST_F(FilamentDeviceTest, InstancesOnASharedMeshAreIndependent) {
    MeshHandle mesh = device_->CreateMesh(MakeQuad(0.5f));
    MaterialInstanceHandle left = device_->CreateMaterialInstance(ShaderKind::Unlit);
    MaterialInstanceHandle right = device_->CreateMaterialInstance(ShaderKind::Unlit);
    device_->SetFloat4(left, "color", {1.0f, 0.0f, 0.0f, 1.0f});
    device_->SetFloat4(right, "color", {0.0f, 1.0f, 0.0f, 1.0f});
    // One mesh handle serves two renderables, each with its own instance and transform.
    device_->SetTransform(device_->CreateRenderable(mesh, {left}), At(-0.8f, 0.0f, 3.0f));
    device_->SetTransform(device_->CreateRenderable(mesh, {right}), At(0.8f, 0.0f, 3.0f));
    std::vector<uint8_t> before = Read();

    device_->SetFloat4(left, "color", {0.0f, 0.0f, 1.0f, 1.0f});
    std::vector<uint8_t> after = Read();
    Rgb leftBefore = Pixel(before, W / 2 - 20, H / 2), leftAfter = Pixel(after, W / 2 - 20, H / 2);
    Rgb rightBefore = Pixel(before, W / 2 + 20, H / 2), rightAfter = Pixel(after, W / 2 + 20, H / 2);
    EXPECT_GT(leftBefore.r, 150);
    EXPECT_GT(leftAfter.b, 150);
    EXPECT_LT(leftAfter.r, 30);
    EXPECT_GT(rightBefore.g, 150);
    // The right quad is compared with its own earlier pixels, so a change leaking over from the
    // left instance would show.
    EXPECT_NEAR(rightAfter.r, rightBefore.r, 3);
    EXPECT_NEAR(rightAfter.g, rightBefore.g, 3);
    EXPECT_NEAR(rightAfter.b, rightBefore.b, 3);
}

TEST_F(FilamentDeviceTest, ReportsParametersPerShaderKind) {
    struct Case {
        ShaderKind kind;
        const char* name;
        bool expected;
    };
    // Names belong to the device's shaders, not to the scene's materials: lmLerp is known and
    // _LMLerp is not. The light map parameters exist on the baked kinds alone, and occlusionMap on
    // Lit but not on BakedLit.
    const Case cases[] = {
        {ShaderKind::Lit, "baseColor", true},         {ShaderKind::Lit, "roughness", true},
        {ShaderKind::Lit, "normalMap", true},         {ShaderKind::Lit, "lmLerp", false},
        {ShaderKind::Lit, "lmOpen", false},           {ShaderKind::LitTransparent, "baseColor", true},
        {ShaderKind::BakedLit, "lmLerp", true},       {ShaderKind::BakedLit, "lmOpen", true},
        {ShaderKind::BakedLit, "lmClose", true},      {ShaderKind::BakedLit, "rmOpen", true},
        {ShaderKind::BakedLit, "rmClosed", true},     {ShaderKind::BakedLit, "_LMLerp", false},
        {ShaderKind::BakedLitTransparent, "lmLerp", true},
        {ShaderKind::Unlit, "mainTex", true},         {ShaderKind::Unlit, "color", true},
        {ShaderKind::Unlit, "baseColor", false},      {ShaderKind::UnlitTransparent, "mainTex", true},
        {ShaderKind::Unlit, "", false},               {ShaderKind::Lit, "occlusionMap", true},
        {ShaderKind::BakedLit, "occlusionMap", false},
    };
    for (const Case& c : cases) {
        MaterialInstanceHandle mi = device_->CreateMaterialInstance(c.kind);
        EXPECT_EQ(device_->HasParameter(mi, c.name), c.expected) << int(c.kind) << " " << c.name;
        // Handed back after each case, so the instances do not pile up in the device.
        device_->DestroyMaterialInstance(mi);
    }
}

// Unknown names and mismatched types would abort inside Filament; the device refuses them.
TEST_F(FilamentDeviceTest, SettersRefuseUnknownNamesAndWrongTypes) {
    MaterialInstanceHandle lit = device_->CreateMaterialInstance(ShaderKind::Lit);
    // An existing parameter of another shader kind counts as unknown here, since Lit has no
    // lmLerp.
    EXPECT_FALSE(device_->SetFloat(lit, "lmLerp", 1.0f));
    // The type has to match exactly. baseColor has four components and takes neither one float nor
    // three, while roughness and metallic are single floats.
    EXPECT_FALSE(device_->SetFloat(lit, "baseColor", 1.0f));
    EXPECT_FALSE(device_->SetFloat4(lit, "roughness", glm::vec4(1.0f)));
    EXPECT_FALSE(device_->SetTexture(lit, "metallic", device_->GetWhiteTexture()));
    EXPECT_FALSE(device_->SetFloat3(lit, "baseColor", glm::vec3(1.0f)));
    // emissive does have three components, so this shows that the three-float setter works and is
    // not refusing everything.
    EXPECT_TRUE(device_->SetFloat3(lit, "emissive", glm::vec3(1.0f)));
    // A default-made handle stands for no instance and is refused like an unknown name.
    EXPECT_FALSE(device_->SetFloat(MaterialInstanceHandle{}, "roughness", 1.0f));
    device_->DestroyMaterialInstance(lit);
    // A handle whose instance was destroyed is refused as well, and HasParameter answers false for
    // it.
    EXPECT_FALSE(device_->SetFloat(lit, "roughness", 1.0f));
    EXPECT_FALSE(device_->HasParameter(lit, "roughness"));
}

TEST_F(FilamentDeviceTest, RejectsInconsistentMeshes) {
    MeshData outOfRange = MakeQuad(1.0f);
    // Four vertices allow indices 0 to 3, so 4 is the first one outside.
    outOfRange.indices[2] = 4;
    MeshData shortNormals = MakeQuad(1.0f);
    // Three normals for four positions. Normals may be left out as a whole, as shown at the end,
    // but not in part.
    shortNormals.normals.pop_back();
    MeshData badSubMesh = MakeQuad(1.0f);
    // Starts at index 3 and takes 6, which reaches 9 while the mesh has 6 indices.
    badSubMesh.subMeshes = {{3, 6}};
    MeshData partial = MakeQuad(1.0f);
    // Five indices do not make whole triangles.
    partial.indices.pop_back();
    MeshData empty;
    MeshData notANumber = MakeQuad(1.0f);
    // NaN and infinity are tried separately, because a comparison that catches infinity can let
    // NaN through.
    notANumber.positions[1].y = NAN;
    MeshData infinite = MakeQuad(1.0f);
    infinite.positions[3].x = INFINITY;
    for (const MeshData* m : {&outOfRange, &shortNormals, &badSubMesh, &partial, &empty, &notANumber, &infinite}) {
        EXPECT_FALSE(device_->CreateMesh(*m).IsValid());
        // A refusal comes back as an invalid handle and leaves its reason here as text for the
        // caller to log.
        EXPECT_FALSE(device_->GetLastRefusal().empty());
    }
    MeshData noNormals = MakeQuad(1.0f);
    noNormals.normals.clear();
    EXPECT_TRUE(device_->CreateMesh(noNormals).IsValid());
}

TEST_F(FilamentDeviceTest, MeshWithAllVerticesAtOnePointIsKeptAndDrawsNothing) {
    MeshData point = MakeQuad(1.0f);
    // The point lies in front of the camera, so the mesh is not merely out of view. Its triangles
    // have no area and its bounding box no size, which is still valid input.
    for (glm::vec3& p : point.positions) p = {0.5f, 0.25f, 3.0f};
    MeshHandle mesh = device_->CreateMesh(point);
    ASSERT_TRUE(mesh.IsValid()) << device_->GetLastRefusal();
    MaterialInstanceHandle mi = device_->CreateMaterialInstance(ShaderKind::Unlit);
    EXPECT_TRUE(device_->CreateRenderable(mesh, {mi}).IsValid());
    EXPECT_LT(Centre(Read()).r, 10);
}

TEST_F(FilamentDeviceTest, CreationPastWhatFilamentHoldsIsRefusedNotACrash) {
    MeshData tiny = MakeQuad(0.01f);
    std::vector<MeshHandle> meshes;
    // The loop's end is just a stop in case nothing is refused. The refusal is expected long
    // before 3000.
    for (int i = 0; i < 3000; ++i) {
        MeshHandle m = device_->CreateMesh(tiny);
        if (!m.IsValid()) break;
        meshes.push_back(m);
    }
    // Filament 1.9 crashes at about 1,600 meshes.
    EXPECT_GT(meshes.size(), 500u);
    EXPECT_LT(meshes.size(), 1600u);
    EXPECT_NE(device_->GetLastRefusal().find("cannot hold another mesh"), std::string::npos) << device_->GetLastRefusal();
    // share is the used part of what the device allows, so 1.0 is full and creation must never go
    // past it.
    EXPECT_LE(device_->GetUsage().share, 1.0);
    EXPECT_EQ(Read().size(), std::size_t(W) * H * 4);
    // Room made is room to use.
    device_->DestroyMesh(meshes.back());
    meshes.pop_back();
    EXPECT_TRUE(device_->CreateMesh(tiny).IsValid());
    // The meshes are released first, so that the limit on frame draws is what stops the next loop.
    for (MeshHandle m : meshes) device_->DestroyMesh(m);

    // Shadow casters draw twice a frame; a frame of about 14,000 draws crashed.
    MeshHandle shared = device_->CreateMesh(MakeQuad(1.0f));
    // Red and unlit, so the reading after each loop shows plainly whether the device still draws.
    MaterialInstanceHandle mi = device_->CreateMaterialInstance(ShaderKind::Unlit);
    device_->SetFloat4(mi, "color", {1.0f, 0.0f, 0.0f, 1.0f});
    std::vector<RenderableHandle> casters;
    for (int i = 0; i < 10000; ++i) {
        RenderableHandle r = device_->CreateRenderable(shared, {mi}, true, true);
        if (!r.IsValid()) break;
        device_->SetTransform(r, At(0.0f, 0.0f, 3.0f));
        casters.push_back(r);
    }
    EXPECT_GT(casters.size(), 2000u);
    // Each caster costs two draws, so 7000 of them would be the 14000 that failed.
    EXPECT_LT(casters.size(), 7000u);
    EXPECT_NE(device_->GetLastRefusal().find("cannot draw another renderable in one frame"), std::string::npos)
        << device_->GetLastRefusal();
    EXPECT_GT(Centre(Read()).r, 200);
    // The casters count towards the same totals as the plain renderables below, so they have to be
    // gone before that limit is measured.
    for (RenderableHandle r : casters) device_->DestroyRenderable(r);

    // Renderables of one shared mesh, each a primitive: Filament 1.9 crashes at about 10,200.
    std::size_t renderables = 0;
    for (int i = 0; i < 20000; ++i) {
        // Without shadows a renderable costs fewer draws, so this loop meets the limit on objects
        // held and not the one on draws, as the refusal text confirms.
        RenderableHandle r = device_->CreateRenderable(shared, {mi}, false, false);
        if (!r.IsValid()) break;
        device_->SetTransform(r, At(0.0f, 0.0f, 3.0f));
        ++renderables;
    }
    EXPECT_GT(renderables, 2000u);
    EXPECT_LT(renderables, 10200u);
    EXPECT_NE(device_->GetLastRefusal().find("cannot hold another renderable"), std::string::npos);
    // Equal only if the casters were fully given back, since each renderable here is one
    // primitive.
    EXPECT_EQ(device_->GetUsage().primitives, renderables);
    EXPECT_GT(Centre(Read()).r, 200);  // still drawing
}

TEST_F(FilamentDeviceTest, VisibilityAndMeshLifetime) {
    MaterialInstanceHandle mi = device_->CreateMaterialInstance(ShaderKind::Unlit);
    MeshHandle mesh = device_->CreateMesh(MakeQuad(1.0f));
    RenderableHandle r = device_->CreateRenderable(mesh, {mi});
    device_->SetTransform(r, At(0.0f, 0.0f, 3.0f));
    // Destroying the mesh while it is drawn keeps it until the renderable goes.
    device_->DestroyMesh(mesh);
    Rgb shown = Centre(Read());
    EXPECT_GT(shown.r + shown.g + shown.b, 600);
    // The handle is dead for new use from the moment of DestroyMesh, even though the mesh still
    // serves the renderable made earlier.
    EXPECT_FALSE(device_->CreateRenderable(mesh, {mi}).IsValid());

    // Hiding keeps the renderable and its place, so showing it again needs no new transform.
    device_->SetVisible(r, false);
    Rgb hidden = Centre(Read());
    EXPECT_LT(hidden.r + hidden.g + hidden.b, 10);
    device_->SetVisible(r, true);
    Rgb again = Centre(Read());
    EXPECT_GT(again.r + again.g + again.b, 600);
    // The last user of the mesh goes here, which ends the mesh that DestroyMesh had left waiting.
    device_->DestroyRenderable(r);
    Rgb gone = Centre(Read());
    EXPECT_LT(gone.r + gone.g + gone.b, 10);
}

TEST_F(FilamentDeviceTest, OverlayQuadIsClippedAndUsesBottomLeftOrigin) {
    // 1x2 texture: top row red, bottom row blue.
    std::vector<uint8_t> rows = {255, 0, 0, 255, 0, 0, 255, 255};
    TextureHandle tex = device_->CreateTexture({1, 2, rows.data(), false, false});
    OverlayQuad full;
    full.rect = {0.0f, 0.0f, float(W), float(H)};
    full.texture = tex;
    full.color = {1.0f, 1.0f, 1.0f, 1.0f};
    full.clipped = true;
    // The quad covers the whole view, but the clip ends at x = 64. The picture is cut there and
    // not squeezed into the left half.
    full.clipRect = {0.0f, 0.0f, float(W) / 2, float(H)};  // left half only
    OverlayQuad bottomBand;
    // Covers columns 64 to 127 and, with y counted from the bottom, rows 80 to 95 from the top.
    // Row H - 4 = 92 is inside and the middle row 48 is not.
    bottomBand.rect = {float(W) / 2, 0.0f, float(W) / 2, 16.0f};
    // No texture is set on this quad, so its colour shows as it is.
    bottomBand.color = {0.0f, 1.0f, 0.0f, 1.0f};
    device_->SetOverlay({full, bottomBand});
    std::vector<uint8_t> px = Read();

    Rgb topLeft = Pixel(px, 10, 10);
    Rgb bottomLeft = Pixel(px, 10, H - 10);
    Rgb rightMiddle = Pixel(px, W * 3 / 4, H / 2);
    Rgb rightBottom = Pixel(px, W * 3 / 4, H - 4);
    EXPECT_GT(topLeft.r, 200);
    EXPECT_LT(topLeft.b, 40);
    EXPECT_GT(bottomLeft.b, 200);
    EXPECT_LT(bottomLeft.r, 40);
    EXPECT_LT(rightMiddle.r + rightMiddle.g + rightMiddle.b, 10);  // clipped away
    EXPECT_GT(rightBottom.g, 200);                                 // y = 0 is the bottom row
    EXPECT_LT(rightBottom.r + rightBottom.b, 40);
}

TEST_F(FilamentDeviceTest, OverlayBlendsWithAlphaOverTheScene) {
    MaterialInstanceHandle mi = device_->CreateMaterialInstance(ShaderKind::Unlit);
    device_->SetFloat4(mi, "color", {1.0f, 0.0f, 0.0f, 1.0f});
    Quad(mi, At(0.0f, 0.0f, 3.0f), 2.0f);
    OverlayQuad veil;
    veil.rect = {0.0f, 0.0f, float(W), float(H)};
    // Half of the veil and half of the scene: red and blue must both end up in the middle range,
    // with neither one covering the other.
    veil.color = {0.0f, 0.0f, 1.0f, 0.5f};
    device_->SetOverlay({veil});
    Rgb c = Centre(Read());
    EXPECT_GT(c.r, 80);
    EXPECT_GT(c.b, 80);
    EXPECT_LT(c.r, 200);
    EXPECT_LT(c.b, 200);
}

TEST_F(FilamentDeviceTest, GuiCallbackDrawsLabels) {
    int calls = 0;
    device_->SetGuiCallback([&] {
        ++calls;
        // y = 40 and height 40 reach from 40 to 80 above the bottom, which is row 96 - 80 = 16 to
        // row 96 - 40 = 56 from the top.
        device_->DrawGuiLabel({4.0f, 40.0f, 120.0f, 40.0f}, "WWWW", 32.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    });
    std::vector<uint8_t> px = Read();
    // More than one call is allowed, because a read-back may take more than one frame.
    EXPECT_GE(calls, 1);
    int yellow = 0, elsewhere = 0;
    for (uint32_t y = 0; y < H; ++y) {
        for (uint32_t x = 0; x < W; ++x) {
            Rgb p = Pixel(px, x, y);
            // Asks for bright red and green with little blue. The test for stray pixels below uses
            // a much lower level, so that faint glyph edges outside the rect count too.
            bool lit = p.r > 128 && p.g > 128 && p.b < 60;
            // The label's rect spans rows 16..56 from the top.
            if (lit && y >= 16 && y < 56) ++yellow;
            if (p.r + p.g + p.b > 30 && (y < 16 || y >= 56)) ++elsewhere;
        }
    }
    EXPECT_GT(yellow, 50);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(FilamentDeviceTest, GuiLabelWrapsAtWordsInsideItsRectAndIsClippedToIt) {
    struct Case {
        const char* name;
        glm::vec4 rect;  // bottom-left origin, y up
        const char* text;
        // A lower bound, as the font's exact line breaks are not fixed by the test.
        int minLines;    // text rows expected inside the rect
    };
    // One line of "WWW WWW WWW" at 16 px is about 95 px wide.
    const Case cases[] = {
        {"three words, one per line", {4.0f, 20.0f, 40.0f, 70.0f}, "WWW WWW WWW", 3},
        {"more lines than fit: cut at the bottom", {4.0f, 50.0f, 40.0f, 24.0f}, "WWW WWW WWW WWW", 1},
        {"one word wider than the rect", {4.0f, 20.0f, 20.0f, 70.0f}, "WWWWWWWWWWWW", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting a callback replaces the one before, so each case draws its own label and nothing
        // else.
        device_->SetGuiCallback([&] { device_->DrawGuiLabel(c.rect, c.text, 16.0f, {1.0f, 1.0f, 0.0f, 1.0f}); });
        std::vector<uint8_t> px = Read();
        // The rect in rows from the top.
        int left = int(c.rect.x), right = int(c.rect.x + c.rect.z);
        // Turns the rect upside down into rows from the top. For the second case, y = 50 and
        // height 24 give rows 96 - 74 = 22 to 96 - 50 = 46.
        int top = int(H - (c.rect.y + c.rect.w)), bottom = int(H - c.rect.y);
        int inside = 0, outside = 0, lines = 0;
        bool lastRowLit = false;
        for (int y = 0; y < int(H); ++y) {
            bool rowLit = false;
            for (int x = 0; x < int(W); ++x) {
                Rgb p = Pixel(px, uint32_t(x), uint32_t(y));
                // Dark pixels are neither inside nor outside. Everything brighter has to belong to
                // the label.
                if (p.r + p.g + p.b <= 30) continue;
                if (x >= left && x < right && y >= top && y < bottom) {
                    ++inside;
                    rowLit = true;
                } else {
                    ++outside;
                }
            }
            // A text line begins where a lit row follows an unlit one. This counts lines correctly
            // as long as a blank row separates them; touching lines would count as one.
            if (rowLit && !lastRowLit) ++lines;
            lastRowLit = rowLit;
        }
        EXPECT_GT(inside, 30);
        // Covers both ways out of the rect: too many lines at the bottom, and a single long word
        // at the right.
        EXPECT_EQ(outside, 0);
        EXPECT_GE(lines, c.minLines);
    }
}

TEST_F(FilamentDeviceTest, GuiLabelKeepsItsGlyphsAfterAnOverlayDrewWithATexture) {
    // The GUI pass reuses its material instances from frame to frame; a label drawn where an
    // overlay image was drawn the frame before must still sample the font, not that image.
    const glm::vec4 rect{4.0f, 40.0f, 120.0f, 30.0f};
    device_->SetGuiCallback([&] { device_->DrawGuiLabel(rect, "FPS: 30", 16.0f, {1.0f, 1.0f, 0.0f, 1.0f}); });
    // Counts the lit pixels in the label's rect, with y turned round as rows from the top. The
    // count tells thin glyph strokes from filled blocks.
    auto litInRect = [&](const std::vector<uint8_t>& px) {
        int lit = 0;
        for (int y = int(H - (rect.y + rect.w)); y < int(H - rect.y); ++y) {
            for (int x = int(rect.x); x < int(rect.x + rect.z); ++x) {
                Rgb p = Pixel(px, uint32_t(x), uint32_t(y));
                if (p.r + p.g + p.b > 30) ++lit;
            }
        }
        return lit;
    };
    // The reference is taken before any overlay image has been drawn. At least 30 pixels are
    // needed, or the ten percent allowed below would mean little.
    const int glyphs = litInRect(Read());
    ASSERT_GT(glyphs, 30);

    struct Case {
        const char* name;
        TextureHandle texture;
    };
    // Both an image of the caller's and the case without a texture are tried, since either one
    // replaces the font in the reused material instance.
    const Case cases[] = {{"a texture of ours", Solid(255, 255, 255)}, {"no texture (white)", TextureHandle{}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One frame with an overlay image and no label, then the label alone.
        device_->SetGuiCallback(nullptr);
        OverlayQuad q;
        q.rect = {0.0f, 0.0f, 8.0f, 8.0f};
        q.texture = c.texture;
        device_->SetOverlay({q});
        device_->RenderFrame();
        // The overlay is cleared before the label returns, so that the label is again the first
        // thing the pass draws.
        device_->SetOverlay({});
        device_->SetGuiCallback([&] { device_->DrawGuiLabel(rect, "FPS: 30", 16.0f, {1.0f, 1.0f, 0.0f, 1.0f}); });
        const int lit = litInRect(Read());
        // Solid blocks light most of each glyph's cell, several times what the glyphs do.
        EXPECT_NEAR(lit, glyphs, glyphs / 10);
    }
}

TEST_F(FilamentDeviceTest, FramesRenderedFasterThanTheGpuKeepTheGuiPassBounded) {
    // Many clip rects give the GUI pass many primitives a frame, as a busy screen does. Frames
    // come back to back, so Filament skips most of them.
    std::vector<OverlayQuad> quads;
    for (int i = 0; i < 40; ++i) {
        OverlayQuad q;
        q.rect = {float(i), 0.0f, 10.0f, 10.0f};
        q.color = {0.0f, 1.0f, 0.0f, 1.0f};
        q.clipped = true;
        // Each clip rect starts one pixel further right, so no two quads share one and they cannot
        // be merged into one primitive. The clip is larger than its quad and cuts nothing away.
        q.clipRect = {float(i), 0.0f, 20.0f, 20.0f};
        quads.push_back(q);
    }
    device_->SetOverlay(quads);
    device_->SetGuiCallback([&] { device_->DrawGuiLabel({4.0f, 40.0f, 120.0f, 40.0f}, "Label", 16.0f, {1, 1, 1, 1}); });
    // The results are ignored on purpose, since skipped frames are expected at this pace. What
    // counts is that skipped frames do not let the pass's resources grow.
    for (int frame = 0; frame < 3000; ++frame) device_->RenderFrame();
    std::vector<uint8_t> px = Read();
    // Row 91 is 4 pixels above the bottom, inside the first quads of the row.
    EXPECT_GT(Pixel(px, 5, H - 5).g, 200);  // still drawing
}

TEST_F(FilamentDeviceTest, LoadsTheStudioEnvironmentAndRefusesBadFiles) {
    std::string dir = std::string(SHOWROOM_DATA_DIR) + "/environments/studio/";
    std::string error;
    ASSERT_TRUE(device_->LoadEnvironment(dir + "studio_ibl.ktx", dir + "studio_skybox.ktx", 30000.0f, error)) << error;
    Rgb sky = Centre(Read());
    EXPECT_GT(sky.r + sky.g + sky.b, 60);  // the backdrop replaces the black clear colour

    // A file that surely exists but is not KTX, so the refusal comes from its contents and not
    // from a failed open.
    std::string notKtx = std::string(SHOWROOM_TEST_DIR) + "/CMakeLists.txt";
    EXPECT_FALSE(device_->LoadEnvironment(notKtx, "", 1.0f, error));
    EXPECT_NE(error.find("CMakeLists.txt"), std::string::npos);
    EXPECT_FALSE(device_->LoadEnvironment(dir + "missing.ktx", "", 1.0f, error));
    EXPECT_NE(error.find("missing.ktx"), std::string::npos);
}

TEST_F(FilamentDeviceTest, EnvironmentFilesAreCheckedBeforeFilamentReadsThem) {
    const std::string dir = std::string(SHOWROOM_DATA_DIR) + "/environments/studio/";
    std::ifstream in(dir + "studio_ibl.ktx", std::ios::binary);
    const std::vector<uint8_t> ibl((std::istreambuf_iterator<char>(in)), {});
    // The patches below reach up to byte 340 (64 + 272 + 4), so a file this long keeps them inside
    // the buffer.
    ASSERT_GT(ibl.size(), 400u);
    // Works on a copy, so each case has exactly one damaged field and the rest of the file stays
    // valid.
    auto patched = [&](std::size_t offset, uint32_t value) {
        std::vector<uint8_t> bytes = ibl;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    // The header ends at 64; the first key/value pair's length follows, the first level's size
    // comes after the key/value data (272 bytes here).
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The header is a 12-byte identifier followed by 32-bit fields, so field 6, the width, is at
    // byte 36 and field 10, the face count, at 52. The huge pair length sits so close to the
    // 32-bit limit that adding 16 wraps to 0, which a careless bounds check would accept. The
    // wrong face count passes level 0 and is noticed at level 1.
    const Case cases[] = {
        {"huge pair", patched(64, 0xFFFFFFF0u), "pair length"},
        {"level size off", patched(64 + 272, 1000), "mip level 0"},
        {"zero width", patched(12 + 4 * 6, 0), "zero width"},
        {"one face where there are six", patched(12 + 4 * 10, 1), "mip level 1 holds"},
    };
    const std::string scratch = ::testing::TempDir() + "showroom_bad_env.ktx";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before it is loaded.
        std::ofstream(scratch, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                      std::streamsize(c.bytes.size()));
        std::string error;
        EXPECT_FALSE(device_->LoadEnvironment(scratch, "", 1.0f, error));
        // The message has to name the file as well as the reason, because a load involves two
        // files.
        EXPECT_NE(error.find(scratch), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A bad skybox fails the load as well, before anything changes.
        EXPECT_FALSE(device_->LoadEnvironment(dir + "studio_ibl.ktx", scratch, 1.0f, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::remove(scratch.c_str());
    // After all the refused loads the device must still deliver a full frame.
    EXPECT_EQ(Read().size(), std::size_t(W) * H * 4);  // still drawing
}

TEST_F(FilamentDeviceTest, ResizeChangesTheReadBackSize) {
    device_->Resize(64, 32);
    // Read() would expect the fixture's size, so the pixels are fetched directly: 64 * 32 * 4 =
    // 8192 bytes.
    EXPECT_EQ(device_->ReadPixels().size(), 64u * 32u * 4u);
    EXPECT_EQ(device_->GetWidth(), 64u);
}

TEST_F(FilamentDeviceTest, DrawsIntoANativeWindow) {
    test::XWindow window(160, 120);
    ASSERT_NE(window.GetId(), 0u);
    DeviceOptions options;
    options.headless = false;
    options.nativeWindow = window.GetId();
    options.width = 160;
    options.height = 120;
    std::string error;
    // The fixture's headless device goes before the windowed one is made. Read(), Quad() and
    // Solid() cannot be used from here on, as they go through device_.
    device_.reset();
    auto windowed = FilamentDevice::Create(options, error);
    ASSERT_TRUE(windowed) << error;
    windowed->SetCamera(glm::mat4(1.0f), 60.0f, 0.1f, 100.0f);
    MaterialInstanceHandle mi = windowed->CreateMaterialInstance(ShaderKind::Unlit);
    windowed->SetFloat4(mi, "color", {0.0f, 1.0f, 0.0f, 1.0f});
    RenderableHandle r = windowed->CreateRenderable(windowed->CreateMesh(MakeQuad(1.0f)), {mi});
    windowed->SetTransform(r, At(0.0f, 0.0f, 3.0f));
    // A frame may be skipped, so a second attempt is allowed. The second call runs only if the
    // first returns false.
    EXPECT_TRUE(windowed->RenderFrame() || windowed->RenderFrame());
    std::vector<uint8_t> px = windowed->ReadPixels();
    ASSERT_EQ(px.size(), 160u * 120u * 4u);
    // Uses this window's width of 160 and not the fixture's W: row 60, column 80.
    const uint8_t* centre = &px[(60u * 160u + 80u) * 4];
    EXPECT_GT(centre[1], 200);
    EXPECT_LT(centre[0], 40);

    // headless is still false, so asking for a window without giving one must fail with a message
    // and not fall back to drawing off screen.
    options.nativeWindow = 0;
    EXPECT_EQ(FilamentDevice::Create(options, error), nullptr);
    EXPECT_NE(error.find("window"), std::string::npos);
}

TEST(FilamentDeviceNoDisplayTest, CreateFailsWithoutADisplay) {
    const char* saved = std::getenv("DISPLAY");
    // Copied, because the pointer from getenv may no longer be valid once the variable is changed.
    // saved itself then serves just to tell whether the variable was set.
    std::string restore = saved ? saved : "";
    unsetenv("DISPLAY");
    std::string error;
    auto device = FilamentDevice::Create(DeviceOptions{}, error);
    EXPECT_EQ(device, nullptr);
    EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;

    // A display that cannot be reached fails the same way instead of ending the process.
    setenv("DISPLAY", ":9999", 1);
    device = FilamentDevice::Create(DeviceOptions{}, error);
    EXPECT_EQ(device, nullptr);
    EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
    // Puts the environment back as it was, including the case of no variable at all, for tests
    // that run later in the same process.
    if (saved) setenv("DISPLAY", restore.c_str(), 1);
    else unsetenv("DISPLAY");
}

// UVs follow glTF: v = 0 is the first (top) row of the image, on both UV sets.
TEST_F(FilamentDeviceTest, FirstImageRowAppearsAtVZeroOnBothUvSets) {
    std::vector<uint8_t> rows = {255, 0, 0, 255, 255, 0, 0, 255,   // first row: red
                                 0, 255, 0, 255, 0, 255, 0, 255};  // second row: green
    TextureHandle tex = device_->CreateTexture({2, 2, rows.data(), true, false});
    struct Case {
        ShaderKind kind;
        const char* param;
        bool secondSet;
    };
    // One case for each UV set: mainTex is read with the first and the closed light map with the
    // second.
    for (const Case& c : {Case{ShaderKind::Unlit, "mainTex", false}, Case{ShaderKind::BakedLit, "lmClose", true}}) {
        MaterialInstanceHandle mi = device_->CreateMaterialInstance(c.kind);
        ASSERT_TRUE(device_->SetTexture(mi, c.param, tex)) << c.param;
        if (c.kind == ShaderKind::BakedLit) {
            // At 1 the closed map is the one that shows, so the picture under test is not mixed
            // with the open one.
            ASSERT_TRUE(device_->SetFloat(mi, "lmLerp", 1.0f));
        }
        MeshData mesh = MakeQuad(1.0f);
        // The second set is filled in just where it is needed. The Unlit case runs without it, so
        // it must get its picture from the first set.
        if (c.secondSet) mesh.uv1 = mesh.uv0;
        RenderableHandle r = device_->CreateRenderable(device_->CreateMesh(mesh), {mi}, false, false);
        device_->SetTransform(r, At(0.0f, 0.0f, 3.0f));
        std::vector<uint8_t> px = Read();
        // H / 5 is 19 rows, so rows 29 and 67 are read, one in each half of the quad and clear of
        // the blend between the two colours at the middle.
        Rgb top = Pixel(px, W / 2, H / 2 - H / 5), bottom = Pixel(px, W / 2, H / 2 + H / 5);
        // Compares red with green instead of asking for a level, because the baked kind changes
        // the brightness of what it shows.
        EXPECT_GT(top.r, top.g) << c.param;
        EXPECT_GT(bottom.g, bottom.r) << c.param;
        // Both kinds are drawn at the same place, so the first has to go before the second is
        // read.
        device_->DestroyRenderable(r);
    }
}


}  // namespace
}  // namespace showroom
