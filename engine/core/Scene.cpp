/*
 * Runs the life cycle of scene objects: hierarchies are attached, their components awakened and
 * enabled, called at each frame moment, and finally disabled and destroyed. live_ drives the
 * per-frame calls, while routines_ and delayed_ hold work that waits for time or conditions.
 * RunStarts must come before RunUpdates, which skips components not yet started. Callbacks may
 * create or destroy objects at any moment, so loops work on indices, copies or Refs, and
 * dispatching_ decides when destroyed objects can be freed. EndOfFrame works off the destroy queue
 * and closes the gaps in live_.
 */
#include "Scene.h"

#include <algorithm>
#include <unordered_map>

#include "Log.h"
#include "MathUtil.h"
#include "Time.h"
#include "TypeRegistry.h"

namespace showroom {

namespace {
Scene* g_active = nullptr;

// Counts nested dispatch so objects destroyed mid-moment are freed only at frame end.
struct DispatchScope {
  int& n;
  explicit DispatchScope(int& c) : n(c) { ++n; }
  ~DispatchScope() { --n; }
};

// Subtree walks go by explicit stacks (SceneObject::CollectSubtree): hierarchies may be deeper
// than the call stack could follow.
void CollectActive(SceneObject& o, std::vector<SceneObject*>& out) {
  o.CollectSubtree(out, [](SceneObject& x) { return x.activeInHierarchy(); });
}

void CollectAll(SceneObject& o, std::vector<SceneObject*>& out) {
  o.CollectSubtree(out, [](SceneObject&) { return true; });
}
}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {
  // The first scene created becomes the active one; later ones need SetActive.
  if (!g_active) g_active = this;
}

Scene::~Scene() {
  // Unloading comes before g_active is cleared, so OnDestroy handlers of the active scene can
  // still reach it through Active().
  Unload();
  if (g_active == this) g_active = nullptr;
}

Scene* Scene::Active() { return g_active; }
void Scene::SetActive(Scene* s) { g_active = s; }

SceneObject* Scene::CreateObject(const std::string& n, Transform* parent) {
  return Attach(std::make_unique<SceneObject>(n), parent);
}

SceneObject* Scene::Attach(std::unique_ptr<SceneObject> root, Transform* parent) {
  if (!root) return nullptr;
  SceneObject* p = parent ? parent->gameObject() : nullptr;
  // A parent from another scene is refused, but the object isn't lost: it becomes a root of this
  // scene.
  if (p && p->scene_ != this) {
    Log::Error("Cannot attach " + root->ToString() + " under an object of another scene");
    p = nullptr;
  }
  SceneObject* raw = root.get();
  // Scene, parent and ownership are all in place before Activate, because Awake may look any of
  // them up.
  raw->SetSceneRecursive(this);
  raw->parent_ = p;
  if (p) p->children_.push_back(std::move(root));
  else roots_.push_back(std::move(root));
  raw->transform_->MarkDirty();
  // Under an inactive parent nothing is awakened here; that waits until the hierarchy is
  // activated.
  if (raw->activeSelf_ && (!p || p->activeInHierarchy_)) Activate(*raw);
  return raw;
}

void Scene::AttachAll(std::vector<std::unique_ptr<SceneObject>> roots) {
  std::vector<SceneObject*> objs;
  // The loop only places and marks the objects. Their callbacks run afterwards in one
  // AwakeAndEnable call over the combined list.
  auto mark = [&](SceneObject& o) { o.CollectSubtree(objs, MarkActive); };
  for (auto& root : roots) {
    if (!root) continue;
    SceneObject* raw = root.get();
    raw->SetSceneRecursive(this);
    raw->parent_ = nullptr;
    roots_.push_back(std::move(root));
    raw->transform_->MarkDirty();
    mark(*raw);
  }
  AwakeAndEnable(objs);
}

bool Scene::AppendDetachedChild(SceneObject& parent, std::unique_ptr<SceneObject> child) {
  // Restricting this to detached objects means no activation or callback is due here; Attach does
  // that later for the whole tree.
  if (!child || parent.scene_ || child->scene_ || child->parent_) {
    Log::Error("AppendDetachedChild needs two objects outside any scene");
    return false;
  }
  child->parent_ = &parent;
  parent.children_.push_back(std::move(child));
  parent.children_.back()->transform_->MarkDirty();
  return true;
}

std::vector<std::unique_ptr<SceneObject>>& Scene::SiblingsOf(SceneObject* o) {
  return o->parent_ ? o->parent_->children_ : roots_;
}

// Hands ownership to out, which stays empty when the object isn't found among its siblings.
void Scene::DetachFromParent(SceneObject* o, std::unique_ptr<SceneObject>& out) {
  auto& sibs = SiblingsOf(o);
  // From the back: unloading takes the last root each time, which makes it linear.
  for (auto it = sibs.end(); it != sibs.begin();) {
    --it;
    if (it->get() == o) {
      // The pointer is moved out before the erase, since erasing an owning entry would free the
      // object.
      out = std::move(*it);
      sibs.erase(it);
      break;
    }
  }
  o->parent_ = nullptr;
}

// Deactivation runs before the move and activation after it, so OnDisable sees the old parent and
// OnEnable the new one. An object active on both sides gets neither callback.
void Scene::Reparent(SceneObject* o, SceneObject* np) {
  bool wasActive = o->activeInHierarchy_;
  bool willBeActive = o->activeSelf_ && (!np || np->activeInHierarchy_);
  if (wasActive && !willBeActive) Deactivate(*o);
  std::unique_ptr<SceneObject> owned;
  DetachFromParent(o, owned);
  if (!owned) return;
  o->parent_ = np;
  if (np) np->children_.push_back(std::move(owned));
  else roots_.push_back(std::move(owned));
  if (!wasActive && willBeActive) Activate(*o);
}

void Scene::RegisterBehaviour(Component* c) {
  // Set even for components that don't participate, so AwakeAndEnable passes over them next time.
  c->awoken_ = true;
  if (!c->participates_) return;
  c->slot_ = live_.size();
  live_.push_back({c, 0});
  ++liveCount_;
}

void Scene::SetRunnable(Component* c, bool on) {
  c->runnable_ = on;
  // slot_ may not refer to this component, for instance before it is registered, so the entry must
  // also hold this very pointer.
  if (c->slot_ < live_.size() && live_[c->slot_].c == c) {
    if (on) live_[c->slot_].flags |= RUNNABLE;
    else live_[c->slot_].flags &= uint8_t(~RUNNABLE);
  }
}

void Scene::EnableComponent(Component* c) {
  // onEnabled_ pairs the callbacks: no second OnEnable without an OnDisable between. It is set
  // before OnEnable runs, so a nested call returns here.
  if (c->onEnabled_ || c->destroyed_ || !c->participates_) return;
  c->onEnabled_ = true;
  SetRunnable(c, true);
  // Lets RunStarts return at once in frames where nothing new was enabled.
  if (!c->started_) startsPending_ = true;
  c->OnEnable();
}

void Scene::DisableComponent(Component* c) {
  if (!c->onEnabled_) return;
  c->onEnabled_ = false;
  SetRunnable(c, false);
  c->OnDisable();
}

bool Scene::MarkActive(SceneObject& o) {
  // Returning false keeps the whole subtree out: children of an inactive object stay inactive
  // whatever their own flag says.
  if (!o.activeSelf_) return false;
  o.activeInHierarchy_ = true;
  return true;
}

void Scene::Activate(SceneObject& root) {
  std::vector<SceneObject*> objs;
  // Mark the subtree active first so every Awake sees the final state.
  root.CollectSubtree(objs, MarkActive);
  AwakeAndEnable(objs);
}

// Works in two passes, so all Awake calls on these objects come before the OnEnable calls of the
// second pass. A component can thus rely in OnEnable on what its neighbours set up in Awake.
void Scene::AwakeAndEnable(std::vector<SceneObject*>& objs) {
  DispatchScope scope(dispatching_);
  std::vector<Ref<SceneObject>> refs(objs.begin(), objs.end());
  for (auto& r : refs) {
    for (size_t i = 0;; ++i) {
      // Looked up again for each component, because the previous callback may have destroyed or
      // deactivated the object. The size is read again too, since a callback may add components.
      SceneObject* o = r.Get();
      if (!o || !o->activeInHierarchy_ || o->destroying_ || i >= o->components_.size()) break;
      Component* c = o->components_[i].get();
      // Awake runs once in a component's life; a later activation goes straight to the enable
      // pass.
      if (c->awoken_ || c->destroyed_) continue;
      RegisterBehaviour(c);
      if (c->participates_) c->Awake();
    }
  }
  for (auto& r : refs) {
    for (size_t i = 0;; ++i) {
      SceneObject* o = r.Get();
      if (!o || !o->activeInHierarchy_ || o->destroying_ || i >= o->components_.size()) break;
      Component* c = o->components_[i].get();
      // Awake may have switched the component off or already enabled it, so both flags are read
      // now.
      if (c->awoken_ && c->enabled_ && !c->onEnabled_) EnableComponent(c);
    }
  }
}

void Scene::Deactivate(SceneObject& root) {
  DispatchScope scope(dispatching_);
  std::vector<SceneObject*> objs;
  CollectActive(root, objs);
  // All flags are cleared before the first callback, so each OnDisable sees the whole subtree as
  // inactive.
  for (auto* o : objs) o->activeInHierarchy_ = false;
  // Refs rather than pointers, because one OnDisable may destroy a component further down the
  // list.
  std::vector<Ref<Component>> comps;
  for (auto* o : objs)
    for (auto& c : o->components_) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.Get()) {
      DisableComponent(c);
      // Needed also for components that were already disabled: DisableComponent alone leaves their
      // routines running.
      c->StopAllCoroutines();
    }
}

