/*
 * Mirrors a scene into a FilamentDevice. Each sync walks the active mesh renderers, creates or
 * updates the device objects they need, and then destroys those whose source is gone. Caches in
 * Impl map engine objects to device handles and compare version counters, so unchanged meshes,
 * materials and transforms are not uploaded again. Order matters: renderers come first and stamp
 * their entries with the frame number, garbage collection relies on those stamps, and the overlay
 * follows once outdated textures have been dropped. Render and ReadPixels both run this sync
 * before asking the device for a picture.
 */
#include "engine/render/filament/FilamentBackend.h"
#include "engine/render/CameraBackground.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace showroom {

namespace {

// Matches the shader's device material against a fixed table. Without a match it returns false and
// leaves kind unwritten, so the caller must supply a value; InstanceFor falls back to Lit.
bool KindOf(const Shader& shader, ShaderKind& kind) {
    static const std::pair<const char*, ShaderKind> KINDS[] = {
        {"BakedLit", ShaderKind::BakedLit}, {"BakedLitTransparent", ShaderKind::BakedLitTransparent},
        {"Lit", ShaderKind::Lit},           {"LitTransparent", ShaderKind::LitTransparent},
        {"Unlit", ShaderKind::Unlit},       {"UnlitTransparent", ShaderKind::UnlitTransparent},
    };
    for (auto& [name, k] : KINDS)
        if (shader.deviceMaterial() == name) {
            kind = k;
            return true;
        }
    return false;
}

// A missing token counts as dead. Cached raw pointers to textures and materials may dangle, so
// CollectGarbage follows them only after this test has passed.
bool Alive(const std::shared_ptr<Liveness>& l) { return l && l->alive; }

}  // namespace

// Holds the caches and does the syncing. The device and the stats are references into the owning
// backend, so this object must be destroyed before the device is.
struct FilamentBackend::Impl {
    FilamentDevice& device;
    Stats& stats;
    uint64_t frame = 0;

    struct TextureEntry {
        TextureHandle handle;
        const Texture* texture = nullptr;
        uint64_t version = 0;
        std::shared_ptr<Liveness> live;
    };
    std::unordered_map<uint64_t, TextureEntry> textures;  // key: instance id * 2 + sRGB

    struct MeshEntry {
        MeshHandle handle;
        uint64_t version = 0;
        std::shared_ptr<Liveness> live;
        bool refusedForRoom = false;  // the device was full: try again on later frames
    };
    std::unordered_map<uint64_t, MeshEntry> meshes;

    struct MaterialEntry {
        MaterialInstanceHandle handle;
        const Material* material = nullptr;
        ShaderKind kind = ShaderKind::Lit;
        uint64_t version = 0;
        std::shared_ptr<Liveness> live;
        std::vector<TextureHandle> bound;  // textures the instance samples, to unbind before they go
        bool stale = false;                // a bound texture was replaced
        // What was last pushed per shader property, so a change pushes only what differs.
        std::vector<glm::vec4> pushedValues;
        std::vector<uint32_t> pushedTextures;
    };
    std::unordered_map<uint64_t, MaterialEntry> materials;

    struct RendererEntry {
        uint64_t id = 0;
        RenderableHandle handle;
        uint64_t meshId = 0;
        uint64_t meshVersion = 0;
        uint64_t worldVersion = 0;
        bool castShadows = true, receiveShadows = true;
        std::vector<MaterialInstanceHandle> slots;
        uint64_t lastSeen = 0;
        bool refusedForRoom = false;
    };
    // Keyed by address, which the allocator may hand out again; the id stored in the entry tells a
    // new renderer from the old one.
    std::unordered_map<const MeshRenderer*, RendererEntry> renderers;
    // Renderers left undrawn because Filament was full, said once while it lasts.
    std::string roomReason;
    bool roomReported = false;
    size_t undrawn = 0;  // this sync

    struct LightEntry {
        uint64_t id = 0;
        LightHandle handle;
        uint64_t lastSeen = 0;
    };
    std::unordered_map<const Light*, LightEntry> lights;

    std::vector<UiQuad> quads;
    std::vector<UiTriangle> triangles;
    std::vector<OverlayQuad> deviceQuads;
    std::vector<OverlayTriangle> deviceTriangles;

