#pragma once

namespace showroom {

// The fadeable list elements and the button groups, for scene files; part of RegisterMenuTypes.
void RegisterFadeAndGroupTypes();

}  // namespace showroom
