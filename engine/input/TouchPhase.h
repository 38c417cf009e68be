#pragma once

namespace showroom {

// The life of one finger on the screen, one value per frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* ToString(TouchPhase phase);

}  // namespace showroom
