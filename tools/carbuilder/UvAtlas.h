#pragma once

#include "CarModel.h"

namespace showroom {

// Packs the UV1 charts of light-mapped primitives into fixed regions of one square atlas.
// Neutral primitives all point at a small tile that the bake keeps fully lit.
class UvAtlas {
public:
    static constexpr int SIZE = 512;  // texels per side of the light maps
    static constexpr int PAD = 2;     // texels around each chart, filled by dilation

    struct Rect {
        int x, y, width, height;  // texels, y counting down from the image's top row
    };

    static Rect RegionRect(AtlasRegion region);
    static const char* RegionName(AtlasRegion region);
    // Writes uv1 of every primitive; returns the texel density (texels per metre) chosen for
    // the body, door, interior and seats regions, in that order.
    static std::vector<float> Pack(CarModel& model);
};

}  // namespace showroom
