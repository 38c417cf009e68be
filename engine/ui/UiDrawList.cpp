/*
 * Converts the collected quads into the backend's two input forms. Submit tests the whole list and
 * fills just one of them, so a single tilted item sends the entire frame as triangles.
 */
#include "UiDrawList.h"

#include "engine/render/RenderBackend.h"

namespace showroom {

// An empty list counts as aligned, so an empty frame still reaches the backend, as two empty
// lists.
bool UiDrawList::AllAxisAligned() const {
  for (auto& i : items)
    if (!i.IsAxisAligned()) return false;
  return true;
}

std::vector<UiQuad> UiDrawList::ToQuads() const {
  std::vector<UiQuad> out;
  out.reserve(items.size());
  for (auto& i : items) {
    UiQuad q;
    // Corners 0 and 2 lie diagonally opposite, so their minimum and maximum span the rectangle
    // even if the quad is mirrored.
    glm::vec2 mn = glm::min(i.corners[0], i.corners[2]), mx = glm::max(i.corners[0], i.corners[2]);
    q.rect = {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
    q.uvRect = i.uvRect;
    q.texture = i.texture;
    q.color = i.color;
    q.clipped = i.clipped;
    q.clipRect = i.clipRect.ToVec4();
    out.push_back(q);
  }
  return out;
}

std::vector<UiTriangle> UiDrawList::ToTriangles() const {
  std::vector<UiTriangle> out;
  out.reserve(items.size() * 2);
  for (auto& i : items) {
    // Same order as the corners, since one index picks both below; z is the width and w the height
    // in texture space.
    glm::vec2 uv[4] = {{i.uvRect.x, i.uvRect.y},
                       {i.uvRect.x, i.uvRect.y + i.uvRect.w},
                       {i.uvRect.x + i.uvRect.z, i.uvRect.y + i.uvRect.w},
                       {i.uvRect.x + i.uvRect.z, i.uvRect.y}};
    const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (auto& t : tris) {
      UiTriangle tri;
      for (int k = 0; k < 3; ++k) {
        tri.positions[k] = i.corners[t[k]];
        tri.uvs[k] = uv[t[k]];
        tri.colors[k] = i.color;
      }
      tri.texture = i.texture;
      tri.clipped = i.clipped;
      tri.clipRect = i.clipRect.ToVec4();
      out.push_back(tri);
    }
  }
  return out;
}

void UiDrawList::Submit(RenderBackend& backend) const {
  if (AllAxisAligned()) backend.SetOverlay(ToQuads(), {});
  else backend.SetOverlay({}, ToTriangles());
}

}  // namespace showroom
