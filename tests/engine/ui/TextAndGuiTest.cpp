/*
 * Checks text on its way from markup to drawing: rich text is split into runs, the runs are
 * measured and wrapped using font advances, and the glyphs join images in a draw list.
 * Immediate-mode labels take a separate path through Gui to the backend's GUI pass. Expected text
 * widths are summed from the same font's advances rather than written as numbers. Gui::color is
 * shared state picked up when a label is made, so whoever changes it sets it back to white. The
 * last two tests do without the scene fixture.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include <filesystem>
#include <fstream>

#include "engine/io/AssetStore.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLoaders.h"
#include "engine/ui/UiRenderer.h"

namespace showroom::testing {

// Draws one immediate-mode label per frame.
class LabelProbe : public Component {
 public:
  void OnGUI() override {
    // The colour is global and must be set before the label call; without the reset below, later
    // labels would be black too.
    Gui::color = Color(0, 0, 0, 1);
    Gui::Label(Rect(10, 20, 300, 50), "<size=40>FPS: 60</size>");
    Gui::color = Color::White();
  }
};

namespace {

class TextAndGuiTest : public UiTestScene {
 protected:
  // Treats each byte as one code point, so it suits ASCII strings only.
  float Width(const std::string& s, float size) {
    float w = 0;
    for (char c : s) w += Font::Default()->Advance(uint32_t(c), size);
    return w;
  }
};

TEST_F(TextAndGuiTest, RichTextRunsTakeTheirSizes) {
  auto* t = MakeRect("t", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2000, 100})->gameObject()->AddComponent<Text>();
  t->fontSize = 20;
  t->text = "ab<size=60>CD</size>e";
  EXPECT_NEAR(t->preferredWidth(), Width("ab", 20) + Width("CD", 60) + Width("e", 20), 1e-3f);
  // The tallest run sets the height of the whole line.
  EXPECT_NEAR(t->preferredHeight(), Font::Default()->LineHeight(60), 1e-3f);
  // Without rich text, or with a tag that is not one, the tags are text.
  t->supportRichText = false;
  EXPECT_NEAR(t->preferredWidth(), Width("ab<size=60>CD</size>e", 20), 1e-3f);
  t->supportRichText = true;
  t->text = "<bogus>x</size>";
  // With no valid opening tag, the closing tag is literal text as well.
  EXPECT_NEAR(t->preferredWidth(), Width("<bogus>x</size>", 20), 1e-3f);
}

TEST_F(TextAndGuiTest, RichTextParserHandlesColoursAndBadTags) {
  // A size of 0 and a size that is not a number are both refused. Refused tags stay in the text
  // and do not split it, so everything after the colour tag forms a single third run.
  auto runs = ParseRichText("a<color=#FF000080>b</color><size=0>c<size=x>", 10, true);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_TRUE(runs[1].hasColor);
  // The last two hex digits are the alpha: 0x80 is 128.
  EXPECT_NEAR(runs[1].color.a, 128.f / 255.f, 1e-6f);
  EXPECT_EQ(runs[2].text, "<size=0>c<size=x>");
  Color c;
  // There are six characters after the '#', a valid length, so it is the sign that has to be
  // refused. The next string fails for its missing '#'.
  EXPECT_FALSE(ParseHexColor("#-1FFFF", c));
  EXPECT_FALSE(ParseHexColor("FF0000", c));
}

TEST_F(TextAndGuiTest, LongTextWrapsAtSpacesToTheRectWidth) {
  auto* rt = MakeRect("t", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 100});
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->fontSize = 30;
  t->text = "door roof lights";
  // The extra pixel keeps rounding from pushing "roof" to the next line, while "lights" still does
  // not fit.
  rt->SetSizeDelta({Width("door roof", 30) + 1.f, 100});
  auto lines = t->LayoutLines(rt->rect().width);
  ASSERT_EQ(lines.size(), 2u);
  // The space inside "door roof" counts as a glyph, but the one at the break belongs to neither
  // line: 9 + 1 + 6 = 16 characters.
  EXPECT_EQ(lines[0].glyphs.size(), 9u);
  EXPECT_EQ(lines[1].glyphs.size(), 6u);
  EXPECT_NEAR(t->preferredHeight(), 2 * Font::Default()->LineHeight(30), 1e-3f);
  // Sizes follow every change of what they are measured from.
  rt->SetSizeDelta({Width("door roof lights", 30) + 1.f, 100});
  EXPECT_NEAR(t->preferredHeight(), Font::Default()->LineHeight(30), 1e-3f);
  t->fontSize = 60;
  // The preferred width ignores wrapping: the rectangle is now far too narrow for this size, yet
  // the full one-line width is reported.
  EXPECT_NEAR(t->preferredWidth(), Width("door roof lights", 60), 1e-3f);
  t->lineSpacing = 2.f;
  EXPECT_GT(t->preferredHeight(), 2 * Font::Default()->LineHeight(60) - 1e-3f);
}

TEST_F(TextAndGuiTest, BadFontBytesAreRefused) {
  std::string error;
  EXPECT_EQ(Font::FromBytes("not a font", error), nullptr);
  EXPECT_FALSE(error.empty());
  // The lengths are explicit because the data contains zero bytes, which would end a plain C
  // string at once. The result is 16 bytes long.
  std::string truncated(std::string("\0\1\0\0\0\x20", 6) + std::string(10, '\0'));
  EXPECT_EQ(Font::FromBytes(truncated, error), nullptr);
  EXPECT_EQ(Font::LoadFile("/nonexistent/font.ttf", error), nullptr);
}

TEST_F(TextAndGuiTest, DrawListCarriesGeometryAlphaAndClipping) {
  auto* window = MakeRect("window", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
  window->gameObject()->AddComponent<RectMask2D>();
  window->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* img = MakeBox("img", nullptr, {200, 200}, {100, 50});
  img->color = Color(1, 0, 0, 1);
  // Passing true keeps the world position, so the image stays centred on (200, 200) inside the
  // window. It is parented before the label is made, which puts it first in the draw list.
  img->gameObject()->transform()->SetParent(window, true);
  auto* label = MakeRect("label", window, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<Text>();
  label->text = "Hi";
  label->fontSize = 40;
  h.Step();
  UiDrawList list;
  UiRenderer::Build(scene(), list);
  ASSERT_EQ(list.size(), 3u);  // the image, then two glyphs
  const UiDrawItem& q = list.items[0];
  EXPECT_EQ(q.corners[0], glm::vec2(150, 175));
  EXPECT_EQ(q.corners[2], glm::vec2(250, 225));
  // The image's own alpha of 1 is multiplied by the group's 0.5.
  EXPECT_EQ(q.color, glm::vec4(1, 0, 0, 0.5f));
  EXPECT_TRUE(q.clipped);
  // The clip rectangle is the window's own area, as x, y, width and height.
  EXPECT_EQ(q.clipRect, Rect(100, 100, 200, 200));
  EXPECT_EQ(q.texture, nullptr);
  const UiDrawItem& g = list.items[1];
  ASSERT_NE(g.texture, nullptr);
  EXPECT_GT(g.texture->width, 0);
  EXPECT_GT(g.uvRect.z, 0.f);
  // Upper-left alignment: the glyphs sit at the top of the window.
  EXPECT_GT(g.corners[1].y, 260.f);
  // The window's top edge is at 100 + 200 = 300.
  EXPECT_LE(g.corners[1].y, 300.f);
  auto quads = list.ToQuads();
  EXPECT_EQ(quads[0].rect, glm::vec4(150, 175, 100, 50));

  // Hidden by a transparent group: nothing drawn.
  window->gameObject()->GetComponent<CanvasGroup>()->alpha = 0.f;
  // Build replaces the contents of the list, so the three earlier items are gone, and it reads the
  // new alpha without another frame.
  UiRenderer::Build(scene(), list);
  EXPECT_EQ(list.size(), 0u);
}

TEST_F(TextAndGuiTest, GuiLabelStripsTagsAndFlipsToScreenPixels) {
  Gui::color = Color(0, 0, 0, 1);
  auto cmd = Gui::MakeCommand(Rect(10, 20, 300, 50), "<size=40>FPS: 60</size>", GuiStyle{}, 720);
  Gui::color = Color::White();
  EXPECT_EQ(cmd.text, "FPS: 60");
  EXPECT_FLOAT_EQ(cmd.sizePx, 40.f);
  // The input rect counts y down from the top; the command counts up from the bottom, so the lower
  // edge is at 720 - 20 - 50 = 650.
  EXPECT_EQ(cmd.rect, glm::vec4(10, 720 - 20 - 50, 300, 50));
  EXPECT_EQ(cmd.rgba, glm::vec4(0, 0, 0, 1));
}

TEST_F(TextAndGuiTest, LabelsFromOnGuiReachTheBackendsGuiPass) {
  // Assigning the new runtime directly would build it while the old one still existed, so the old
  // one is dropped first.
  runtime_.reset();
  NullBackend backend(2560, 1440);
  runtime_ = std::make_unique<UiRuntime>(h.loop(), &backend);
  scene().CreateObject("fps")->AddComponent<LabelProbe>();
  MakeBox("img", nullptr, {500, 500}, {10, 10});
  h.Step();
  backend.Render(scene());
  ASSERT_EQ(backend.guiLabels().size(), 1u);
  EXPECT_EQ(backend.guiLabels()[0].text, "FPS: 60");
  EXPECT_FLOAT_EQ(backend.guiLabels()[0].sizePx, 40.f);
  EXPECT_EQ(backend.guiLabels()[0].rgba, glm::vec4(0, 0, 0, 1));
  // The label stays out of the overlay quads; only the image is there, its corner at 500 - 10 / 2
  // = 495.
  ASSERT_EQ(backend.overlayQuads().size(), 1u);
  EXPECT_EQ(backend.overlayQuads()[0].rect, glm::vec4(495, 495, 10, 10));
  // The runtime was given the address of the local backend, so it has to go before the backend
  // leaves scope.
  runtime_.reset();
}

}  // namespace
}  // namespace showroom::testing

namespace showroom::testing {
namespace {

TEST(UiLoadersTest, AssetStoreLoadsFontsAndRefusesBrokenOnes) {
  RegisterUiTypes();
  AssetStore store(SHOWROOM_DATA_DIR);
  RegisterUiLoaders(store);
  std::string error;
  auto font = store.Load<Font>("fonts/DejaVuSans.ttf", error);
  ASSERT_NE(font, nullptr) << error;
  EXPECT_GT(font->Advance('W', 20), 5.f);
  auto dir = std::filesystem::temp_directory_path() / "showroom-ui-font-test";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // store reads it.
  std::ofstream(dir / "broken.ttf") << "this is not a font";
  AssetStore other(dir);
  // Loaders are registered per store, so the second one needs its own call.
  RegisterUiLoaders(other);
  EXPECT_EQ(other.Load<Font>("broken.ttf", error), nullptr);
  EXPECT_NE(error.find("broken.ttf"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace showroom::testing

namespace showroom::testing {
namespace {

TEST(FontTest, HugeTextScalesBoundedGlyphImages) {
  AssetStore::Get().SetRoot(SHOWROOM_DATA_DIR);
  const Font* font = Font::Default();
  ASSERT_NE(font, nullptr);
  Font::Glyph small, huge;
  ASSERT_TRUE(font->GetGlyph('M', 64, small));
  ASSERT_TRUE(font->GetGlyph('M', 1024, huge));
  EXPECT_LE(huge.texture->width, 2048);
  // The expected factor is 1024 / 64 = 16: the glyph's size on screen keeps growing although its
  // image is capped. The tolerance leaves room for rounding to whole pixels.
  EXPECT_NEAR(huge.rect.height / small.rect.height, 16.f, 0.5f);
  EXPECT_NEAR(huge.advance / small.advance, 16.f, 0.5f);
  // Code points outside the atlas show as '?', not as nothing or a crash.
  Font::Glyph other, question;
  ASSERT_TRUE(font->GetGlyph(0x4E2D, 32, other));
  ASSERT_TRUE(font->GetGlyph('?', 32, question));
  EXPECT_EQ(other.uvRect, question.uvRect);
  size_t i = 0;
  // The decoder moves the index past what it read, hence the reset before the next call. The two
  // bytes combine as (0x03 << 6) | 0x29 = 0xE9.
  EXPECT_EQ(DecodeUtf8(std::string("\xC3\xA9"), i), 0xE9u);
  i = 0;
  // A lead byte with nothing after it yields the replacement character instead of reading past the
  // end.
  EXPECT_EQ(DecodeUtf8(std::string("\xC3"), i), 0xFFFDu);
}

}  // namespace
}  // namespace showroom::testing
