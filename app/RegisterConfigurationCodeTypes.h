#pragma once

namespace showroom {

// The components that show a car's configuration code and apply one at start-up.
void RegisterConfigurationCodeTypes();

}  // namespace showroom
