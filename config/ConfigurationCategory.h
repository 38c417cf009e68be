#pragma once
#include <string>
#include <vector>

#include "config/ConfigurationCategoryItem.h"
#include "config/PartsList.h"
#include "engine/core/Ref.h"

namespace showroom {

class IPartMaterialsProviter;
class LightmapController;

// How one group acts on a car: new materials for its material groups, objects switched by item.
struct ConfigurationCategory {
  std::string groupId;
  std::vector<PartsList> materialGroupParts;
  std::vector<ConfigurationCategoryItem> switchableItems;

  virtual ~ConfigurationCategory() = default;
  // Puts the preset's material i on the renderers of group i, then lets every controller
  // re-apply its baked light to the recoloured renderers. False when the preset gave no
  // materials at all (a data error, already logged).
  virtual bool ApplyColor(const IPartMaterialsProviter& preset, const std::vector<Ref<LightmapController>>& lmControllers);
};

}  // namespace showroom
