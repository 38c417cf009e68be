#pragma once

namespace showroom {

// Registers the UI types (components, records, enums, the font asset). Idempotent; needs the
// core and render types registered first.
void RegisterUiTypes();

}  // namespace showroom
