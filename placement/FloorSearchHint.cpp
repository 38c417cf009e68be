/*
 * Ends the hint by deactivating its whole object, not just this component.
 */
#include "placement/FloorSearchHint.h"

#include "engine/core/SceneObject.h"

namespace showroom {

void FloorSearchHint::Hide() { gameObject()->SetActive(false); }

}  // namespace showroom