void Scene::AddRoutine(const std::shared_ptr<RoutineState>& s) {
  // The first step runs inside this call, up to the first wait. A routine that ends right there
  // stays listed as finished until RunRoutines removes it.
  routines_.push_back(s);
  ResumeRoutine(s);
}

void Scene::ResumeRoutine(const std::shared_ptr<RoutineState>& s) {
  if (s->finished || !s->handle) return;
  // If the step suspends without recording a wait, WaitNone makes the routine ready again at the
  // next RunRoutines.
  s->wait = WaitNone{};
  s->running = true;
  s->handle.resume();
  s->running = false;
  // A stop asked for during the step takes effect here, when the frame is suspended and may be
  // destroyed.
  if (s->handle.done() || s->stopRequested) s->Destroy();
  // The liveness test comes before the owner is touched, because the step may have destroyed the
  // owner.
  if (s->finished && s->ownerLiveness && s->ownerLiveness->alive && s->owner) {
    auto& list = s->owner->routines_;
    std::erase(list, s);
  }
  if (s->finished) {
    // Routines waiting on this one continue in the same frame.
    auto waiting = routines_;
    // Goes through a copy, since a resumed routine may start others and grow routines_. If A waits
    // for B and C waits for A, B's end resumes A, and should A end too, the nested call resumes C.
    for (auto& r : waiting)
      if (auto* w = std::get_if<WaitRoutineState>(&r->wait); w && w->other == s && !r->running && !r->finished)
        ResumeRoutine(r);
  }
}

