#pragma once

#include <string>

namespace showroom {

// The region the application controller has stored; empty when none is stored or no
// controller is running.
std::string CurrentRegion();

}  // namespace showroom
