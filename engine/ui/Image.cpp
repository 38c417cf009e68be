/*
 * Draws a sprite or a plain colour as one quad in screen space, and derives the size that layout
 * sees from the sprite. Populate fits the rectangle first, then projects its corners through the
 * canvas, so aspect correction happens in local space and follows rotation and scale. Without a
 * usable texture the quad is still added, with the colour alone.
 */
#include "Image.h"

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiDrawList.h"

namespace showroom {

namespace {
// Sprites are authored at this many pixels per unit; others scale to it.
constexpr float REFERENCE_PIXELS_PER_UNIT = 100.f;
}

glm::vec2 Image::NativeSize() const {
  const Sprite* s = sprite.Get();
  if (!s) return glm::vec2(0.f);
  // A density of zero or less counts as the reference. A sprite 100 wide at 200 pixels per unit
  // becomes 50 units wide.
  float ppu = s->pixelsPerUnit > 0.f ? s->pixelsPerUnit : REFERENCE_PIXELS_PER_UNIT;
  return s->NativeSize() * (REFERENCE_PIXELS_PER_UNIT / ppu);
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  glm::vec2 size = NativeSize();
  // With both anchors at one point, sizeDelta is the size itself and not a difference from the
  // parent's.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
}

void Image::Populate(UiDrawList& list, const UiDrawContext& ctx) const {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  const Sprite* s = sprite.Get();
  const Texture* tex = s ? s->texture.Get() : nullptr;
  if (s && preserveAspect && s->rect.z > 0 && s->rect.w > 0 && r.width > 0 && r.height > 0) {
    float aspect = s->rect.z / s->rect.w;
    // The longer side is cut and the pivot shares out the slack: a square sprite in a 200 by 100
    // rectangle with pivot x 0.5 becomes 100 wide, shifted by 50.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * rt->pivot().x;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * rt->pivot().y;
      r.height = h;
    }
  }
  UiDrawItem item;
  glm::vec3 local[4] = {{r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}};
  for (int i = 0; i < 4; ++i) item.corners[i] = ctx.canvas->WorldToScreen(rt->TransformPoint(local[i]));
  if (tex && tex->width > 0 && tex->height > 0) {
    item.texture = tex;
    if (s->rect.z > 0 && s->rect.w > 0)
      item.uvRect = {s->rect.x / tex->width, s->rect.y / tex->height, s->rect.z / tex->width, s->rect.w / tex->height};
  }
  Color c = color * tint();
  // The inherited alpha scales only the alpha channel.
  item.color = {c.r, c.g, c.b, c.a * ctx.alpha};
  item.clipped = ctx.clipped;
  item.clipRect = ctx.clipRect;
  list.Add(item);
}

}  // namespace showroom
