/*
 * Checks image loading, texture change tracking and a backend that draws nothing, none of which
 * needs a display. The file tests write small images to a temporary directory, load them back and
 * look at size, pixels and error text. The backend test then drives frames through the render
 * fixture's scene and reads what was recorded.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "RenderFixture.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureFile.h"
#include "engine/render/gltf/GltfImageDecoder.h"

namespace showroom {
namespace {

using test::RenderTest;

TEST(TextureFile, LoadsPngAndJpegAndNamesTheFileOnErrors) {
    std::string error;
    auto lm = LoadTextureFile(std::string(SHOWROOM_DATA_DIR) + "/cars/testcar/lm_open.png", error);
    ASSERT_TRUE(lm) << error;
    EXPECT_EQ(lm->width, 512);
    EXPECT_EQ(lm->height, 512);
    EXPECT_EQ(lm->pixels.size(), 512u * 512u * 4u);
    EXPECT_EQ(lm->name, "lm_open");

    // The process id in the name keeps test processes that run side by side out of each other's
    // directory.
    auto dir = std::filesystem::temp_directory_path() / ("showroom_tex_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A small grey JPEG written by the encoder.
    std::vector<uint8_t> grey(8 * 4 * 3, 128);
    ASSERT_NE(stbi_write_jpg((dir / "grey.jpg").string().c_str(), 8, 4, 3, grey.data(), 90), 0);
    auto jpg = LoadTextureFile((dir / "grey.jpg").string(), error);
    ASSERT_TRUE(jpg) << error;
    EXPECT_EQ(jpg->width, 8);
    EXPECT_EQ(jpg->height, 4);
    EXPECT_NEAR(jpg->pixels[0], 128, 3);
    EXPECT_EQ(jpg->pixels[3], 255);
    EXPECT_EQ(jpg->pixels[0], jpg->pixels[1]);  // grey

    std::ofstream(dir / "broken.png") << "\x89PNG but not really";
    for (const char* f : {"broken.png", "absent.jpg"}) {
        // Cleared on each round, so a file name found below comes from this load and not from the
        // one before.
        error.clear();
        EXPECT_FALSE(LoadTextureFile((dir / f).string(), error)) << f;
        EXPECT_NE(error.find(f), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

TEST(TextureFile, ImagesWiderOrTallerThanTheLimitAreRefused) {
    auto dir = std::filesystem::temp_directory_path() / ("showroom_tex_side_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Few pixels, but one side longer than a texture may be: drawing it would fail later.
    std::vector<uint8_t> row(size_t(MAX_IMAGE_SIDE + 1) * 4, 200);
    // Stride 0 lets the encoder work out the row length. Both images read the same buffer, which
    // is sized for the wider one.
    ASSERT_NE(stbi_write_png((dir / "strip.png").string().c_str(), MAX_IMAGE_SIDE + 1, 1, 4, row.data(), 0), 0);
    ASSERT_NE(stbi_write_png((dir / "edge.png").string().c_str(), MAX_IMAGE_SIDE, 1, 4, row.data(), 0), 0);
    std::string error;
    EXPECT_FALSE(LoadTextureFile((dir / "strip.png").string(), error));
    // The text spells out 8193, which is MAX_IMAGE_SIDE + 1, so a changed limit means a changed
    // string here.
    EXPECT_NE(error.find("strip.png: image of 8193x1 pixels exceeds the limit"), std::string::npos) << error;
    auto edge = LoadTextureFile((dir / "edge.png").string(), error);
    ASSERT_TRUE(edge) << error;
    EXPECT_EQ(edge->width, MAX_IMAGE_SIDE);
    std::filesystem::remove_all(dir);
}

TEST(Texture, WhiteAndPixelChecks) {
    Texture* w = Texture::White();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w, Texture::White());
    EXPECT_EQ(w->width, 2);
    for (uint8_t b : w->pixels) EXPECT_EQ(b, 255);
    Texture t;
    uint64_t v = t.Version();
    // 2 x 2 pixels of four bytes need 16 bytes, so 15 is one short. The version must stay put,
    // since a refused call changed nothing.
    EXPECT_FALSE(t.SetPixels(2, 2, std::vector<uint8_t>(15)));  // wrong size: refused
    EXPECT_EQ(t.Version(), v);
    EXPECT_TRUE(t.SetPixels(1, 2, std::vector<uint8_t>(8)));
    EXPECT_GT(t.Version(), v);
    Sprite s;
    s.texture = &t;
    s.rect = {0, 0, 32, 16};
    // The size comes from the sprite's rect (width 32, height 16), not from the 1x2 texture.
    EXPECT_EQ(s.NativeSize(), glm::vec2(32, 16));
}

TEST_F(RenderTest, NullBackendRunsTheGuiPassAndDrawsNothing) {
    NullBackend backend(64, 32);
    int calls = 0;
    backend.SetGuiCallback([&] {
        ++calls;
        backend.DrawGuiLabel({0, 0, 10, 10}, "FPS: 60", 20.0f, glm::vec4(1.0f));
    });
    backend.SetOverlay({UiQuad{{0, 0, 8, 8}}});
    EXPECT_TRUE(backend.Render(scene()));
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(backend.guiLabels().size(), 1u);
    EXPECT_EQ(backend.guiLabels()[0].text, "FPS: 60");
    EXPECT_EQ(backend.overlayQuads().size(), 1u);
    std::vector<uint8_t> px = backend.ReadPixels(scene());
    EXPECT_EQ(px.size(), 64u * 32u * 4u);
    // Reading the pixels back counts as a frame of its own: one Render plus one ReadPixels make
    // two.
    EXPECT_EQ(backend.FrameCount(), 2u);
    // Outside the GUI pass a label is refused with an error line.
    backend.DrawGuiLabel({0, 0, 1, 1}, "late", 10.0f, glm::vec4(1.0f));
    // Still the single label: neither the read-back nor the late call has made the list longer.
    EXPECT_EQ(backend.guiLabels().size(), 1u);
    std::string error;
    EXPECT_FALSE(backend.SetEnvironment("/nonexistent/ibl.ktx", "", 1.0f, error));
    EXPECT_NE(error.find("/nonexistent/ibl.ktx"), std::string::npos);
}

}  // namespace
}  // namespace showroom