    Impl(FilamentDevice& d, Stats& s) : device(d), stats(s) {}

    // Users go before what they use: renderables before their material instances and meshes, and
    // instances before the textures bound to them.
    ~Impl() {
        for (auto& [r, e] : renderers) device.DestroyRenderable(e.handle);
        for (auto& [id, e] : lights) device.DestroyLight(e.handle);
        for (auto& [id, e] : materials) device.DestroyMaterialInstance(e.handle);
        for (auto& [id, e] : textures) device.DestroyTexture(e.handle);
        for (auto& [id, e] : meshes) device.DestroyMesh(e.handle);
    }

    // Returns a cached handle without comparing versions. New pixels are noticed in
    // CollectGarbage, which erases the entry so that the next call here uploads again.
    TextureHandle TextureFor(const Texture* t, bool srgb) {
        if (!t || t->width <= 0 || t->height <= 0) return {};
        // One picture can be on the device twice, once per colour treatment: instance id 7 gives
        // key 15 when sampled as sRGB and 14 when sampled as stored.
        uint64_t key = t->InstanceId() * 2 + (srgb ? 1 : 0);
        auto it = textures.find(key);
        if (it != textures.end()) return it->second.handle;
        TextureDesc desc;
        desc.width = uint32_t(t->width);
        desc.height = uint32_t(t->height);
        desc.pixels = t->pixels.data();
        desc.srgb = srgb;
        TextureEntry e{device.CreateTexture(desc), t, t->Version(), t->LivenessToken()};
        textures[key] = e;
        return e.handle;
    }

    // Reuses the device mesh while the version matches. A changed mesh, or one refused earlier for
    // lack of room, is dropped from the cache and created again.
    MeshHandle MeshFor(const Mesh& m) {
        auto it = meshes.find(m.InstanceId());
        if (it != meshes.end() && it->second.version == m.Version() && !it->second.refusedForRoom) {
            return it->second.handle;
        }
        if (it != meshes.end()) {
            device.DestroyMesh(it->second.handle);  // renderables still drawing it keep it until they go
            meshes.erase(it);
        }
        MeshData data;
        data.positions = m.positions;
        data.normals = m.normals;
        data.tangents = m.tangents;
        data.uv0 = m.uv0;
        data.uv1 = m.uv1;
        data.indices = m.indices;
        data.subMeshes = m.subMeshes;
        MeshHandle h = m.IsValid() ? device.CreateMesh(data) : MeshHandle{};
        bool noRoom = false;
        if (!h && m.IsValid()) {
            // The device is asked about its last refusal, so this has to be read before another
            // create call can replace it.
            if (device.LastRefusalIsCapacity()) {
                noRoom = true;
                roomReason = device.GetLastRefusal();
            } else {
                Log::Error("FilamentBackend: mesh '" + m.name + "' is not drawn: " + device.GetLastRefusal());
            }
        }
        // Failures are cached as well. A mesh refused for some other reason is neither retried nor
        // logged again until its version changes, while noRoom makes the lookup above miss, so the
        // next request tries again.
        meshes[m.InstanceId()] = {h, m.Version(), m.LivenessToken(), noRoom};
        return h;
    }

