#pragma once

#include <cstdint>
#include <vector>

namespace showroom {

// The pictures the radio screen shows: entry 0 is the radio switched off, the others one station
// each, told apart by colour and pattern.
class StationPictures {
public:
    static constexpr int WIDTH = 128;
    static constexpr int HEIGHT = 64;
    static constexpr int COUNT = 4;
    static constexpr const char* FILES[COUNT] = {"radio_off.png", "radio_station1.png", "radio_station2.png",
                                                 "radio_station3.png"};

    // RGB, rows top down, WIDTH x HEIGHT.
    static std::vector<uint8_t> Draw(int entry);
};

}  // namespace showroom
