/*
 * Keeps an object's local pose and derives its world pose on demand. Local setters store the value
 * and call MarkDirty, which flags the transform and its subtree; localToWorldMatrix later
 * recomputes and caches what is stale. World setters convert through the parent's pose and end in
 * the local setters. Parent and children are read from the scene objects, so a transform without
 * an object acts as a root with no children.
 */
#include "Transform.h"

#include "Log.h"
#include "MathUtil.h"
#include "Scene.h"

namespace showroom {

Transform::Transform() { participates_ = false; }
// The cached matrix, dirty flag and version are not taken over: the copy starts dirty at version 1
// and computes its own world pose when asked.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {
  participates_ = false;
}

// Flag and version change before the hook runs, so a hook that reads this pose gets the new one.
// Descendants are visited even if already dirty, because their versions must count this change
// too. Marking the whole subtree upholds the rule localToWorldMatrix relies on: a clean transform
// has clean ancestors.
void Transform::MarkDirty() {
  dirty_ = true;
  ++version_;
  OnTransformChanged();
  SceneObject* self = gameObject();
  if (!self || self->children_.empty()) return;
  // The subtree in pre-order by an explicit stack: hierarchies may be deeper than the call stack.
  std::vector<Transform*> stack;
  // Pushed in reverse so that the first child is popped first.
  for (auto it = self->children_.rbegin(); it != self->children_.rend(); ++it) stack.push_back((*it)->transform_);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->dirty_ = true;
    ++t->version_;
    t->OnTransformChanged();
    if (SceneObject* o = t->gameObject())
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back((*it)->transform_);
  }
}

namespace {
// The ancestors of a transform, nearest first, gathered by a loop (chains may be deep). Pure math
// runs over it and nothing calls out meanwhile, so one list per thread serves every call.
std::vector<const Transform*>& Ancestors(const Transform* t) {
  // The returned list is overwritten by the next call on the same thread, so a caller must finish
  // with it before asking for another.
  thread_local std::vector<const Transform*> chain;
  chain.clear();
  for (const Transform* p = t->parent(); p; p = p->parent()) chain.push_back(p);
  return chain;
}
}  // namespace

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  // Kept at unit length, so rounding errors do not build up when rotations are multiplied again
  // and again.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const { return math::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(math::Euler(d)); }

Transform* Transform::parent() const {
  SceneObject* o = gameObject();
  return o && o->parent_ ? o->parent_->transform_ : nullptr;
}

const glm::mat4& Transform::localToWorldMatrix() const {
  // Const callers may still write the cache, as world_ and dirty_ are mutable. The returned
  // reference shows later recomputations too; copy it to keep a pose.
  if (!dirty_) return world_;
  Transform* p = parent();
  if (p && p->dirty_) {
    // Bring the dirty ancestors up to date from the top down, by a loop.
    thread_local std::vector<const Transform*> chain;
    chain.clear();
    // Stops at the first clean ancestor, whose matrix can be used as it is. For a clean root R
    // with dirty A below it and dirty B below A, a child of B gathers B, A; the reverse loop then
    // computes A from R and B from A.
    for (const Transform* a = p; a && a->dirty_; a = a->parent()) chain.push_back(a);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const Transform* a = *it;
      const glm::mat4 local = math::TRS(a->localPosition_, a->localRotation_, a->localScale_);
      const Transform* ap = a->parent();
      a->world_ = ap ? ap->world_ * local : local;
      a->dirty_ = false;
    }
  }
  const glm::mat4 local = math::TRS(localPosition_, localRotation_, localScale_);
  world_ = p ? p->world_ * local : local;
  dirty_ = false;
  return world_;
}

// Needs an invertible matrix, so no scale along the chain may be zero. SetPosition and
// InverseTransformPoint depend on this for the matrix they invert.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
  if (!parent()) return localRotation_;
  // From the root down, as parent rotation times local rotation at every level.
  auto& chain = Ancestors(this);
  // The chain holds at least the parent here. With parent P and grandparent G it is P, G, so r
  // starts as G, becomes G * P and is finally multiplied by the local rotation. Working on
  // quaternions keeps scale out of the result.
  glm::quat r = chain.back()->localRotation_;
  for (size_t i = chain.size() - 1; i-- > 0;) r = glm::normalize(r * chain[i]->localRotation_);
  return glm::normalize(r * localRotation_);
}

