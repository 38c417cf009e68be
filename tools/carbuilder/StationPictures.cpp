/*
 * Draws a small RGB picture for a given entry, choosing for each pixel between a background colour
 * and a pattern's mark colour.
 */
#include "StationPictures.h"

#include <cmath>

namespace showroom {

std::vector<uint8_t> StationPictures::Draw(int entry) {
    struct Rgb {
        uint8_t r, g, b;
    };
    const Rgb backgrounds[COUNT] = {{6, 6, 8}, {20, 60, 170}, {200, 90, 10}, {20, 130, 50}};
    // The remainder of a negative number is negative in C++, so COUNT is added: -1 picks
    // background 3. The switch below uses the raw entry, so values outside 0 to 2 get the
    // checkerboard.
    const Rgb bg = backgrounds[(entry % COUNT + COUNT) % COUNT];
    std::vector<uint8_t> pixels(static_cast<size_t>(WIDTH * HEIGHT * 3));
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            bool mark = false;
            switch (entry) {
                case 0:  // off: one dim line across the middle
                    mark = y == HEIGHT / 2;
                    break;
                case 1: {  // level bars
                    int bar = x / 16;
                    // Scatters heights between 12 and 51 without randomness: bars 0, 1 and 2 are
                    // 12, 49 and 46 high.
                    int height = 12 + (bar * 37) % 40;
                    mark = x % 16 < 11 && HEIGHT - 6 - y < height && y < HEIGHT - 6;
                    break;
                }
                case 2: {  // a wave
                    // The factor gives roughly one full wave every 64 pixels.
                    float wave = 32.0f + 20.0f * std::sin(static_cast<float>(x) * 0.098f);
                    mark = std::fabs(static_cast<float>(y) - wave) < 4.0f;
                    break;
                }
                default:  // a checkerboard
                    mark = ((x / 16) + (y / 16)) % 2 == 0;
                    break;
            }
            uint8_t* p = &pixels[static_cast<size_t>((y * WIDTH + x) * 3)];
            Rgb c = mark ? (entry == 0 ? Rgb{60, 60, 70} : Rgb{245, 245, 240}) : bg;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    return pixels;
}

}  // namespace showroom
