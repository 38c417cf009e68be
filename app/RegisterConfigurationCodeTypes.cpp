/*
 * Makes two components known to the type registry under fixed names, each with Component as its
 * base and with the fields that can be reached by name.
 */
#include "app/RegisterConfigurationCodeTypes.h"

#include "app/ConfigurationCodeAtStart.h"
#include "app/ConfigurationCodeText.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace showroom {

void RegisterConfigurationCodeTypes() {
  auto& reg = TypeRegistry::Get();
  // One type stands for both, so a second call returns before registering anything twice.
  if (reg.Find<ConfigurationCodeText>()) return;
  reg.Register<ConfigurationCodeText>("ConfigurationCodeText").Base<Component>().Field("shareText", &ConfigurationCodeText::shareText);
  reg.Register<ConfigurationCodeAtStart>("ConfigurationCodeAtStart")
      .Base<Component>()
      .Field("code", &ConfigurationCodeAtStart::code)
      .Field("messageText", &ConfigurationCodeAtStart::messageText)
      .Field("messagePanel", &ConfigurationCodeAtStart::messagePanel);
}

}  // namespace showroom