void Scene::RunStarts() {
  if (!startsPending_) return;
  // Cleared before the loop, so a component enabled by a Start sets it again for the next run.
  startsPending_ = false;
  DispatchScope scope(dispatching_);
  // The count is fixed up front: components registered by a Start get their own Start at the next
  // run.
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Slot& slot = live_[i];
    if (slot.c && (slot.flags & (RUNNABLE | STARTED)) == RUNNABLE) {
      // The slot is written before Start is called, because Start may grow live_ and leave this
      // reference dangling.
      slot.flags |= STARTED;
      Component* c = slot.c;
      c->started_ = true;
      c->Start();
    }
  }
}

// Calls `moment` on every behaviour whose flags, masked, equal `want`, in creation order.
// Behaviours added during the loop wait for the next frame.
template <typename F>
void Scene::RunMoment(uint8_t mask, uint8_t want, F&& moment) {
  DispatchScope scope(dispatching_);
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    // Copied for the same reason: the callback may reallocate live_. A destroyed entry has flags 0
    // and never matches, as the callers' want includes RUNNABLE.
    const Slot slot = live_[i];
    if ((slot.flags & mask) == want) moment(slot.c);
  }
}

void Scene::RunUpdates() {
  // The mask is 1 + 2 + 4 = 7 and the wanted value 3. Flags 3 run; flags 1 (not started) and 7 (no
  // update) are skipped.
  RunMoment(RUNNABLE | STARTED | NO_UPDATE, RUNNABLE | STARTED, [](Component* c) { c->Update(); });
}

