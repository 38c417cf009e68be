/*
 * Describes the fadeable elements and the button group items to the type registry, with their
 * fields and methods under string names. The members are given as pointers, so a renamed member
 * fails to compile here, while a changed string compiles and no longer matches scene files that
 * use the old name.
 */
#include "RegisterFadeAndGroupTypes.h"

#include "engine/core/TypeRegistry.h"
#include "menu/ButtonGroupItem.h"
#include "menu/ButtonGroupItemUniversal.h"
#include "menu/FadebleButton.h"
#include "menu/FadebleCanvasGroup.h"
#include "menu/FadebleImage.h"
#include "menu/IFadeble.h"

namespace showroom {

void RegisterFadeAndGroupTypes() {
  auto& reg = TypeRegistry::Get();
  // FadebleButton stands for the whole set: it is registered first, and finding it means the rest
  // was done by an earlier call. Registering it alone elsewhere would make this function skip the
  // other types.
  if (reg.Find<FadebleButton>()) return;

  // The Interface entry ties the type to IFadeble, so the registry knows it as a fadeable element
  // as well as a Component.
  reg.Register<FadebleButton>("FadebleButton")
      .Base<Component>()
      .Field("buttonColors", &FadebleButton::buttonColors)
      .Field("currentColors", &FadebleButton::currentColors)
      .Field("wantedColor", &FadebleButton::wantedColor)
      .Field("button", &FadebleButton::button)
      .Field("image", &FadebleButton::image)
      .Field("alphaValue", &FadebleButton::alphaValue)
      .Method("Fade", &FadebleButton::Fade)
      .Interface<IFadeble>();
  reg.Register<FadebleImage>("FadebleImage")
      .Base<Component>()
      .Field("wantedColor", &FadebleImage::wantedColor)
      .Field("image", &FadebleImage::image)
      .Field("alphaValue", &FadebleImage::alphaValue)
      .Method("Fade", &FadebleImage::Fade)
      .Interface<IFadeble>();
  // Has no wantedColor or image, unlike the other two fadeables; it works on a canvas group.
  reg.Register<FadebleCanvasGroup>("FadebleCanvasGroup")
      .Base<Component>()
      .Field("canvasGroup", &FadebleCanvasGroup::canvasGroup)
      .Field("alphaValue", &FadebleCanvasGroup::alphaValue)
      .Method("Fade", &FadebleCanvasGroup::Fade)
      .Interface<IFadeble>();

  reg.Register<ButtonGroupItem>("ButtonGroupItem")
      .Base<Component>()
      .Field("buttonGroupId", &ButtonGroupItem::buttonGroupId)
      .Field("active", &ButtonGroupItem::active)
      .Field("deactivatable", &ButtonGroupItem::deactivatable)
      .Field("triggerEvent", &ButtonGroupItem::triggerEvent)
      .Field("activateEvent", &ButtonGroupItem::activateEvent)
      .Method("Activate", &ButtonGroupItem::Activate)
      .Method("Deactivate", &ButtonGroupItem::Deactivate)
      .Method("RemoveAllListeners", &ButtonGroupItem::RemoveAllListeners);
  // Registered directly on Component, not on ButtonGroupItem, so the fields they share are listed
  // again.
  reg.Register<ButtonGroupItemUniversal>("ButtonGroupItemUniversal")
      .Base<Component>()
      .Field("buttonGroupId", &ButtonGroupItemUniversal::buttonGroupId)
      .Field("active", &ButtonGroupItemUniversal::active)
      .Field("deactivatable", &ButtonGroupItemUniversal::deactivatable)
      .Field("activateEvent", &ButtonGroupItemUniversal::activateEvent)
      .Method("Activate", &ButtonGroupItemUniversal::Activate)
      .Method("Deactivate", &ButtonGroupItemUniversal::Deactivate)
      .Method("RemoveAllListeners", &ButtonGroupItemUniversal::RemoveAllListeners);
}

}  // namespace showroom
