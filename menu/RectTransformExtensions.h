#pragma once

namespace showroom {

class RectTransform;

enum class AnchorPresets {
  TopLeft,
  TopCenter,
  TopRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  BottomLeft,
  BottonCenter,
  BottomRight,
  BottomStretch,
  VertStretchLeft,
  VertStretchRight,
  VertStretchCenter,
  HorStretchTop,
  HorStretchMiddle,
  HorStretchBottom,
  StretchAll
};

enum class PivotPresets { TopLeft, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight, BottomLeft, BottomCenter, BottomRight };

// Named anchor and pivot settings for rectangles; the menu re-anchors a list's content with
// them when the list changes direction.
class RectTransformExtensions {
 public:
  RectTransformExtensions() = delete;
  // Sets the anchored position to the offsets, then the anchors of the preset. BottomStretch,
  // and a value outside the presets, leave the anchors as they are.
  static void SetAnchor(RectTransform* source, AnchorPresets allign, int offsetX = 0, int offsetY = 0);
  // A value outside the presets changes nothing.
  static void SetPivot(RectTransform* source, PivotPresets preset);
};

}  // namespace showroom