void Scene::RunLateUpdates() {
  RunMoment(RUNNABLE | STARTED | NO_LATE_UPDATE, RUNNABLE | STARTED, [](Component* c) { c->LateUpdate(); });
}

void Scene::RunGui() {
  // STARTED isn't in the mask, so a component enabled during this frame can get OnGUI before its
  // Start.
  RunMoment(RUNNABLE | NO_GUI, RUNNABLE, [](Component* c) { c->OnGUI(); });
}

void Scene::RunPause(bool paused) {
  RunMoment(RUNNABLE, RUNNABLE, [paused](Component* c) { c->OnApplicationPause(paused); });
}

void Scene::RunRoutines() {
  DispatchScope scope(dispatching_);
  // Routines added during the loop have had their first step in AddRoutine and are next tested in
  // the following run.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // The copied pointer keeps the state alive and valid even if the step makes routines_
    // reallocate.
    std::shared_ptr<RoutineState> s = routines_[i];
    if (s->finished) continue;
    // An owner that is gone ends the routine without another step, since its body may use the
    // owner.
    if (!s->ownerLiveness || !s->ownerLiveness->alive) {
      s->Destroy();
      continue;
    }
    if (RoutineReady(*s)) ResumeRoutine(s);
  }
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

void Scene::RunDelayedCalls() {
  if (delayed_.empty()) return;
  DispatchScope scope(dispatching_);
  std::vector<DelayedCall> due;
  // Due calls are taken out of delayed_ before any of them runs, so an operation can schedule new
  // calls without disturbing this pass.
  std::erase_if(delayed_, [&](const DelayedCall& d) {
    if (!d.liveness->alive) return true;
    // The frame test holds a zero delay back to the next frame; the small tolerance absorbs
    // rounding in the summed time.
    if (Time::frameCount > d.frame && Time::time + 1e-6 >= d.due) {
      due.push_back(d);
      return true;
    }
    return false;
  });
  // Earlier due times go first, and equal ones keep the order of scheduling: (2.0, order 5), (1.5,
  // order 7), (2.0, order 3) run as 7, 3, 5.
  std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // Checked again for each call, because an operation run before it may have destroyed the target.
  for (auto& d : due)
    if (d.liveness->alive && !d.target->destroyed_) TypeRegistry::Get().InvokeOperation(d.target, d.operation, {});
}

static void RefuseTransformDestroy(const Component* c) {
  Log::Error("Can't destroy Transform component of " + c->ToString() + ". Destroy the scene object instead.");
}

// Only queues the target; callbacks and removal happen in EndOfFrame, so the object stays usable
// for the rest of the frame.
void Scene::Destroy(Object* target) {
  if (IsAbsent(target)) return;
  if (auto* o = dynamic_cast<SceneObject*>(target)) {
    // The flag says it is queued already: no search of the queue.
    if (o->destroyPending_ || o->destroying_) return;
    o->destroyPending_ = true;
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    // A scene object always needs its transform, so the two can only go together.
    if (dynamic_cast<Transform*>(c)) {
      return RefuseTransformDestroy(c);
    }
    if (c->destroyed_) return;
    // Components carry no pending flag, so a repeated request is found by searching the queue.
    for (auto& q : destroyQueue_)
      if (q.Get() == target) return;
  } else {
    Log::Error("Destroy: " + target->ToString() + " is not part of a scene");
    return;
  }
  // Held as a Ref: if something else destroys the target first, the entry resolves to null and is
  // skipped.
  destroyQueue_.emplace_back(target);
}

void Scene::DestroyImmediate(Object* target) {
  if (IsAbsent(target)) return;
  if (auto* o = dynamic_cast<SceneObject*>(target)) {
    if (o->scene_ != this) {
      Log::Error("DestroyImmediate: " + o->ToString() + " belongs to another scene");
      return;
    }
    DestroyObjectNow(o);
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    if (dynamic_cast<Transform*>(c)) {
      return RefuseTransformDestroy(c);
    }
    DestroyComponentNow(c);
  } else {
    Log::Error("DestroyImmediate: " + target->ToString() + " is not part of a scene");
  }
}

