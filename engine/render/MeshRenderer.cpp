/*
 * Lists the enabled renderers for the whole process and manages each one's material slots. A
 * renderer remembers its place in the list, so removal needs no search but changes the order.
 * Reading materials() swaps foreign materials for copies: held_ keeps copies alive, own_ marks
 * those made here.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace showroom {

namespace {
std::vector<MeshRenderer*>& ActiveList() {
    static std::vector<MeshRenderer*> list;
    return list;
}
}  // namespace

// own_, slotsVersion_ and activeIndex_ keep their initial values, so the copy starts unlisted even
// if the original is enabled.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mesh(other.mesh),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      slots(other.slots),
      held_(other.held_) {}

MeshRenderer::~MeshRenderer() { Unlist(); }

const std::vector<MeshRenderer*>& MeshRenderer::Active() { return ActiveList(); }

void MeshRenderer::OnEnable() {
    if (activeIndex_ != SIZE_MAX) return;
    activeIndex_ = ActiveList().size();
    ActiveList().push_back(this);
}

void MeshRenderer::OnDisable() { Unlist(); }
void MeshRenderer::OnDestroy() { Unlist(); }

// Does nothing when not listed, so disable, destroy and the destructor may follow one another.
void MeshRenderer::Unlist() {
    if (activeIndex_ == SIZE_MAX) return;
    auto& list = ActiveList();
    // The last entry fills the gap: removing A from A, B, C leaves C, B, with C now at index 0.
    list[activeIndex_] = list.back();
    list[activeIndex_]->activeIndex_ = activeIndex_;
    list.pop_back();
    // Cleared last, because when this renderer is itself the last entry the move above writes its
    // old index back.
    activeIndex_ = SIZE_MAX;
}

void MeshRenderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
    slots = std::move(materials);
    ReleaseUnused();
    ++slotsVersion_;
}

void MeshRenderer::SetSharedMaterial(Ref<Material> m) {
    if (slots.empty()) slots.resize(1);
    slots[0] = m;
    ReleaseUnused();
    ++slotsVersion_;
}

bool MeshRenderer::OwnsMaterial(const Material* m) const {
    return m && std::find(own_.begin(), own_.end(), m) != own_.end();
}

std::vector<Ref<Material>> MeshRenderer::materials() {
    bool changed = false;
    for (Ref<Material>& slot : slots) {
        // Empty slots stay empty. A shared material sitting in two slots gets two separate copies.
        Material* m = slot.Get();
        if (!m || OwnsMaterial(m)) continue;
        auto copy = std::make_shared<Material>(*m);
        own_.push_back(copy.get());
        held_.push_back(copy);
        slot = copy.get();
        changed = true;
    }
    if (changed) {
        ReleaseUnused();
        ++slotsVersion_;
    }
    return slots;
}

void MeshRenderer::SetMaterials(std::vector<Ref<Material>> materials) { SetSharedMaterials(std::move(materials)); }

Ref<Material> MeshRenderer::material() {
    if (slots.empty()) return {};
    Material* m = slots[0].Get();
    // This copies the foreign materials of all slots, not just the first.
    if (m && !OwnsMaterial(m)) materials();
    return slots[0];
}

void MeshRenderer::SetMaterial(Ref<Material> m) { SetSharedMaterial(m); }

void MeshRenderer::ReleaseUnused() {
    auto inSlots = [&](const Material* m) {
        return std::any_of(slots.begin(), slots.end(), [&](const Ref<Material>& s) { return s.Get() == m; });
    };
    // Own copies that left the slots die with their last holder; entries are removed first so a
    // recycled address is never mistaken for one of ours.
    own_.erase(std::remove_if(own_.begin(), own_.end(), [&](const Material* m) { return !inSlots(m); }), own_.end());
    // Copies taken over from an original renderer also go here once materials() has replaced them
    // in the slots.
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [&](const std::shared_ptr<Material>& m) { return !inSlots(m.get()); }),
                held_.end());
}

Bounds MeshRenderer::bounds() const {
    Bounds out;
    const Mesh* m = mesh.Get();
    const Transform* t = transform();
    if (!m || !t || m->bounds().empty) return out;
    const glm::mat4& world = t->localToWorldMatrix();
    const Bounds& b = m->bounds();
    // All eight corners are needed, since rotation can make any of them the outermost. The bits of
    // i pick the side: 5 takes max x, min y, max z.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 c((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
        out.Encapsulate(glm::vec3(world * glm::vec4(c, 1.0f)));
    }
    return out;
}

}  // namespace showroom
