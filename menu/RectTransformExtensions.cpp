/*
 * Turns named anchor and pivot presets into rectangle settings by looking them up in two constant
 * tables. The enum value is the table index, so the enums and tables must keep the same order.
 */
#include "RectTransformExtensions.h"

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace showroom {

namespace {

// One row of the anchor table; set is false where the preset has no anchors to apply.
// HorStretchTop, value 13, gives min (0, 1) and max (1, 1): full width along the top edge.
struct AnchorPair {
  glm::vec2 min, max;
  bool set;
};

// Indexed by AnchorPresets.
constexpr AnchorPair kAnchors[] = {
    {{0.f, 1.f}, {0.f, 1.f}, true},      // TopLeft
    {{0.5f, 1.f}, {0.5f, 1.f}, true},    // TopCenter
    {{1.f, 1.f}, {1.f, 1.f}, true},      // TopRight
    {{0.f, 0.5f}, {0.f, 0.5f}, true},    // MiddleLeft
    {{0.5f, 0.5f}, {0.5f, 0.5f}, true},  // MiddleCenter
    {{1.f, 0.5f}, {1.f, 0.5f}, true},    // MiddleRight
    {{0.f, 0.f}, {0.f, 0.f}, true},      // BottomLeft
    {{0.5f, 0.f}, {0.5f, 0.f}, true},    // BottonCenter
    {{1.f, 0.f}, {1.f, 0.f}, true},      // BottomRight
    {{0.f, 0.f}, {0.f, 0.f}, false},     // BottomStretch: nothing uses it; anchors kept
    {{0.f, 0.f}, {0.f, 1.f}, true},      // VertStretchLeft
    {{1.f, 0.f}, {1.f, 1.f}, true},      // VertStretchRight
    {{0.5f, 0.f}, {0.5f, 1.f}, true},    // VertStretchCenter
    {{0.f, 1.f}, {1.f, 1.f}, true},      // HorStretchTop
    {{0.f, 0.5f}, {1.f, 0.5f}, true},    // HorStretchMiddle
    {{0.f, 0.f}, {1.f, 0.f}, true},      // HorStretchBottom
    {{0.f, 0.f}, {1.f, 1.f}, true},      // StretchAll
};

// Indexed by PivotPresets.
constexpr glm::vec2 kPivots[] = {{0.f, 1.f}, {0.5f, 1.f}, {1.f, 1.f}, {0.f, 0.5f}, {0.5f, 0.5f},
                                 {1.f, 0.5f}, {0.f, 0.f}, {0.5f, 0.f}, {1.f, 0.f}};

}  // namespace

void RectTransformExtensions::SetAnchor(RectTransform* source, AnchorPresets allign, int offsetX, int offsetY) {
  if (!source) return;
  source->SetAnchoredPosition(glm::vec2(float(offsetX), float(offsetY)));
  int i = static_cast<int>(allign);
  // The bounds come from the table itself, so an added row is accepted without changing this test.
  if (i < 0 || i >= int(std::size(kAnchors)) || !kAnchors[i].set) return;
  source->SetAnchorMin(kAnchors[i].min);
  source->SetAnchorMax(kAnchors[i].max);
}

// TopCenter, value 1, gives (0.5, 1), so the rectangle grows downwards and evenly to both sides.
void RectTransformExtensions::SetPivot(RectTransform* source, PivotPresets preset) {
  int i = static_cast<int>(preset);
  if (!source || i < 0 || i >= int(std::size(kPivots))) return;
  source->SetPivot(kPivots[i]);
}

}  // namespace showroom