// Multiplies the scales axis by axis and ignores rotations between levels: a parent of (2,1,1)
// over a local (3,1,1) gives (6,1,1). Under a rotated child with uneven parent scale this only
// approximates the matrix.
glm::vec3 Transform::lossyScale() const {
  if (!parent()) return localScale_;
  auto& chain = Ancestors(this);
  glm::vec3 s = chain.back()->localScale_;
  for (size_t i = chain.size() - 1; i-- > 0;) s = s * chain[i]->localScale_;
  return s * localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
  Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
  Transform* par = parent();
  // World rotation is parent * local, so the local part is the parent's inverse times the wanted
  // rotation, in that order.
  SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::eulerAngles() const { return math::EulerAngles(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(math::Euler(d)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
}
// Uses rotation alone, so length is kept and neither scale nor position matters, unlike
// TransformPoint.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(const glm::vec3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& e, Space space) {
  glm::quat r = math::Euler(e);
  // Multiplying on the right turns about the object's own axes; on the left, as in the World case,
  // about the world axes.
  if (space == Space::Self) SetLocalRotation(localRotation_ * r);
  else SetRotation(r * rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  glm::quat q = math::AngleAxis(degrees, axis);
  // The offset from the pivot is turned and added back: a pivot at (2,0,0), a position of (3,0,0)
  // and 180 degrees about y give (1,0,0). The rotation then turns by the same q, so the object
  // keeps facing the pivot the same way.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 d = target - position();
  // A target at nearly the same place gives no direction, so the rotation is left as it is.
  if (glm::length(d) < 1e-6f) return;
  SetRotation(math::LookRotation(d, up));
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  SceneObject* self = gameObject();
  if (!self) return false;
  SceneObject* np = newParent ? newParent->gameObject() : nullptr;
  // Already in place counts as success, and neither pose nor sibling order is touched.
  if (np == self->parent_) return true;
  // Starts at the new parent itself, so making an object its own parent is refused as well. A
  // cycle would make the upward loops in this class run forever.
  for (SceneObject* a = np; a; a = a->parent_)
    if (a == self) {
      Log::Error("Cannot make " + self->ToString() + " a child of " + np->ToString() +
                 ": the new parent is inside its own hierarchy");
      return false;
    }
  if (np && np->scene_ != self->scene_) {
    Log::Error("Cannot make " + self->ToString() + " a child of an object in another scene");
    return false;
  }
  // Taken before the move, since afterwards the matrix would be built on the new parent.
  glm::mat4 world = localToWorldMatrix();
  Scene* scene = self->scene_;
  if (scene) scene->Reparent(self, np);
  else {
    Log::Error("Cannot reparent " + self->ToString() + ": it is not part of a scene");
    return false;
  }
  if (worldPositionStays) {
    // Solves parent * local = world for local: an object at (5,0,0) moved under an unrotated,
    // unscaled parent at (2,0,0) gets local position (3,0,0). Without worldPositionStays the local
    // values stay and the world pose may jump.
    glm::mat4 local = newParent ? glm::inverse(newParent->localToWorldMatrix()) * world : world;
    math::Decompose(local, localPosition_, localRotation_, localScale_);
  }
  // The local fields were written directly or now sit under another parent, so the cached matrices
  // of the subtree are stale either way.
  MarkDirty();
  return true;
}

int Transform::childCount() const { return gameObject() ? int(gameObject()->children_.size()) : 0; }

Transform* Transform::GetChild(int index) const {
  SceneObject* o = gameObject();
  if (!o || index < 0 || index >= int(o->children_.size())) {
    Log::Error("Transform child out of bounds");
    return nullptr;
  }
  return o->children_[size_t(index)]->transform_;
}

int Transform::GetSiblingIndex() const {
  SceneObject* o = gameObject();
  if (!o || !o->scene_) return 0;
  auto& sibs = o->scene_->SiblingsOf(o);
  for (size_t i = 0; i < sibs.size(); ++i)
    if (sibs[i].get() == o) return int(i);
  return 0;
}

// The index is the final place in the sibling list, clamped to its ends. Moving A to 2 in A, B, C,
// D erases it first, leaving B, C, D, and inserts it to give B, C, A, D. The pose does not change,
// so the hook is called without MarkDirty.
void Transform::SetSiblingIndex(int index) {
  SceneObject* o = gameObject();
  if (!o || !o->scene_) return;
  auto& sibs = o->scene_->SiblingsOf(o);
  int cur = GetSiblingIndex();
  if (index < 0) index = 0;
  if (index >= int(sibs.size())) index = int(sibs.size()) - 1;
  if (index == cur) return;
  auto moving = std::move(sibs[size_t(cur)]);
  sibs.erase(sibs.begin() + cur);
  sibs.insert(sibs.begin() + index, std::move(moving));
  OnTransformChanged();
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
// Relies on the clamp in SetSiblingIndex to turn the huge index into the last one.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
  SceneObject* o = gameObject();
  if (!o) return nullptr;
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto& c : o->children_)
    if (c->name == head) {
      if (slash == std::string::npos) return c->transform_;
      // A failed path does not end the search: if two children are named "a" and just the second
      // has a "b", "a/b" is still found.
      if (auto* t = c->transform_->Find(path.substr(slash + 1))) return t;
    }
  return nullptr;
}

// A transform counts as a child of itself; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent()) t = t->parent();
  return const_cast<Transform*>(t);
}

void Transform::SetGameObjectActive(bool active) {
  if (SceneObject* o = gameObject()) o->SetActive(active);
}

uint64_t Transform::WorldVersion() const { return version_; }

std::string Transform::ToString() const { return (gameObject() ? gameObject()->name : name) + " (Transform)"; }

}  // namespace showroom
