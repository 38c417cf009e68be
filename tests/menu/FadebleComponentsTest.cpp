/*
 * Drives the three fade components through Fade() and reads the result back from the parts they
 * control: a button's colour block, an image's colour and a canvas group's alpha. A requested
 * visibility is clamped, kept for AlphaValue() and passed on to the part, whose raycast flag
 * follows it. The fixture builds one scene object per component, each with its part beside it. The
 * last test reaches the components through the type registry instead of their own types.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/RegisterSystemTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/TestHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "menu/FadebleButton.h"
#include "menu/FadebleCanvasGroup.h"
#include "menu/FadebleImage.h"

namespace showroom::test {
namespace {

class FadebleComponentsTest : public ::testing::Test {
 protected:
  // The types are registered before the first object is created, and each fade component is added
  // after the Image, Button or CanvasGroup it works on. It looks for its parts on creation, so
  // adding it first would leave nothing to find.
  FadebleComponentsTest() {
    RegisterSystemTypes();
    Scene::SetActive(&h.scene());
    SceneObject* b = h.scene().CreateObject("Option");
    buttonImage = b->AddComponent<Image>();
    button = b->AddComponent<Button>();
    fadeButton = b->AddComponent<FadebleButton>();
    SceneObject* i = h.scene().CreateObject("Picture");
    image = i->AddComponent<Image>();
    fadeImage = i->AddComponent<FadebleImage>();
    SceneObject* g = h.scene().CreateObject("Group");
    group = g->AddComponent<CanvasGroup>();
    fadeGroup = g->AddComponent<FadebleCanvasGroup>();
  }
  // A destructor's body runs before the members are destroyed, so the active scene is cleared
  // while h still holds it.
  ~FadebleComponentsTest() override { Scene::SetActive(nullptr); }

  TestHarness h;
  Image* buttonImage = nullptr;
  Button* button = nullptr;
  FadebleButton* fadeButton = nullptr;
  Image* image = nullptr;
  FadebleImage* fadeImage = nullptr;
  CanvasGroup* group = nullptr;
  FadebleCanvasGroup* fadeGroup = nullptr;
};

TEST_F(FadebleComponentsTest, FindTheirPartsOnCreationAndStartInvisibleByTheirOwnAccount) {
  EXPECT_EQ(fadeButton->button.Get(), button);
  EXPECT_EQ(fadeButton->image.Get(), buttonImage);
  EXPECT_EQ(fadeImage->image.Get(), image);
  EXPECT_EQ(fadeGroup->canvasGroup.Get(), group);
  // No Fade() has run yet, so this 0 is the starting value and not the result of a request.
  for (IFadeble* f : std::initializer_list<IFadeble*>{fadeButton, fadeImage, fadeGroup}) EXPECT_EQ(f->AlphaValue(), 0.f);
  EXPECT_EQ(fadeButton->TransformObject(), button->transform());
  EXPECT_EQ(fadeImage->TransformObject(), image->transform());
  EXPECT_EQ(fadeGroup->TransformObject(), group->transform());
  EXPECT_EQ(fadeButton->currentColors, button->colors()) << "the button's own block is kept";
  EXPECT_EQ(fadeButton->wantedColor, Color(1, 1, 1, 1));
}

// The clamp: near-invisible snaps to 0, near-opaque to 1 (0.9 for buttons and groups, 0.98 for images).
TEST_F(FadebleComponentsTest, ClampedVisibilityPerComponent) {
  // Comparisons with NaN are false, so a clamp made only of "too low" and "too high" checks would
  // let it through. The table expects 0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    // The request comes first, then the visibility expected from each component. 0.95 becomes 1
    // for the button and the group but stays 0.95 for the image.
    float in, button, image, group;
  } cases[] = {
      {0.05f, 0, 0, 0}, {0.1f, 0, 0, 0},          {0.11f, 0.11f, 0.11f, 0.11f}, {0.5f, 0.5f, 0.5f, 0.5f},
      {0.9f, 1, 0.9f, 1}, {0.95f, 1, 0.95f, 1}, {0.98f, 1, 1, 1},             {1.f, 1, 1, 1},
      {-3.f, 0, 0, 0},  {7.f, 1, 1, 1},           {nan, 0, 0, 0},
  };
  // The same components take the rows in order, so a row also has to undo the one before: -3 must
  // switch off what 1 left visible.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    fadeButton->Fade(c.in);
    fadeImage->Fade(c.in);
    fadeGroup->Fade(c.in);
    EXPECT_FLOAT_EQ(fadeButton->AlphaValue(), c.button);
    EXPECT_FLOAT_EQ(button->colors().normalColor.a, c.button);
    EXPECT_FLOAT_EQ(fadeImage->AlphaValue(), c.image);
    EXPECT_FLOAT_EQ(image->color.a, c.image);
    EXPECT_FLOAT_EQ(fadeGroup->AlphaValue(), c.group);
    EXPECT_FLOAT_EQ(group->alpha, c.group);
    // Raycasts follow the clamped value, not the request: 0.1 ends at 0 and switches them off,
    // 0.11 keeps them on.
    EXPECT_EQ(buttonImage->raycastTarget, c.button >= 0.001f);
    EXPECT_EQ(image->raycastTarget, c.image >= 0.001f);
    EXPECT_EQ(group->blocksRaycasts, c.group >= 0.001f);
  }
}

TEST_F(FadebleComponentsTest, InvisibleButtonShowsTransparentTintsInstantlyAndIgnoresTaps) {
  // Values unlike the expected ones go in first, so the checks below show that the fade replaces
  // the colours and the multiplier: 3 becomes 1.
  ColorBlock own = button->colors();
  own.normalColor = Color(0.2f, 0.3f, 0.4f, 1);
  own.colorMultiplier = 3.f;
  button->SetColors(own);

  fadeButton->Fade(0.f);
  const ColorBlock& c = button->colors();
  for (const Color& tint : {c.normalColor, c.highlightedColor, c.pressedColor, c.selectedColor})
    EXPECT_EQ(tint, Color(1, 1, 1, 0));
  // The disabled tint is the exception: it stays opaque white while the other four lose their
  // alpha.
  EXPECT_EQ(c.disabledColor, Color(1, 1, 1, 1));
  EXPECT_EQ(c.colorMultiplier, 1.f);
  EXPECT_EQ(c.fadeDuration, 0.f) << "a component added at run time never sets a fade duration";
  EXPECT_FALSE(buttonImage->raycastTarget);
  EXPECT_EQ(fadeButton->buttonColors, c) << "the whole block goes to the button";

  fadeButton->Fade(0.6f);
  EXPECT_EQ(button->colors().pressedColor, Color(1, 1, 1, 0.6f));
  EXPECT_TRUE(buttonImage->raycastTarget);
  // The tint follows at once, without a cross-fade.
  h.Step();
  EXPECT_FLOAT_EQ(buttonImage->tint().a, 0.6f);
}

TEST_F(FadebleComponentsTest, ImageKeepsWhiteAndCanvasGroupKeepsItsOtherFlags) {
  image->color = Color(0.1f, 0.2f, 0.3f, 1);
  fadeImage->Fade(0.4f);
  EXPECT_EQ(image->color, Color(1, 1, 1, 0.4f));
  // Set to false beforehand, so that a fade which tied this flag to visibility would show at
  // Fade(1).
  group->interactable = false;
  fadeGroup->Fade(0.f);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(group->interactable);
  fadeGroup->Fade(1.f);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_FALSE(group->interactable) << "interaction is not the fade's business";
}

TEST_F(FadebleComponentsTest, WithoutTheirPartsTheyStillRecordTheVisibility) {
  SceneObject* bare = h.scene().CreateObject("Bare");
  auto* fb = bare->AddComponent<FadebleButton>();
  auto* fi = bare->AddComponent<FadebleImage>();
  auto* fg = bare->AddComponent<FadebleCanvasGroup>();
  // 0.5 lies between the clamp limits of all three, so it must come back unchanged although there
  // is no part to pass it to.
  fb->Fade(0.5f);
  fi->Fade(0.5f);
  fg->Fade(0.5f);
  EXPECT_EQ(fb->AlphaValue(), 0.5f);
  EXPECT_EQ(fi->AlphaValue(), 0.5f);
  EXPECT_EQ(fg->AlphaValue(), 0.5f);
}

TEST_F(FadebleComponentsTest, RegisteredAsFadeableForSceneFiles) {
  for (const char* name : {"FadebleButton", "FadebleImage", "FadebleCanvasGroup"}) {
    SCOPED_TRACE(name);
    const TypeDesc* t = TypeRegistry::Get().Find(name);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->Implements(typeid(IFadeble)));
  }
  const TypeDesc* t = TypeRegistry::Get().TypeOf(*fadeImage);
  ASSERT_NE(t, nullptr);
  auto* asFadeble = static_cast<IFadeble*>(t->CastTo(typeid(IFadeble), fadeImage));
  ASSERT_NE(asFadeble, nullptr);
  // Fading through the cast pointer and reading the image shows that the cast gave a working
  // IFadeble, which a non-null check alone would not.
  asFadeble->Fade(0.5f);
  EXPECT_EQ(image->color.a, 0.5f);
}

}  // namespace
}  // namespace showroom::test
