#pragma once

namespace showroom {

// Registers Asset and Template (idempotent; after RegisterCoreTypes).
void RegisterIoTypes();

}  // namespace showroom