    // Pushes the properties whose values differ from what the instance has (all of them the
    // first time or after a bound texture went).
    void Push(MaterialEntry& e, const Material& m, bool all = false) {
        const auto& props = m.shader().properties();
        if (e.pushedValues.size() != props.size() || all || e.stale) {
            // NaN compares unequal to everything and UINT32_MAX differs from the null handle's 0,
            // so after this reset each property is pushed, unset textures included.
            e.pushedValues.assign(props.size(), glm::vec4(NAN));
            e.pushedTextures.assign(props.size(), UINT32_MAX);
        }
        // Rebuilt on each push, even for textures that need no SetTexture call, because
        // CollectGarbage searches this list to find the instances that sample a vanishing texture.
        e.bound.clear();
        for (size_t i = 0; i < props.size(); ++i) {
            const ShaderProperty& p = props[i];
            if (p.type == ShaderPropertyType::Texture) {
                // The property, not the texture's own srgb flag, decides how the picture is
                // uploaded: a normal map marked linearTexture is requested with srgb false.
                TextureHandle t = TextureFor(m.GetTexture(p.name).Get(), !p.linearTexture);
                if (t) e.bound.push_back(t);
                if (e.pushedTextures[i] == t.id) continue;
                device.SetTexture(e.handle, p.deviceName, t);
                e.pushedTextures[i] = t.id;
                continue;
            }
            glm::vec4 v = p.type == ShaderPropertyType::Float ? glm::vec4(m.GetFloat(p.name), 0, 0, 0) : m.GetVector(p.name);
            if (v == e.pushedValues[i]) continue;
            e.pushedValues[i] = v;
            // Colours and vectors are offered as four components first; when the device does not
            // accept that for the parameter, x, y and z are sent instead.
            if (p.type == ShaderPropertyType::Float) device.SetFloat(e.handle, p.deviceName, v.x);
            else if (!device.SetFloat4(e.handle, p.deviceName, v)) device.SetFloat3(e.handle, p.deviceName, glm::vec3(v));
        }
        e.version = m.Version();
        e.stale = false;
        // Counts pushes, not properties: one call that changes five values adds 1.
        ++stats.materialUploads;
    }

    // The device instance for a material, created or brought up to date once per change.
    MaterialInstanceHandle InstanceFor(const Material* m) {
        // SyncRenderer passes null on purpose for empty slots and for sub-meshes without a slot;
        // they get the invalid handle.
        if (!m) return {};
        ShaderKind kind;
        if (!KindOf(m->shader(), kind)) kind = ShaderKind::Lit;
        auto it = materials.find(m->InstanceId());
        // The kind is given when the instance is created, so a switch to a shader of another kind
        // needs a new instance. SyncRenderer compares slot handles and passes the new one to the
        // renderable.
        if (it != materials.end() && it->second.kind != kind) {
            device.DestroyMaterialInstance(it->second.handle);
            materials.erase(it);
            it = materials.end();
        }
        if (it == materials.end()) {
            MaterialEntry e;
            e.handle = device.CreateMaterialInstance(kind);
            e.material = m;
            e.kind = kind;
            e.live = m->LivenessToken();
            it = materials.emplace(m->InstanceId(), std::move(e)).first;
            Push(it->second, *m);
        } else if (it->second.version != m->Version() || it->second.stale) {
            Push(it->second, *m);
        }
        return it->second.handle;
    }

    // Brings one renderer's device object up to date. A change of mesh, mesh version or shadow
    // flags rebuilds the renderable; changed materials and transforms are applied to the existing
    // one.
    void SyncRenderer(const MeshRenderer& r) {
        auto [it, added] = renderers.try_emplace(&r);
        RendererEntry& e = it->second;
        if (!added && e.id != r.InstanceId()) {  // a new renderer at a freed address
            device.DestroyRenderable(e.handle);
            e = RendererEntry();
        }
        e.id = r.InstanceId();
        // Must be set before any return, or CollectGarbage would drop the entry in this same sync.
        e.lastSeen = frame;
        const Mesh* mesh = r.mesh.Get();
        // The entry stays without a renderable. Its null handle forces a rebuild as soon as a mesh
        // is assigned.
        if (!mesh) {
            if (e.handle) device.DestroyRenderable(e.handle);
            e.handle = {};
            e.meshId = 0;
            return;
        }
        const size_t count = mesh->SubMeshCount();
        const auto& slots = r.sharedMaterials();
        // Sub-meshes past the last slot use the device's default material.
        auto slotInstance = [&](size_t i) { return InstanceFor(i < slots.size() ? slots[i].Get() : nullptr); };

        // The null handle test also covers renderers the device refused earlier: they are
        // attempted again on each sync.
        bool rebuild = !e.handle || e.meshId != mesh->InstanceId() || e.meshVersion != mesh->Version() ||
                       e.castShadows != r.castShadows || e.receiveShadows != r.receiveShadows;
        if (rebuild) {
            if (e.handle) device.DestroyRenderable(e.handle);
            MeshHandle mh = MeshFor(*mesh);
            e.slots.assign(count, {});
            // Instances are needed up front because CreateRenderable takes the complete slot list.
            // A mesh with 3 sub-meshes and 2 materials gets two instances and one invalid handle.
            for (size_t i = 0; i < count; ++i) e.slots[i] = slotInstance(i);
            e.handle = mh ? device.CreateRenderable(mh, e.slots, r.castShadows, r.receiveShadows) : RenderableHandle{};
            e.refusedForRoom = false;
            if (!e.handle && mh && device.LastRefusalIsCapacity()) {
                e.refusedForRoom = true;
                roomReason = device.GetLastRefusal();
            } else if (!e.handle && !mh) {
                // The mesh entry's flag is used rather than the device's last refusal, since
                // creating the material instances above happened after the mesh was refused.
                auto mit = meshes.find(mesh->InstanceId());
                e.refusedForRoom = mit != meshes.end() && mit->second.refusedForRoom;
            }
            e.meshId = mesh->InstanceId();
            e.meshVersion = mesh->Version();
            e.castShadows = r.castShadows;
            e.receiveShadows = r.receiveShadows;
            // The new renderable has no transform from here yet; forgetting the old version lets
            // the check below send it.
            e.worldVersion = 0;
        } else {
            // The mesh id and version are unchanged here, so e.slots still has the size given at
            // the last rebuild. InstanceFor runs for each slot even if no handle changes, because
            // it also pushes edited material values.
            for (size_t i = 0; i < count; ++i) {
                MaterialInstanceHandle h = slotInstance(i);
                if (!(h == e.slots[i])) {
                    e.slots[i] = h;
                    device.SetMaterial(e.handle, uint32_t(i), h);
                }
            }
        }
        if (e.refusedForRoom) ++undrawn;
        if (e.handle && r.transform() && e.worldVersion != r.transform()->WorldVersion()) {
            device.SetTransform(e.handle, r.transform()->localToWorldMatrix());
            e.worldVersion = r.transform()->WorldVersion();
            ++stats.transformUploads;
        }
    }