// The destruction moment of one component (already disabled): its routines stop, OnDestroy runs
// if it was created, and it leaves the behaviour list. Routines its OnDestroy starts stop too.
void Scene::EndComponent(Component* c) {
  c->StopAllCoroutines();
  // Set before OnDestroy, so a handler that destroys its own component again has no effect.
  c->destroyed_ = true;
  c->runnable_ = false;
  if (c->awoken_ && c->participates_) c->OnDestroy();
  c->StopAllCoroutines();
  // The slot is emptied, not erased, so running loops and the other components' slot_ values stay
  // right. The lowered liveCount_ tells EndOfFrame to compact.
  if (c->slot_ < live_.size() && live_[c->slot_].c == c) {
    live_[c->slot_] = {nullptr, 0};
    --liveCount_;
  }
}

void Scene::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  DispatchScope scope(dispatching_);
  // Disabling must come before destroyed_ is set, so that OnDisable runs while the component still
  // counts as intact.
  DisableComponent(c);
  EndComponent(c);
  SceneObject* o = c->object_;
  c->MarkDead();
  if (!o) return;
  for (auto it = o->components_.begin(); it != o->components_.end(); ++it)
    if (it->get() == c) {
      // Kept in the graveyard because a component may destroy itself from its own callback, whose
      // code is still on the stack.
      graveyardComponents_.push_back(std::move(*it));
      o->components_.erase(it);
      break;
    }
}

void Scene::DestroyObjectNow(SceneObject* o) {
  if (o->destroying_) return;
  o->destroying_ = true;
  DispatchScope scope(dispatching_);
  // The whole subtree gets OnDisable before the first OnDestroy.
  if (o->activeInHierarchy_) Deactivate(*o);
  std::vector<SceneObject*> all;
  // Collected after Deactivate, because an OnDisable may have added or moved children. Inactive
  // objects are included, as they are destroyed too.
  CollectAll(*o, all);
  // Makes a nested destroy of a child return early and keeps AwakeAndEnable away from the subtree.
  for (auto* x : all) x->destroying_ = true;
  std::vector<Ref<Component>> comps;
  for (auto* x : all)
    for (auto& c : x->components_) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.Get();
    if (c && !c->destroyed_) EndComponent(c);
  }
  // Marked dead only after the OnDestroy calls, so handlers can still reach one another through
  // Refs.
  for (auto* x : all) {
    x->MarkDead();
    for (auto& c : x->components_) c->MarkDead();
  }
  std::unique_ptr<SceneObject> owned;
  DetachFromParent(o, owned);
  if (owned) graveyardObjects_.push_back(std::move(owned));
  // A count of 1 is this function's own scope; a higher one means a callback further up may still
  // use the objects. During an unload, Unload frees them itself.
  if (dispatching_ == 1 && !unloading_) {
    // Nothing of this object is on the stack: free it now.
    graveyardObjects_.clear();
    graveyardComponents_.clear();
  }
}

void Scene::EndOfFrame() {
  // OnDestroy may queue more objects, so the queue is worked off in rounds. The limit stops
  // handlers that queue without end; what is left after 64 rounds waits for the next frame.
  for (int guard = 0; guard < 64 && !destroyQueue_.empty(); ++guard) {
    // Moved out so that requests made while it is processed go into a fresh queue.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : queue)
      if (Object* t = r.Get()) DestroyImmediate(t);
  }
  if (dispatching_ == 0) {
    graveyardObjects_.clear();
    graveyardComponents_.clear();
  }
  // The counts differ only if slots were emptied. With 5 slots of which 2 are null, liveCount_ is
  // 3: the nulls go and the rest are renumbered 0 to 2.
  if (liveCount_ != live_.size()) {
    std::erase_if(live_, [](const Slot& s) { return s.c == nullptr; });
    for (size_t i = 0; i < live_.size(); ++i) live_[i].c->slot_ = i;
    liveCount_ = live_.size();
  }
  std::erase_if(delayed_, [](const DelayedCall& d) { return !d.liveness->alive; });
}

