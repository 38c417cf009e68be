/*
 * Turns the provider's list of planes into change notifications and into meshes in the scene.
 * Update drives it all: it compares the provider's planes with the stored copy, replaces the copy,
 * brings the plane meshes and the feature point mesh in line, and fires the event last. Plane
 * visuals are matched to planes by trackable id, and two flags, one for pending rebuilds and one
 * for visibility, decide whether all of them or just the changed ones are synchronised. Clearing
 * the visuals leaves the plane list alone, so a later Update can build them again from it.
 */
#include "ARPlaneManager.h"

#include <algorithm>

#include "ARSession.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace showroom {

// The pointer leads into planes_, so it holds only until Update replaces that list; keep the id
// rather than the pointer across frames.
const ARPlane* ARPlaneManager::GetPlane(TrackableId id) const {
  for (const ARPlane& p : planes_)
    if (p.trackableId == id) return &p;
  return nullptr;
}

void ARPlaneManager::Update() {
  // Comes before the provider is read, so the comparison sees this frame's planes even if the
  // session component updates later.
  ARSession::AdvanceFrame();
  // Planes are known only while tracking; outside a session the last ones stay as they were.
  if (!ARSession::IsTracking()) return;
  const std::vector<ARPlane>& current = ARSession::Provider().Planes();
  ARPlanesChangedArgs args;
  for (const ARPlane& p : current) {
    // Matching is by id and then by value: a known id with equal contents lands in none of the
    // three lists.
    const ARPlane* known = GetPlane(p.trackableId);
    if (!known) args.added.push_back(p);
    else if (!(*known == p)) args.updated.push_back(p);
  }
  for (const ARPlane& p : planes_) {
    bool still = std::any_of(current.begin(), current.end(),
                             [&](const ARPlane& c) { return c.trackableId == p.trackableId; });
    if (!still) args.removed.push_back(p);
  }
  bool changed = !(args.added.empty() && args.updated.empty() && args.removed.empty());
  // Replaced only after all three lists are filled, since the comparison needs the old contents.
  // The order becomes the provider's.
  if (changed) planes_ = current;
  const bool wanted = VisualsWanted();
  if (visualsDirty_ || wanted != planesShown_) {
    // Rebuilt from scratch after a disable or a switch of showPlanes or of the AR camera.
    planesShown_ = wanted;
    for (const ARPlane& p : planes_) SyncVisual(p, false);
    // Removed planes have already left planes_, so the loop above misses them and their visuals
    // need a pass of their own.
    for (const ARPlane& p : args.removed) SyncVisual(p, true);
    visualsDirty_ = false;
  } else if (changed) {
    for (const ARPlane& p : args.added) SyncVisual(p, false);
    for (const ARPlane& p : args.updated) SyncVisual(p, false);
    for (const ARPlane& p : args.removed) SyncVisual(p, true);
  }
  // Runs whether or not a plane changed, because points can appear and showFeaturePoints can be
  // switched independently of the planes.
  SyncFeaturePoints();
  // Last, so that a listener calling GetPlane or trackables() finds the new state, with the
  // visuals already in step.
  if (changed) planesChanged.Invoke(args);
}

bool ARPlaneManager::VisualsWanted() {
  if (!showPlanes) return false;
  // The search is repeated on each call while the reference is empty, so an AR camera added to the
  // scene later is still picked up.
  if (!cameraManager_)
    if (Scene* sc = scene()) cameraManager_ = sc->FindObjectOfType<ARCameraManager>(true);
  if (!cameraManager_) return true;  // no AR camera in the scene: nothing to hide them from
  const Camera* cam = cameraManager_->GetComponent<Camera>();
  return cam && cam->IsActiveAndEnabled();
}

void ARPlaneManager::OnDisable() { ClearVisuals(); }

void ARPlaneManager::OnDestroy() { ClearVisuals(); }

