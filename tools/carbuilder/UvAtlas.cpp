/*
 * Gives every light-mapped chart its own padded place in the atlas, at one density per region.
 * Pack gathers a region's charts, orders them by lying height and bisects the scale, calling
 * Shelve without output as a yes-or-no test and once more for the positions it turns into uv1.
 * TexelSize and that final mapping must agree on padding, turning and the half-texel offset, or
 * neighbouring charts would overlap. Neutral primitives skip the packing and share one point.
 */
#include "UvAtlas.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace showroom {

namespace {

// Both pointers reach into the model's vectors, so nodes, primitives and charts must not be added
// or removed while Pack holds these.
struct ChartRef {
    MeshPrimitive* primitive;
    const MeshChart* chart;
};

// Corner of the chart's padded box, relative to its region's rectangle.
struct Placement {
    int x, y;
};

// Charts are laid lying down (wider than tall), which keeps the shelves shallow.
bool Turned(const MeshChart& chart) { return chart.size.y > chart.size.x; }

glm::vec2 LyingSize(const MeshChart& chart) {
    return Turned(chart) ? glm::vec2(chart.size.y, chart.size.x) : chart.size;
}

glm::ivec2 TexelSize(const MeshChart& chart, float scale) {
    glm::vec2 size = LyingSize(chart);
    return {static_cast<int>(std::ceil(size.x * scale)) + 1 + 2 * UvAtlas::PAD,
            static_cast<int>(std::ceil(size.y * scale)) + 1 + 2 * UvAtlas::PAD};
}

// Shelf packing, tallest charts first. Returns false when the charts do not fit.
bool Shelve(const std::vector<ChartRef>& charts, const std::vector<size_t>& order, float scale,
            const UvAtlas::Rect& rect, std::vector<Placement>* out) {
    int x = 0, y = 0, rowHeight = 0;
    if (out) out->assign(charts.size(), {0, 0});
    for (size_t index : order) {
        glm::ivec2 size = TexelSize(*charts[index].chart, scale);
        if (size.x > rect.width) return false;
        // A full shelf is closed and the next starts below its tallest chart; earlier shelves are
        // not revisited.
        if (x + size.x > rect.width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        if (y + size.y > rect.height) return false;
        if (out) (*out)[index] = {x, y};
        x += size.x;
        rowHeight = std::max(rowHeight, size.y);
    }
    return true;
}

}  // namespace

UvAtlas::Rect UvAtlas::RegionRect(AtlasRegion region) {
    switch (region) {
        // The rectangles must not overlap; seats end at x = 496, which leaves the corner tile to
        // the neutral region.
        case AtlasRegion::BODY: return {0, 0, 512, 280};
        case AtlasRegion::DOOR: return {0, 280, 232, 232};
        case AtlasRegion::INTERIOR: return {232, 280, 280, 110};
        case AtlasRegion::SEATS: return {232, 390, 264, 122};
        case AtlasRegion::NEUTRAL: break;
    }
    return {496, 496, 16, 16};
}

const char* UvAtlas::RegionName(AtlasRegion region) {
    switch (region) {
        case AtlasRegion::BODY: return "body";
        case AtlasRegion::DOOR: return "door";
        case AtlasRegion::INTERIOR: return "interior";
        case AtlasRegion::SEATS: return "seats";
        case AtlasRegion::NEUTRAL: break;
    }
    return "neutral";
}

std::vector<float> UvAtlas::Pack(CarModel& model) {
    std::vector<float> densities;
    const float size = static_cast<float>(SIZE);
    for (AtlasRegion region : {AtlasRegion::BODY, AtlasRegion::DOOR, AtlasRegion::INTERIOR, AtlasRegion::SEATS}) {
        std::vector<ChartRef> charts;
        for (auto& node : model.nodes)
            for (auto& primitive : node.primitives)
                if (primitive.region == region)
                    for (const auto& chart : primitive.charts) charts.push_back({&primitive, &chart});

        std::vector<size_t> order(charts.size());
        std::iota(order.begin(), order.end(), size_t{0});
        // The stable sort keeps charts of equal height in model order, so the same model gives the
        // same layout.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return LyingSize(*charts[a].chart).y > LyingSize(*charts[b].chart).y;
        });

        Rect rect = RegionRect(region);
        // The largest density whose shelves still fit; bisection keeps it deterministic.
        float lo = 1.0f, hi = 4096.0f;
        // A region without charts fits at any scale, so its reported density ends up close to
        // 4096.
        for (int i = 0; i < 40; ++i) {
            float mid = 0.5f * (lo + hi);
            if (Shelve(charts, order, mid, rect, nullptr)) lo = mid;
            else hi = mid;
        }
        std::vector<Placement> placements;
        Shelve(charts, order, lo, rect, &placements);
        for (size_t i = 0; i < charts.size(); ++i) {
            MeshPrimitive& primitive = *charts[i].primitive;
            const MeshChart& chart = *charts[i].chart;
            // The half texel puts coordinate 0 on a texel centre: the first body chart starts at
            // 2.5 / 512.
            glm::vec2 origin(static_cast<float>(rect.x + placements[i].x + PAD) + 0.5f,
                             static_cast<float>(rect.y + placements[i].y + PAD) + 0.5f);
            for (uint32_t v = chart.firstVertex; v < chart.firstVertex + chart.vertexCount; ++v) {
                glm::vec2 c = primitive.faceCoords[v];
                // Must follow the same test as LyingSize, or the chart would leave its reserved
                // box.
                if (Turned(chart)) c = glm::vec2(c.y, c.x);
                primitive.uv1[v] = (origin + c * lo) / size;
            }
        }
        densities.push_back(lo);
    }

    Rect neutral = RegionRect(AtlasRegion::NEUTRAL);
    glm::vec2 centre(static_cast<float>(neutral.x) + 0.5f * static_cast<float>(neutral.width),
                     static_cast<float>(neutral.y) + 0.5f * static_cast<float>(neutral.height));
    // Each vertex gets the tile's centre, 504 / 512 on both axes, which keeps sampling away from
    // neighbouring regions.
    for (auto& node : model.nodes)
        for (auto& primitive : node.primitives)
            if (primitive.region == AtlasRegion::NEUTRAL)
                for (auto& uv : primitive.uv1) uv = centre / size;
    return densities;
}

}  // namespace showroom