void Scene::Unload() {
  if (unloading_) return;
  // Makes an Unload called from one of the handlers below return at once.
  unloading_ = true;
  while (!roots_.empty()) DestroyObjectNow(roots_.back().get());
  graveyardObjects_.clear();
  graveyardComponents_.clear();
  // What remains in these lists may refer to components just freed, so none of it may carry over
  // to later use of the scene.
  routines_.clear();
  delayed_.clear();
  live_.clear();
  liveCount_ = 0;
  destroyQueue_.clear();
  unloading_ = false;
}

// Works in two steps: copy the tree while recording original and copy in map, then redirect
// references. No callback is triggered here, since the result belongs to no scene until Attach.
std::unique_ptr<SceneObject> Scene::Clone(const SceneObject& original) {
  auto& reg = TypeRegistry::Get();
  std::unordered_map<const Object*, Object*> map;
  std::vector<Component*> created;
  // One object with its transform and components; the children are copied by the loop below.
  auto copy = [&](const SceneObject& src) {
    auto dst = std::make_unique<SceneObject>(src.name);
    dst->activeSelf_ = src.activeSelf_;
    dst->layer_ = src.layer_;
    dst->tag = src.tag;
    map[&src] = dst.get();
    Transform* st = src.transform_;
    Transform* dt = dst->transform_;
    dt->localPosition_ = st->localPosition_;
    dt->localRotation_ = st->localRotation_;
    dt->localScale_ = st->localScale_;
    // A Transform subclass replaces the plain one when its type can be cloned; otherwise the plain
    // transform with the copied pose stays.
    if (typeid(*st) != typeid(Transform)) {
      const TypeDesc* d = reg.TypeOf(*st);
      if (d && d->clone) {
        std::unique_ptr<Object> o = d->clone(*st);
        dt = dst->ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(o.release())));
      }
    }
    // Recorded after a possible replacement, so references lead to the transform that is kept.
    map[st] = dt;
    created.push_back(dt);
    // Starts at 1 because the transform in front was handled above.
    for (size_t i = 1; i < src.components_.size(); ++i) {
      const Component* sc = src.components_[i].get();
      if (sc->destroyed_) continue;
      const TypeDesc* d = reg.TypeOf(*sc);
      if (!d || !d->clone) {
        Log::Error("Component " + sc->ToString() + " can't be copied: its type is not registered");
        continue;
      }
      std::unique_ptr<Object> o = d->clone(*sc);
      auto* c = static_cast<Component*>(o.release());
      c->object_ = dst.get();
      dst->components_.emplace_back(c);
      map[sc] = c;
      created.push_back(c);
    }
    return dst;
  };
  auto root = copy(original);
  // Pre-order by an explicit stack (hierarchies may be deeper than the call stack); children
  // keep their order.
  std::vector<std::pair<const SceneObject*, SceneObject*>> stack{{&original, root.get()}};
  while (!stack.empty()) {
    auto [src, dst] = stack.back();
    stack.pop_back();
    const size_t first = stack.size();
    for (auto& child : src->children_) {
      if (child->destroying_) continue;
      auto cc = copy(*child);
      cc->parent_ = dst;
      // The raw pointer is taken before ownership moves into the children list, which would leave
      // cc empty.
      stack.push_back({child.get(), cc.get()});
      dst->children_.push_back(std::move(cc));
    }
    // The stack hands out the last entry first. Children A, B, C become C, B, A, so A's subtree is
    // copied first.
    std::reverse(stack.begin() + std::ptrdiff_t(first), stack.end());
  }
  // References into the copied hierarchy now point into the copy.
  for (Component* c : created)
    VisitReferences(*c, [&](RefBase& r, const FieldType&) {
      // Done after the whole tree is copied, because a reference may point to an object that comes
      // later. A target outside the tree isn't in the map and keeps its reference.
      if (Object* target = r.GetObject())
        if (auto it = map.find(target); it != map.end()) r.Reset(it->second);
    });
  return root;
}

SceneObject* Scene::Instantiate(const SceneObject& original, Transform* parent) {
  if (IsAbsent(&original)) {
    Log::Error("Instantiate: the object to copy is missing");
    return nullptr;
  }
  return Attach(Clone(original), parent);
}