void ARPlaneManager::ClearVisuals() {
  Scene* sc = scene();
  for (Visual& v : visuals_)
    if (sc && v.object) sc->Destroy(v.object.Get());
  visuals_.clear();
  if (sc && pointsObject_) sc->Destroy(pointsObject_.Get());
  pointsObject_ = nullptr;
  // SIZE_MAX stands for "nothing built", a value no real point count reaches.
  pointsShown_ = SIZE_MAX;
  // Makes the next tracking Update rebuild every visual, even for planes that have not changed
  // since.
  visualsDirty_ = true;
}

void ARPlaneManager::EnsureMaterials() {
  // fill_ stands for all three materials: they are made together on first need, and the colours
  // are read at that moment.
  if (fill_) return;
  const Shader* shader = Shader::Find("Showroom/UnlitTransparent");
  fill_ = std::make_shared<Material>(shader, "ARPlaneFill");
  fill_->SetColor(planeColor);
  edge_ = std::make_shared<Material>(shader, "ARPlaneEdge");
  Color e = planeColor;
  // The edge is 2.5 times as opaque as the fill, capped at 1: an alpha of 0.3 gives 0.75, and from
  // 0.4 upwards the edge is solid.
  e.a = std::min(1.f, planeColor.a * 2.5f);
  edge_->SetColor(e);
  points_ = std::make_shared<Material>(Shader::Find("Showroom/Unlit"), "ARFeaturePoint");
  points_->SetColor(featurePointColor);
}

namespace {

constexpr float EDGE_WIDTH = 0.02f;  // metres, inside the boundary

// Both windings, so the plane shows from either side.
void AddTriangle(std::vector<uint32_t>& idx, uint32_t a, uint32_t b, uint32_t c) {
  idx.insert(idx.end(), {a, b, c, a, c, b});
}

// The polygon as a fan from its centre (sub-mesh 0) and a band along its edge (sub-mesh 1), in
// the plane's local x-z.
void BuildPlaneMesh(const ARPlane& plane, Mesh& m) {
  m.positions.clear();
  m.normals.clear();
  m.uv0.clear();
  m.indices.clear();
  m.subMeshes.clear();
  const auto& b = plane.boundary;
  const uint32_t n = uint32_t(b.size());
  glm::vec2 c(0.f);
  for (const glm::vec2& v : b) c += v;
  // The max keeps an empty boundary from dividing by zero.
  c /= float(std::max<uint32_t>(n, 1));
  auto add = [&](glm::vec2 p) {
    m.positions.emplace_back(p.x, 0.f, p.y);
    m.normals.emplace_back(0.f, 1.f, 0.f);
    m.uv0.emplace_back(0.f, 0.f);
  };
  add(c);  // 0: centre; 1..n: inner ring; n+1..2n: boundary
  for (const glm::vec2& v : b) {
    glm::vec2 d = c - v;
    float len = glm::length(d);
    // Moves the vertex 2 cm towards the centre. Within 4 cm of the centre it goes half way
    // instead, so the ring cannot pass the centre and a zero length is never divided by.
    add(len > EDGE_WIDTH * 2.f ? v + d * (EDGE_WIDTH / len) : v + d * 0.5f);
  }
  for (const glm::vec2& v : b) add(v);
  for (uint32_t i = 0; i < n; ++i) AddTriangle(m.indices, 0, 1 + i, 1 + (i + 1) % n);
  // Indices so far belong to the fill, the rest to the band. A square has 4 * 6 = 24 fill indices
  // and 4 * 12 = 48 band indices, counting both windings.
  uint32_t fillCount = uint32_t(m.indices.size());
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t j = (i + 1) % n;
    AddTriangle(m.indices, 1 + i, 1 + n + i, 1 + n + j);
    AddTriangle(m.indices, 1 + i, 1 + n + j, 1 + j);
  }
  // The order must match the materials set in SyncVisual: fill first, then edge.
  m.subMeshes = {SubMesh{0, fillCount}, SubMesh{fillCount, uint32_t(m.indices.size()) - fillCount}};
  m.RecalculateBounds();
  m.MarkChanged();
}

}  // namespace

