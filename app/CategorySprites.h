#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace showroom {

// A menu group's picture; kept as scene data, nothing reads it.
struct CategorySprites {
  std::string groupId;
  Ref<Image> categoryImage;
};

}  // namespace showroom
