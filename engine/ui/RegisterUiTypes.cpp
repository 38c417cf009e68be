/*
 * Enters the UI enums, records, font and components into the TypeRegistry under text names, with
 * member pointers for their fields and methods, and with their bases and interfaces. One function
 * does it in a single pass: it returns early when the types are already present, registers the
 * core and render types, then the enums, the plain records, the font and the components. The
 * loaders are set up on the AssetStore near the end. The text names are separate from the C++
 * identifiers and some differ, so renaming a member in C++ leaves its registered name as it was.
 */
#include "RegisterUiTypes.h"

#include "engine/core/RegisterCoreTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/InfiniteScroll.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLoaders.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace showroom {

void RegisterUiTypes() {
  auto& reg = TypeRegistry::Get();
  // RectTransform stands for the whole set: once it is found, everything below is taken as
  // registered and the core and render calls are skipped as well. Registering RectTransform
  // anywhere else first would therefore keep the other UI types out.
  if (reg.Find<RectTransform>()) return;
  // The core and render types go in ahead of the UI types, which name engine/core classes such as
  // Transform and Component as their bases. Because both calls are made here, a caller does not
  // have to make them beforehand.
  RegisterCoreTypes();
  RegisterRenderTypes();

  // Each entry pairs a text name with its enumerator, so the order of the list carries no meaning.
  // An enumerator added to TextAnchor needs a pair here before it is known by name.
  reg.RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                              {"UpperCenter", TextAnchor::UpperCenter},
                                              {"UpperRight", TextAnchor::UpperRight},
                                              {"MiddleLeft", TextAnchor::MiddleLeft},
                                              {"MiddleCenter", TextAnchor::MiddleCenter},
                                              {"MiddleRight", TextAnchor::MiddleRight},
                                              {"LowerLeft", TextAnchor::LowerLeft},
                                              {"LowerCenter", TextAnchor::LowerCenter},
                                              {"LowerRight", TextAnchor::LowerRight}});
  // Nested enums are registered by their bare name, without the class: RenderMode, not
  // Canvas::RenderMode. A second nested enum of the same name would need a different text name to
  // be told apart.
  reg.RegisterEnum<Canvas::RenderMode>("RenderMode", {{"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
                                                      {"ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera},
                                                      {"WorldSpace", Canvas::RenderMode::WorldSpace}});
  reg.RegisterEnum<CanvasScaler::ScaleMode>("ScaleMode",
                                            {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                             {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
  reg.RegisterEnum<ContentSizeFitter::FitMode>("FitMode",
                                               {{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                                                {"MinSize", ContentSizeFitter::FitMode::MinSize},
                                                {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}});
  reg.RegisterEnum<ScrollRect::MovementType>("MovementType", {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                                              {"Elastic", ScrollRect::MovementType::Elastic},
                                                              {"Clamped", ScrollRect::MovementType::Clamped}});
  reg.RegisterEnum<Selectable::Transition>("Transition", {{"None", Selectable::Transition::None},
                                                          {"ColorTint", Selectable::Transition::ColorTint}});
  // The registered name differs from the C++ one here: Text::Overflow is known as
  // HorizontalWrapMode, and Overflow is only one of its two values. A lookup by text has to use
  // the registered spelling.
  reg.RegisterEnum<Text::Overflow>("HorizontalWrapMode", {{"Wrap", Text::Overflow::Wrap},
                                                           {"Overflow", Text::Overflow::Overflow}});

  // Plain records such as this one and ColorBlock name no base, unlike the components further
  // down. Only the four stored sides are entered, since horizontal() and vertical() are sums
  // computed from them.
  reg.Register<RectOffset>("RectOffset")
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
  reg.Register<ColorBlock>("ColorBlock")
      .Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("selectedColor", &ColorBlock::selectedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);

  // The font is entered by name alone, without base, fields or methods, so this entry exposes none
  // of its contents.
  reg.Register<Font>("Font");

  // These members are private; the friend declaration in RectTransform is what lets this function
  // take their addresses. A write through such a pointer does not run the setters, so the local
  // position follows only at the next SyncPose. Code that fills these fields has to see to that
  // call.
  reg.Register<RectTransform>("RectTransform")
      .Base<Transform>()
      .Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_);
  reg.Register<Canvas>("Canvas")
      .Base<Component>()
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("planeDistance", &Canvas::planeDistance);
  reg.Register<CanvasScaler>("CanvasScaler")
      .Base<Component>()
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  reg.Register<GraphicRaycaster>("GraphicRaycaster").Base<Component>();
  reg.Register<CanvasGroup>("CanvasGroup")
      .Base<Component>()
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  // The mask has no data of its own to enter: its presence on an object and its enabled state are
  // the whole setting.
  reg.Register<RectMask2D>("RectMask2D").Base<Component>();

  // Image and Text name Graphic as their base and do not list colour and raycastTarget again, so a
  // field common to both belongs in this entry.
  reg.Register<Graphic>("Graphic")
      .Base<Component>()
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget);
  reg.Register<Image>("Image")
      .Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("preserveAspect", &Image::preserveAspect)
      .Method("SetNativeSize", &Image::SetNativeSize)
      .Interface<ILayoutElement>();
  reg.Register<Text>("Text")
      .Base<Graphic>()
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("supportRichText", &Text::supportRichText)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Interface<ILayoutElement>();

  // Several registered names differ from the members behind them: the six sizes drop the Value
  // suffix, so minWidth refers to minWidthValue, and layoutPriority refers to priority. Text that
  // names these fields depends on the left-hand spelling.
  reg.Register<LayoutElement>("LayoutElement")
      .Base<Component>()
      .Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidthValue)
      .Field("minHeight", &LayoutElement::minHeightValue)
      .Field("preferredWidth", &LayoutElement::preferredWidthValue)
      .Field("preferredHeight", &LayoutElement::preferredHeightValue)
      .Field("flexibleWidth", &LayoutElement::flexibleWidthValue)
      .Field("flexibleHeight", &LayoutElement::flexibleHeightValue)
      .Field("layoutPriority", &LayoutElement::priority)
      .Interface<ILayoutElement>();
  // The three layout group entries that follow state these two interfaces again instead of leaving
  // them to the base. An interface added here has to be repeated in each of them to keep that
  // pattern.
  reg.Register<LayoutGroup>("LayoutGroup")
      .Base<Component>()
      .Field("padding", &LayoutGroup::padding)
      .Field("childAlignment", &LayoutGroup::childAlignment)
      .Interface<ILayoutElement>()
      .Interface<ILayoutController>();
  // Spacing and the child flags are entered once at this level; the horizontal and vertical groups
  // add no fields and differ only in their type.
  reg.Register<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
      .Base<LayoutGroup>()
      .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
      .Interface<ILayoutElement>()
      .Interface<ILayoutController>();
  reg.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup")
      .Base<HorizontalOrVerticalLayoutGroup>()
      .Interface<ILayoutElement>()
      .Interface<ILayoutController>();
  reg.Register<VerticalLayoutGroup>("VerticalLayoutGroup")
      .Base<HorizontalOrVerticalLayoutGroup>()
      .Interface<ILayoutElement>()
      .Interface<ILayoutController>();
  // Only the controller interface is listed, not ILayoutElement: unlike the layout groups, the
  // fitter is not entered as something that reports sizes of its own.
  reg.Register<ContentSizeFitter>("ContentSizeFitter")
      .Base<Component>()
      .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
      .Field("verticalFit", &ContentSizeFitter::verticalFit)
      .Interface<ILayoutController>();

  // The registered name colors refers to the member colors_. As with the RectTransform fields, a
  // write through the member pointer stores the value and runs no setter.
  reg.Register<Selectable>("Selectable")
      .Base<Component>()
      .Field("interactable", &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("colors", &Selectable::colors_)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Interface<IPointerDownHandler>()
      .Interface<IPointerUpHandler>()
      .Interface<IPointerEnterHandler>()
      .Interface<IPointerExitHandler>();
  // Button repeats the four pointer interfaces of Selectable and adds the click handler. The
  // fields of Selectable are not repeated; they are left to the base entry.
  reg.Register<Button>("Button")
      .Base<Selectable>()
      .Field("onClick", &Button::onClick)
      .Method("Press", &Button::Press)
      .Interface<IPointerDownHandler>()
      .Interface<IPointerUpHandler>()
      .Interface<IPointerEnterHandler>()
      .Interface<IPointerExitHandler>()
      .Interface<IPointerClickHandler>();
  // The five interfaces correspond to the pointer callbacks in ScrollRect.cpp, from the potential
  // drag to the wheel. Of the two references, viewport may stay empty, because viewRect then uses
  // the object's own transform, while without content the callbacks and LateUpdate have nothing to
  // move.
  reg.Register<ScrollRect>("ScrollRect")
      .Base<Component>()
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
      .Field("onValueChanged", &ScrollRect::onValueChanged)
      .Method("StopMovement", &ScrollRect::StopMovement)
      .Interface<IInitializePotentialDragHandler>()
      .Interface<IBeginDragHandler>()
      .Interface<IDragHandler>()
      .Interface<IEndDragHandler>()
      .Interface<IScrollHandler>();
  reg.Register<InfiniteScroll>("InfiniteScroll")
      .Base<Component>()
      .Field("initByUser", &InfiniteScroll::initByUser)
      .Method("Init", &InfiniteScroll::Init);
  // This sits behind the early return too, so repeated calls to RegisterUiTypes do not set up the
  // loaders again.
  RegisterUiLoaders(AssetStore::Get());

  reg.Register<EventSystem>("EventSystem").Base<Component>().Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

}  // namespace showroom