void ARPlaneManager::SyncVisual(const ARPlane& plane, bool removed) {
  auto it = std::find_if(visuals_.begin(), visuals_.end(), [&](const Visual& v) { return v.id == plane.trackableId; });
  Scene* sc = scene();
  // Fewer than three corners enclose no area, so such a plane loses its visual just as a removed
  // or hidden one does.
  if (removed || !planesShown_ || plane.boundary.size() < 3) {
    if (it != visuals_.end()) {
      if (sc && it->object) sc->Destroy(it->object.Get());
      visuals_.erase(it);
    }
    return;
  }
  if (!sc) return;
  if (it == visuals_.end() || !it->object) {
    // An entry whose object is gone is dropped and built anew, which keeps one entry per id.
    if (it != visuals_.end()) visuals_.erase(it);
    EnsureMaterials();
    Visual v;
    v.id = plane.trackableId;
    v.object = sc->CreateObject("ARPlane " + std::to_string(plane.trackableId), transform());
    v.mesh = std::make_shared<Mesh>();
    v.mesh->name = "ARPlane";
    auto* r = v.object->AddComponent<MeshRenderer>();
    // The renderer gets a raw pointer; the shared pointer stored in visuals_ is what keeps the
    // mesh alive.
    r->mesh = v.mesh.get();
    r->castShadows = false;
    r->SetSharedMaterials({fill_.get(), edge_.get()});
    visuals_.push_back(v);
    // push_back may move the storage, so the iterator is taken afresh.
    it = visuals_.end() - 1;
  }
  it->object->transform()->SetLocalPosition(plane.pose.position);
  it->object->transform()->SetLocalRotation(plane.pose.rotation);
  BuildPlaneMesh(plane, *it->mesh);
}

void ARPlaneManager::SyncFeaturePoints() {
  Scene* sc = scene();
  if (!sc) return;
  const std::vector<glm::vec3>& pts = ARSession::Provider().FeaturePoints();
  if (!showFeaturePoints || pts.empty()) {
    if (pointsObject_) sc->Destroy(pointsObject_.Get());
    pointsObject_ = nullptr;
    pointsShown_ = SIZE_MAX;
    return;
  }
  if (pointsObject_ && pointsShown_ == pts.size()) return;  // points only come and go
  if (!pointsObject_) {
    EnsureMaterials();
    pointsObject_ = sc->CreateObject("ARFeaturePoints", transform());
    pointsMesh_ = std::make_shared<Mesh>();
    pointsMesh_->name = "ARFeaturePoints";
    auto* r = pointsObject_->AddComponent<MeshRenderer>();
    r->mesh = pointsMesh_.get();
    r->castShadows = false;
    r->SetSharedMaterials({points_.get()});
  }
  // A small octahedron per point.
  constexpr float S = 0.008f;
  Mesh& m = *pointsMesh_;
  m.positions.clear();
  m.normals.clear();
  m.uv0.clear();
  m.indices.clear();
  // Corners 0 to 5 are +x, -x, +y, -y, +z, -z. In the face table below, the first four triples
  // meet at +z and the last four at -z.
  static const glm::vec3 corners[6] = {{S, 0, 0}, {-S, 0, 0}, {0, S, 0}, {0, -S, 0}, {0, 0, S}, {0, 0, -S}};
  static const uint32_t faces[24] = {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
  for (const glm::vec3& p : pts) {
    // Each point adds six vertices, so the second point's faces start at index 6.
    uint32_t base = uint32_t(m.positions.size());
    for (const glm::vec3& c : corners) {
      m.positions.push_back(p + c);
      m.normals.push_back(glm::normalize(c));
      m.uv0.emplace_back(0.f, 0.f);
    }
    for (int i = 0; i < 24; i += 3) AddTriangle(m.indices, base + faces[i], base + faces[i + 1], base + faces[i + 2]);
  }
  m.RecalculateBounds();
  m.MarkChanged();
  pointsShown_ = pts.size();
}

}  // namespace showroom