SceneObject* Scene::Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
  if (IsAbsent(&original)) {
    Log::Error("Instantiate: the object to copy is missing");
    return nullptr;
  }
  auto copy = Clone(original);
  glm::mat4 world = math::TRS(position, rotation, copy->transform()->localScale());
  // The position is given in world space. Under an unrotated, unscaled parent at (10, 0, 0), a
  // position of (12, 0, 0) becomes the local (2, 0, 0).
  glm::mat4 local = parent ? glm::inverse(parent->localToWorldMatrix()) * world : world;
  glm::vec3 t, s;
  glm::quat r;
  math::Decompose(local, t, r, s);
  // The decomposed scale is dropped, so the copy keeps its own local scale. The pose is set before
  // Attach, so Awake already sees it.
  copy->transform()->SetLocalPosition(t);
  copy->transform()->SetLocalRotation(r);
  return Attach(std::move(copy), parent);
}

// Walks the tree once per registered type, which groups the results by class. The exact type test
// keeps a subclass from also being reported under its base class.
std::vector<void*> Scene::FindInterfacesRaw(const std::type_info& iface) const {
  std::vector<void*> out;
  for (auto& d : TypeRegistry::Get().Types()) {
    if (d->category != TypeCategory::Component || !d->Implements(iface)) continue;
    for (auto& r : roots_)
      r->VisitSubtree(false, [&](const SceneObject& o) {
        for (auto& c : o.components_)
          if (!c->destroyed_ && typeid(*c) == *d->cppType) out.push_back(d->CastTo(iface, c.get()));
        return true;
      });
  }
  return out;
}

SceneObject* Scene::Find(const std::string& path) const {
  if (path.find('/') != std::string::npos) {
    // For "a/b/c" the root must be named "a", and its transform looks up "b/c". If that fails, the
    // next root of the same name is tried.
    std::string head = path.substr(0, path.find('/'));
    for (auto& r : roots_)
      if (r->activeInHierarchy_ && r->name == head)
        if (Transform* t = r->transform_->Find(path.substr(path.find('/') + 1)))
          if (t->gameObject()->activeInHierarchy_) return t->gameObject();
    return nullptr;
  }
  SceneObject* found = nullptr;
  // The visitor returns false at the first match, which stops the walk and then the loop over the
  // roots.
  for (auto& r : roots_)
    if (!r->VisitSubtree(false, [&](const SceneObject& o) {
          if (o.name == path) found = const_cast<SceneObject*>(&o);
          return found == nullptr;
        }))
      break;
  return found;
}

void Scene::ForEachObject(bool includeInactive, const std::function<void(SceneObject&)>& fn) const {
  for (auto& r : roots_)
    r->VisitSubtree(includeInactive, [&](const SceneObject& o) {
      fn(const_cast<SceneObject&>(o));
      return true;
    });
}

size_t Scene::ObjectCount() const {
  size_t n = 0;
  ForEachObject(true, [&](SceneObject&) { ++n; });
  return n;
}

static Scene* RequireActive(const char* what) {
  Scene* s = Scene::Active();
  if (!s) Log::Error(std::string(what) + ": no active scene");
  return s;
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
  // The parent's scene goes before the active one, because Attach refuses a parent from another
  // scene.
  Scene* s = parent && parent->scene() ? parent->scene() : RequireActive("Instantiate");
  return s ? s->Instantiate(original, parent) : nullptr;
}

SceneObject* Instantiate(const SceneObject& original, const glm::vec3& p, const glm::quat& r, Transform* parent) {
  Scene* s = parent && parent->scene() ? parent->scene() : RequireActive("Instantiate");
  return s ? s->Instantiate(original, p, r, parent) : nullptr;
}

// The scene a scene object or component belongs to; null for anything else.
static Scene* SceneOf(Object* target) {
  if (auto* o = dynamic_cast<SceneObject*>(target)) return o->scene();
  if (auto* c = dynamic_cast<Component*>(target)) return c->scene();
  return nullptr;
}

void Destroy(Object* target) {
  if (IsAbsent(target)) return;
  // The request goes to the target's own scene, which need not be the active one. A detached
  // object has none and is only logged.
  if (Scene* s = SceneOf(target)) s->Destroy(target);
  else Log::Error("Destroy: " + target->ToString() + " is not part of a scene");
}

void DestroyImmediate(Object* target) {
  if (IsAbsent(target)) return;
  if (Scene* s = SceneOf(target)) s->DestroyImmediate(target);
  else Log::Error("DestroyImmediate: " + target->ToString() + " is not part of a scene");
}

}  // namespace showroom
