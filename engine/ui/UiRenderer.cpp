/*
 * Rebuilds the draw list by walking the tree under each root canvas depth first, an object's own
 * graphics before its children's. The context is passed by value, so alpha and clipping gathered
 * on the way down reach descendants but not siblings.
 */
#include "UiRenderer.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace showroom {

namespace {

Rect ScreenBounds(const RectTransform& rt, const Canvas& canvas) {
  // Inverted extremes, so the first corner replaces both. A rotated rectangle yields its enclosing
  // upright box.
  glm::vec2 mn(1e30f), mx(-1e30f);
  for (auto& w : rt.GetWorldCorners()) {
    glm::vec2 p = canvas.WorldToScreen(w);
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  return Rect::MinMax(mn, mx);
}

void Visit(const SceneObject& o, UiDrawContext ctx, UiDrawList& out) {
  if (!o.activeInHierarchy()) return;
  for (auto* g : o.GetComponents<CanvasGroup>())
    if (g->IsEnabled()) ctx.alpha = (g->ignoreParentGroups ? 1.f : ctx.alpha) * g->alpha;
  auto* rt = dynamic_cast<const RectTransform*>(o.transform());
  for (auto* m : o.GetComponents<RectMask2D>())
    if (m->IsEnabled() && rt) {
      Rect r = ScreenBounds(*rt, *ctx.canvas);
      ctx.clipRect = ctx.clipped ? ctx.clipRect.Intersect(r) : r;
      ctx.clipped = true;
    }
  // A fully transparent or fully clipped-away branch draws nothing.
  bool visible = ctx.alpha > 0.f && !(ctx.clipped && (ctx.clipRect.width <= 0.f || ctx.clipRect.height <= 0.f));
  if (visible)
    for (auto* g : o.GetComponents<Graphic>())
      if (g->IsEnabled()) g->Populate(out, ctx);
  // Children are visited even when this object is invisible, because a group below that ignores
  // its parents can raise the alpha again.
  for (auto& c : o.children()) Visit(*c, ctx, out);
}

}  // namespace

void UiRenderer::Build(const Scene& scene, UiDrawList& out) {
  out.Clear();
  for (Canvas* c : Canvas::RootCanvases(scene)) {
    UiDrawContext ctx;
    ctx.canvas = c;
    ctx.pixelScale = c->renderMode != Canvas::RenderMode::WorldSpace ? c->scaleFactor() : 1.f;
    // Visit starts at the canvas object, so groups on its ancestors have to go into the starting
    // alpha here.
    for (const SceneObject* p = c->gameObject()->parent(); p; p = p->parent())
      for (auto* g : p->GetComponents<CanvasGroup>())
        if (g->IsEnabled()) ctx.alpha *= g->alpha;
    Visit(*c->gameObject(), ctx, out);
  }
}

}  // namespace showroom