    // Drops what the scene no longer uses, users first: renderables, then material instances, then
    // textures, then meshes. It must run after the renderers are synced, since their frame stamps
    // decide which entries survive.
    void CollectGarbage() {
        for (auto it = renderers.begin(); it != renderers.end();) {
            // A stale stamp means the renderer was disabled, destroyed or belongs to another
            // scene. The key is not dereferenced, as the object may no longer exist.
            if (it->second.lastSeen != frame) {
                device.DestroyRenderable(it->second.handle);
                it = renderers.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = materials.begin(); it != materials.end();) {
            if (!Alive(it->second.live)) {
                device.DestroyMaterialInstance(it->second.handle);
                it = materials.erase(it);
            } else {
                ++it;
            }
        }
        // Textures that died or got new pixels: unbind them from live instances, then let them go.
        std::vector<TextureHandle> gone;
        for (auto it = textures.begin(); it != textures.end();) {
            TextureEntry& t = it->second;
            // Liveness is tested first, because the texture pointer may be read only while the
            // texture exists.
            if (!Alive(t.live) || t.version != t.texture->Version()) {
                if (t.handle) gone.push_back(t.handle);
                // Erased before the materials are pushed below, so TextureFor cannot return the
                // outgoing handle and uploads the new pixels instead.
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        if (!gone.empty()) {
            for (auto& [id, m] : materials) {
                bool uses = std::any_of(m.bound.begin(), m.bound.end(), [&](TextureHandle h) {
                    return std::find(gone.begin(), gone.end(), h) != gone.end();
                });
                // Dead materials were removed above, so the pointer is still valid. Passing true
                // resends each property, which replaces the outgoing handle before it is
                // destroyed.
                if (uses) Push(m, *m.material, true);
            }
            for (TextureHandle h : gone) device.DestroyTexture(h);
        }
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (!Alive(it->second.live)) {
                device.DestroyMesh(it->second.handle);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    void SyncCamera(Scene& scene) {
        Camera* cam = Camera::MainOf(scene);
        // Without a main camera nothing is sent, so the device is left with the view it was last
        // given.
        if (!cam) return;
        Transform* t = cam->transform();
        device.SetCamera(t->position(), t->rotation(), cam->fieldOfView, cam->nearClipPlane, cam->farClipPlane);
        device.SetClearColor(cam->backgroundColor.ToVec4());
    }

    // The AR camera picture, uploaded only when it changed.
    void SyncBackground() {
        // Both counters are compared only for equality. The local one starts at 0, so nothing is
        // sent until the shared version differs from that.
        if (CameraBackground::version == backgroundVersion) return;
        backgroundVersion = CameraBackground::version;
        if (CameraBackground::enabled)
            device.SetBackgroundImage(CameraBackground::rgba.data(), uint32_t(CameraBackground::width),
                                      uint32_t(CameraBackground::height));
        else
            device.ClearBackgroundImage();
    }
    uint64_t backgroundVersion = 0;

    // The first enabled directional light of this scene becomes the device's sun; the remaining
    // lights get device lights of their own, created once and then updated on each sync.
    void SyncLights(Scene& scene) {
        bool sun = false;
        for (Light* l : Light::Active()) {
            if (l->scene() != &scene || !l->IsActiveAndEnabled()) continue;
            glm::vec3 color(l->color.r, l->color.g, l->color.b);
            glm::vec3 dir = l->transform()->forward();
            if (l->type == LightType::Directional && !sun) {
                device.SetSun(dir, color, l->intensity * Light::SUN_LUX);
                sun = true;
                continue;
            }
            LightDesc d;
            // Any type other than Point is sent as directional, and the intensity below follows
            // the same split: lumens for point lights, lux for the rest.
            d.type = l->type == LightType::Point ? LightDesc::Type::Point : LightDesc::Type::Directional;
            d.direction = dir;
            d.position = l->transform()->position();
            d.color = color;
            d.intensity = l->intensity * (l->type == LightType::Point ? Light::POINT_LUMEN : Light::SUN_LUX);
            d.falloff = l->range;
            d.castShadows = l->shadows;
            auto [it, added] = lights.try_emplace(l);
            // Another light now sits at a known address. Setting added sends it down the create
            // path instead of updating the destroyed handle.
            if (!added && it->second.id != l->InstanceId()) {
                device.DestroyLight(it->second.handle);
                added = true;
            }
            if (added) it->second.handle = device.CreateLight(d);
            else device.UpdateLight(it->second.handle, d);
            it->second.id = l->InstanceId();
            it->second.lastSeen = frame;
        }
        // Zero intensity switches off a sun left from an earlier sync.
        if (!sun) device.SetSun({0, -1, 0}, {1, 1, 1}, 0.0f);
        for (auto it = lights.begin(); it != lights.end();) {
            // This also releases the device light of one that has just become the sun, since that
            // path skips the stamp.
            if (it->second.lastSeen != frame) {
                device.DestroyLight(it->second.handle);
                it = lights.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The overlay is drawn without post-processing, straight into the display's (non-sRGB) colours,
    // so its pictures are sampled as stored: an sRGB decode would leave them darker than their files.
    void SyncOverlay() {
        // The device lists are members, so their storage is reused from one sync to the next.
        deviceQuads.resize(quads.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            const UiQuad& q = quads[i];
            deviceQuads[i] = {q.rect, q.uvRect, TextureFor(q.texture, false), q.color,
                              q.clipped, q.clipRect};
        }
        deviceTriangles.resize(triangles.size());
        for (size_t i = 0; i < triangles.size(); ++i) {
            const UiTriangle& t = triangles[i];
            OverlayTriangle& d = deviceTriangles[i];
            for (int k = 0; k < 3; ++k) {
                d.positions[k] = t.positions[k];
                d.uvs[k] = t.uvs[k];
                d.colors[k] = t.colors[k];
            }
            d.texture = TextureFor(t.texture, false);
            d.clipped = t.clipped;
            d.clipRect = t.clipRect;
        }
        device.SetOverlay(deviceQuads, deviceTriangles);
    }

    // Filament 1.9 cannot hold more: what did not fit is left out with one error line, and
    // drawn once room comes back.
    void ReportRoom() {
        // Once everything fits the flag is cleared, so a later shortage is reported again. Going
        // from 3 undrawn renderers to 5 adds no second line.
        if (undrawn == 0) {
            roomReported = false;
            return;
        }
        if (roomReported) return;
        roomReported = true;
        Log::Error("FilamentBackend: " + std::to_string(undrawn) + " of " + std::to_string(renderers.size()) +
                   " mesh renderers are not drawn: " + roomReason);
    }

    void Sync(Scene& scene) {
        // Advanced before anything is stamped, so entries from the previous sync carry a smaller
        // number and count as unseen until they are visited.
        ++frame;
        stats.materialUploads = 0;
        stats.transformUploads = 0;
        undrawn = 0;
        for (MeshRenderer* r : MeshRenderer::Active())
            if (r->scene() == &scene && r->IsActiveAndEnabled()) SyncRenderer(*r);
        CollectGarbage();
        ReportRoom();
        SyncCamera(scene);
        SyncBackground();
        SyncLights(scene);
        // Runs after CollectGarbage so that the overlay receives only handles that survived or
        // were just created.
        SyncOverlay();
        stats.renderables = renderers.size();
        stats.materialInstances = materials.size();
        stats.meshes = meshes.size();
        stats.textures = textures.size();
    }
};

std::unique_ptr<FilamentBackend> FilamentBackend::Create(const DeviceOptions& options, std::string& error) {
    std::unique_ptr<FilamentDevice> device = FilamentDevice::Create(options, error);
    if (!device) return nullptr;
    return std::unique_ptr<FilamentBackend>(new FilamentBackend(std::move(device)));
}

// Members initialise in declaration order, so device_ has to be declared before impl_ for *device_
// to be valid here.
FilamentBackend::FilamentBackend(std::unique_ptr<FilamentDevice> device)
    : device_(std::move(device)), impl_(std::make_unique<Impl>(*device_, stats_)) {}

// Impl's destructor calls the device, so it has to finish while device_ still exists.
FilamentBackend::~FilamentBackend() { impl_.reset(); }

bool FilamentBackend::LoadStudioEnvironment(const std::string& dataDir, std::string& error) {
    std::filesystem::path dir = std::filesystem::path(dataDir) / "environments" / "studio";
    // A failure here ends the load with the error filled in, whereas a failed material preparation
    // below only logs a warning and still returns true.
    if (!SetEnvironment((dir / "studio_ibl.ktx").string(), (dir / "studio_skybox.ktx").string(), 30000.0f, error))
        return false;
    // The studio is loaded as the host starts: the materials' programs are made ready with it.
    if (!device_->PrepareMaterials()) Log::Warning("FilamentBackend: the materials could not be prepared ahead of use");
    return true;
}

void FilamentBackend::Resize(int width, int height) {
    // Other sizes are ignored and the old one is kept; a negative value would turn into a huge
    // unsigned one in the cast.
    if (width > 0 && height > 0) device_->Resize(uint32_t(width), uint32_t(height));
}
int FilamentBackend::Width() const { return int(device_->GetWidth()); }
int FilamentBackend::Height() const { return int(device_->GetHeight()); }

void FilamentBackend::Sync(Scene& scene) { impl_->Sync(scene); }

bool FilamentBackend::Render(Scene& scene) {
    impl_->Sync(scene);
    ++frames_;
    return device_->RenderFrame();
}

// Does a full sync of its own and counts as a frame, so no Render call is needed beforehand.
std::vector<uint8_t> FilamentBackend::ReadPixels(Scene& scene) {
    impl_->Sync(scene);
    ++frames_;
    return device_->ReadPixels();
}

bool FilamentBackend::SetEnvironment(const std::string& iblKtx, const std::string& skyboxKtx, float intensity,
                                     std::string& error) {
    return device_->LoadEnvironment(iblKtx, skyboxKtx, intensity, error);
}

// Only stores the lists; the next sync converts them. They are kept and converted again on each
// later sync until replaced, so the textures they point to must stay alive that long.
void FilamentBackend::SetOverlay(std::vector<UiQuad> quads, std::vector<UiTriangle> triangles) {
    impl_->quads = std::move(quads);
    impl_->triangles = std::move(triangles);
}

void FilamentBackend::SetGuiCallback(std::function<void()> callback) { device_->SetGuiCallback(std::move(callback)); }

void FilamentBackend::DrawGuiLabel(const glm::vec4& rect, std::string_view text, float sizePx, const glm::vec4& rgba) {
    device_->DrawGuiLabel(rect, text, sizePx, rgba);
}

}  // namespace showroom
