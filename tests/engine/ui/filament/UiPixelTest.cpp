// A canvas drawn by the Filament backend over a 3D scene, under a private Xvfb.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XvfbSuite.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/io/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/filament/FilamentBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRuntime.h"

namespace showroom {
namespace {

constexpr int W = 320;  // canvas scale 1/8 of the 2560x1440 reference
constexpr int H = 180;

struct Rgb {
  int r, g, b;
};

class UiPixelTest : public test::XvfbSuite<> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb_->IsRunning()) << xvfb_->GetError();
    setenv("DISPLAY", xvfb_->GetDisplay().c_str(), 1);
    AssetStore::Get().SetRoot(SHOWROOM_DATA_DIR);  // the default font
    RegisterUiTypes();
    Screen::SetSize(W, H);
    DeviceOptions options;
    options.width = W;
    options.height = H;
    std::string error;
    backend_ = FilamentBackend::Create(options, error);
    ASSERT_TRUE(backend_) << error;
    runtime_ = std::make_unique<UiRuntime>(loop_, backend_.get());
  }
  void TearDown() override {
    runtime_.reset();
    backend_.reset();
  }
  Scene& scene() { return loop_.scene(); }

  RectTransform* Rect(const char* name, RectTransform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    auto* rt = scene().CreateObject(name, parent)->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }
  // Pixel at x, y counted from the bottom-left, as the UI places things.
  static Rgb At(const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = &px[(size_t(H - 1 - y) * W + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }

  LogCapture log_;
  FrameLoop loop_;
  std::unique_ptr<FilamentBackend> backend_;
  std::unique_ptr<UiRuntime> runtime_;
};


TEST_F(UiPixelTest, ImageLabelAndButtonOverTheScene) {
  // The scene: a white square in front of the camera, on black.
  SceneObject* cam = scene().CreateObject("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = Color::Black();
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  mesh->normals.assign(4, glm::vec3(0, 0, -1));
  mesh->uv0 = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  mesh->indices = {0, 2, 1, 0, 3, 2};
  mesh->RecalculateBounds();
  auto white = std::make_shared<Material>(Shader::Find("Showroom/Unlit"), "White");
  SceneObject* quad = scene().CreateObject("Quad");
  quad->transform()->SetPosition({0, 0, 3});
  auto* renderer = quad->AddComponent<MeshRenderer>();
  renderer->mesh = mesh.get();
  renderer->SetSharedMaterials({white.get()});

  SceneObject* canvasObject = scene().CreateObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<CanvasScaler>();
  canvasObject->AddComponent<GraphicRaycaster>();
  scene().CreateObject("EventSystem")->AddComponent<EventSystem>();
  RectTransform* root = canvas->rectTransform();
  // Blue image: pixels 10..90 at the bottom left.
  auto* image = Rect("Image", root, {0, 0}, {80, 80}, {640, 640})->gameObject()->AddComponent<Image>();
  image->color = Color(0, 0, 1, 1);
  // Green button: pixels 230..310 by 10..60 at the bottom right.
  auto* buttonRect = Rect("Button", root, {1, 0}, {-80, 80}, {640, 400});
  buttonRect->gameObject()->AddComponent<Image>()->color = Color(0, 1, 0, 1);
  auto* button = buttonRect->gameObject()->AddComponent<Button>();
  // White label at the top left, 30 pixels high.
  auto* label = Rect("Label", root, {0, 1}, {80, -80}, {800, 320})->gameObject()->AddComponent<Text>();
  label->text = "Hi";
  label->fontSize = 240;
  label->color = Color::White();

  loop_.Tick(1.f / 30.f);
  std::vector<uint8_t> px = backend_->ReadPixels(scene());
  ASSERT_EQ(px.size(), size_t(W) * H * 4);

  Rgb centre = At(px, W / 2, H / 2);  // the 3D square, not covered by UI
  EXPECT_GT(centre.r, 200);
  EXPECT_GT(centre.g, 200);
  Rgb blue = At(px, 50, 50);
  EXPECT_GT(blue.b, 200);
  EXPECT_LT(blue.r, 40);
  Rgb green = At(px, 270, 35);
  EXPECT_GT(green.g, 200);
  EXPECT_LT(green.r, 60);
  EXPECT_LT(At(px, 5, 5).b, 40);  // outside the image: the black background
  // The label: some bright glyph pixels and dark gaps in its box (10..110, 120..170).
  int bright = 0, dark = 0;
  for (int y = 120; y < 170; ++y)
    for (int x = 10; x < 100; ++x) {
      Rgb p = At(px, x, y);
      if (p.r > 180 && p.g > 180 && p.b > 180) ++bright;
      if (p.r < 40 && p.g < 40 && p.b < 40) ++dark;
    }
  EXPECT_GT(bright, 40);
  EXPECT_GT(dark, 200);

  // Disabled, the button shows its dimmed tint.
  button->interactable = false;
  loop_.Tick(1.f / 30.f);
  loop_.Tick(1.f / 30.f);
  loop_.Tick(1.f / 30.f);
  loop_.Tick(1.f / 30.f);
  px = backend_->ReadPixels(scene());
  Rgb dimmed = At(px, 270, 35);
  EXPECT_LT(dimmed.g, green.g - 40);
}

}  // namespace
}  // namespace showroom
