#pragma once

namespace showroom {
// Registers the engine core's own types (Component, Transform). Safe to call more than once.
void RegisterCoreTypes();
}
