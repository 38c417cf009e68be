/*
 * Draws a scene through Filament's OpenGL backend and hands out numbered handles in place of
 * Filament's pointers. Create builds the engine, views, default textures, materials and GUI; after
 * that, callers make objects through the device and draw them with RenderFrame or ReadPixels.
 * Mesh, texture, material instance and renderable creation passes through Impl::Fits, which weighs
 * live and not yet drained objects against one arena budget and records why it refused. A frame
 * runs the GUI pass first, then draws the picture behind, the scene and the UI. Uploads finish
 * later on the backend thread, so data goes over as heap copies or static arrays.
 */
#include "engine/render/filament/FilamentDevice.h"

#include "engine/render/filament/KtxValidator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include <filament/Camera.h>
#include <filament/ColorGrading.h>
#include <filament/Engine.h>
#include <filament/IndexBuffer.h>
#include <filament/IndirectLight.h>
#include <filament/LightManager.h>
#include <filament/Material.h>
#include <filament/MaterialInstance.h>
#include <filament/RenderableManager.h>
#include <filament/RenderTarget.h>
#include <filament/Renderer.h>
#include <filament/Scene.h>
#include <filament/Skybox.h>
#include <filament/SwapChain.h>
#include <filament/Texture.h>
#include <filament/TextureSampler.h>
#include <filament/TransformManager.h>
#include <filament/VertexBuffer.h>
#include <filament/View.h>
#include <filament/Viewport.h>
#include <filagui/ImGuiHelper.h>
#include <geometry/SurfaceOrientation.h>
#include <image/KtxBundle.h>
#include <image/KtxUtility.h>
#include <utils/EntityManager.h>
#include <utils/Path.h>

#include <imgui.h>
#include <stb_image_write.h>

namespace showroom::materials {
// Compiled material packages linked in as bytes, a data and size pair for each shader kind;
// BlobFor pairs them with the enum.
extern const unsigned char BakedLit_DATA[];
extern const std::size_t BakedLit_SIZE;
extern const unsigned char BakedLitTransparent_DATA[];
extern const std::size_t BakedLitTransparent_SIZE;
extern const unsigned char Lit_DATA[];
extern const std::size_t Lit_SIZE;
extern const unsigned char LitTransparent_DATA[];
extern const std::size_t LitTransparent_SIZE;
extern const unsigned char Unlit_DATA[];
extern const std::size_t Unlit_SIZE;
extern const unsigned char UnlitTransparent_DATA[];
extern const std::size_t UnlitTransparent_SIZE;
}  // namespace showroom::materials

namespace showroom {

// Declared here by hand rather than through a header, so the signature must stay in step with the
// definition.
bool CanOpenXDisplay();  // XDisplayProbe.cpp

namespace fl = filament;
namespace fm = filament::math;

namespace {

// llvmpipe advertises framebuffer fetch, and Filament's post-processing then draws garbage.
constexpr const char* MESA_OVERRIDE = "-GL_EXT_shader_framebuffer_fetch -GL_EXT_shader_framebuffer_fetch_non_coherent";

// Our frame and Filament's differ by the sign of z.
fm::mat4f ToFilament(const glm::mat4& m) {
    // Multiplying by the flip on both sides negates the third row and the third column, and the
    // element they share twice, so it keeps its sign. A translation of (1, 2, 3) becomes (1, 2,
    // -3), and a rotation stays a rotation instead of turning into a mirror.
    glm::mat4 flip(1.0f);
    flip[2][2] = -1.0f;
    glm::mat4 r = flip * m * flip;
    fm::mat4f out;
    // Both libraries store 16 floats column by column, so the bytes can be copied without a
    // transpose.
    std::memcpy(&out[0][0], &r[0][0], sizeof(float) * 16);
    return out;
}

// The same change of frame for a single position or direction. Whatever enters Filament as a
// vector must go through here, or it ends up mirrored against geometry placed with ToFilament.
fm::float3 FlipZ(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

// Points at linked-in data and owns nothing.
struct MaterialBlob {
    const unsigned char* data;
    std::size_t size;
};

// A new shader kind needs a case here as well as its package; a value without a case falls through
// to the Lit package below.
MaterialBlob BlobFor(ShaderKind kind) {
    using namespace materials;
    switch (kind) {
        case ShaderKind::BakedLit: return {BakedLit_DATA, BakedLit_SIZE};
        case ShaderKind::BakedLitTransparent: return {BakedLitTransparent_DATA, BakedLitTransparent_SIZE};
        case ShaderKind::Lit: return {Lit_DATA, Lit_SIZE};
        case ShaderKind::LitTransparent: return {LitTransparent_DATA, LitTransparent_SIZE};
        case ShaderKind::Unlit: return {Unlit_DATA, Unlit_SIZE};
        case ShaderKind::UnlitTransparent: return {UnlitTransparent_DATA, UnlitTransparent_SIZE};
    }
    return {Lit_DATA, Lit_SIZE};
}

// The parameter types the setters can reach. Arrays, subpasses and types not listed become Other:
// they get no default from ApplyDefaults, and FindParam does not match them for a setter.
enum class ParamKind { Float, Float3, Float4, Sampler, Other };

struct ParamInfo {
    std::string name;
    ParamKind kind;
};

// One compiled material with its parameter table. InstanceRec keeps pointers into params, so the
// vector must not grow or be reassigned once LoadMaterials has filled it.
struct MaterialRec {
    fl::Material* material = nullptr;
    std::vector<ParamInfo> params;

    // A linear search; null means the material has no parameter of that name, which lets callers
    // ask before setting.
    const ParamInfo* Find(std::string_view name) const {
        for (const ParamInfo& p : params) {
            if (p.name == name) return &p;
        }
        return nullptr;
    }
};

// Device-side mesh. The buffers may outlive the caller's handle: users counts the renderables
// drawing the mesh, and ReleaseMesh frees the buffers when the count is zero and destroyRequested
// is set.
struct MeshRec {
    fl::VertexBuffer* vertices = nullptr;
    fl::IndexBuffer* indices = nullptr;
    std::vector<SubMesh> subMeshes;
    fl::Box bounds;
    // Raised by CreateRenderable and lowered by ReleaseMesh; DestroyMesh also takes one count for
    // a moment so that it can share ReleaseMesh.
    uint32_t users = 0;
    // Set once by DestroyMesh. From then on CreateRenderable refuses the mesh even while older
    // renderables still draw it.
    bool destroyRequested = false;
};

// A material instance and the kind it was made from; the kind selects the MaterialRec whose
// parameter table describes it.
struct InstanceRec {
    fl::MaterialInstance* instance = nullptr;
    ShaderKind kind = ShaderKind::Lit;
    // Sampler parameters bound to our textures, so destroying a texture can unbind it.
    std::vector<std::pair<const ParamInfo*, uint32_t>> boundTextures;
};

// Remembers what the renderable added to the device's totals, so DestroyRenderable takes off
// exactly the same amounts.
struct RenderableRec {
    utils::Entity entity;
    MeshHandle mesh;
    bool visible = true;
    std::size_t primitives = 0;
    // Equal to primitives when the renderable casts shadows, otherwise zero.
    std::size_t shadowPrimitives = 0;
};

// The type is kept beside the entity so UpdateLight can tell when the light has to be rebuilt.
struct LightRec {
    utils::Entity entity;
    LightDesc::Type type = LightDesc::Type::Directional;
};

// Environment files are a few megabytes; a larger one is refused before it is read.
constexpr std::streamoff MAX_ENVIRONMENT_BYTES = std::streamoff(256) << 20;

// Regular files only: a FIFO or device would block or never end.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    // The error code overload reports a missing path as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // Refuses an empty file, a failed tellg (which gives -1) and anything above 256 MiB before
    // memory is reserved for it.
    if (size <= 0 || size > MAX_ENVIRONMENT_BYTES) return false;
    in.seekg(0);
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), size);
    // The stream fails if fewer bytes arrive than were measured, for instance when the file
    // shrinks in between, so a short read is reported as false.
    return static_cast<bool>(in);
}

// Filament 1.9's OpenGL backend keeps its objects in a fixed arena (this version has no
// setting for it); an object past its end crashes the process inside Filament. How many of one
// kind fit alone, measured on 1.9.25 (a mesh is a vertex buffer, four buffer objects and an
// index buffer; a primitive is one sub-mesh of a renderable):
constexpr double MESH_CAPACITY = 1600.0;
// With BUDGET at 0.75, primitives on their own would stop near 0.75 * 10200 = 7650; any other
// objects lower that.
constexpr double PRIMITIVE_CAPACITY = 10200.0;
constexpr double INSTANCE_CAPACITY = 8150.0;
constexpr double TEXTURE_CAPACITY = 5800.0;
// Kinds share the arena's pools, so their shares add up. A quarter stays free for what Filament
// and the GUI pass make each frame (render targets, GUI primitives, environment).
constexpr double BUDGET = 0.75;
// Every drawn primitive is a draw in the colour pass and, when it casts shadows, another in the
// shadow pass; a frame's draws go through a command buffer of fixed size, and past it the
// backend thread runs garbage (it crashed between 7,000 and 7,400 shadow casters, 14,000 draws).
constexpr double MAX_DRAWS = 10000.0;
// Far below the 4 GiB a Filament buffer can address, however the attributes are laid out.
constexpr std::size_t MAX_MESH_VERTICES = std::size_t(1) << 26;
// 2^28 indices of four bytes take 1 GiB.
constexpr std::size_t MAX_MESH_INDICES = std::size_t(1) << 28;

// Callers measure y upwards from the bottom edge and ImGui downwards from the top: at height 720,
// y = 700 becomes 20. The top edge of a rect is therefore passed as y plus its height.
ImVec2 ToImGui(float x, float y, float height) { return ImVec2(x, height - y); }

// Packs to eight bits a channel; ImGui saturates components outside 0 to 1.
ImU32 ToImColor(const glm::vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w));
}

}  // namespace

// Everything the device owns, and the helpers its public methods share. The totals and pending
// counters must move together with the maps, because Fits decides from them whether Filament can
// take another object.
struct FilamentDevice::Impl {
    fl::Engine* engine = nullptr;
    fl::SwapChain* swapChain = nullptr;
    fl::Renderer* renderer = nullptr;
    fl::Scene* scene = nullptr;
    fl::View* view = nullptr;
    fl::View* uiView = nullptr;
    fl::Camera* camera = nullptr;
    fl::ColorGrading* colorGrading = nullptr;
    utils::Entity cameraEntity;
    std::unique_ptr<filagui::ImGuiHelper> gui;
    // The font atlas the GUI's text commands name. The helper keeps its material instances from
    // frame to frame and binds a texture only for commands that name one, so text with no
    // texture id would sample whatever image that instance drew last (an overlay's, say).
    fl::Texture* fontAtlas = nullptr;

    // Tells Resize whether the swap chain has a fixed size and must be made again.
    bool headless = true;
    uint64_t nativeWindow = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    // The last lens values, kept so that Resize can rebuild the projection when only the aspect
    // changes.
    float fovDeg = 60.0f;
    float nearPlane = 0.1f;
    float farPlane = 1000.0f;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};

    // Indexed by the numeric value of ShaderKind; LoadMaterials fills it in that order.
    std::array<MaterialRec, SHADER_KIND_COUNT> materials;
    // Used for material textures with and without mipmaps; a one-level texture simply has its
    // single level sampled.
    fl::TextureSampler sampler{fl::TextureSampler::MinFilter::LINEAR_MIPMAP_LINEAR,
                               fl::TextureSampler::MagFilter::LINEAR, fl::TextureSampler::WrapMode::REPEAT};

    // One counter serves all handle kinds, so a mesh and a texture do not share an id. It starts
    // at 1, which leaves 0 free to mean no texture in boundTextures.
    uint32_t nextId = 1;
    std::size_t primitives = 0;  // sub-meshes of all live renderables
    std::size_t shadowPrimitives = 0;  // those of them that cast shadows
    // Destroyed objects keep their place in the arena until the backend thread has run the
    // destroy commands: counted until a flushAndWait.
    std::size_t pendingMeshes = 0, pendingPrimitives = 0, pendingInstances = 0, pendingTextures = 0;
    // Stays as it is after a later success, so it is meaningful only right after a creation call
    // has failed.
    std::string refusal;         // why the last creation was refused
    // True when the device was full, false when the request itself was bad. Only the first kind
    // can succeed later with the same data, once other objects have gone.
    bool refusalIsCapacity = false;
    std::unordered_map<uint32_t, MeshRec> meshes;
    std::unordered_map<uint32_t, fl::Texture*> textures;
    std::unordered_map<uint32_t, InstanceRec> instances;
    std::unordered_map<uint32_t, RenderableRec> renderables;
    std::unordered_map<uint32_t, LightRec> lights;

    TextureHandle whiteTexture;
    // Also entered in textures under whiteTexture, so the destructor frees it with that map and
    // not by name.
    fl::Texture* white = nullptr;
    // Kept out of textures: it has no handle, is destroyed by name, and ArenaShare counts it
    // separately.
    fl::Texture* flatNormal = nullptr;
    // Drawn wherever a renderable has no live material instance. It is not in instances, so no
    // handle can destroy it.
    fl::MaterialInstance* fallbackInstance = nullptr;
    utils::Entity sun;

    // The environment's four objects are null when there is none; ArenaShare tests the two
    // textures to know whether to count them.
    fl::Texture* iblTexture = nullptr;
    fl::Texture* skyboxTexture = nullptr;
    fl::IndirectLight* indirectLight = nullptr;
    fl::Skybox* skybox = nullptr;

    std::vector<OverlayQuad> overlayQuads;
    std::vector<OverlayTriangle> overlayTriangles;

    // The picture behind the scene: a full-screen quad in a view of its own, drawn first and
    // without post-processing so it shows as given; the 3D view is then blended over it.
    struct Background {
        // Null until the first picture arrives; SetBackgroundImage uses that to decide whether to
        // build the whole group.
        fl::View* view = nullptr;
        fl::Scene* scene = nullptr;
        fl::Camera* camera = nullptr;
        utils::Entity cameraEntity;
        utils::Entity quad;
        fl::VertexBuffer* vertices = nullptr;
        fl::IndexBuffer* indices = nullptr;
        fl::MaterialInstance* instance = nullptr;
        fl::Texture* texture = nullptr;
        uint32_t width = 0, height = 0;
        // Separate from whether the objects exist: clearing the picture only lowers this flag and
        // keeps them for the next one.
        bool shown = false;
    } background;

    std::function<void()> guiCallback;
    // True only while guiCallback runs, when an ImGui frame is open and DrawGuiLabel may add to
    // its draw lists.
    bool inGui = false;
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();

    ~Impl();

    uint32_t NewId() { return nextId++; }

    // Objects in Filament's arena, as shares of what each kind fits alone (see BUDGET), with
    // `extra` of each kind on top. Our own white, flat-normal and environment textures and the
    // fallback instance count too.
    double ArenaShare(double extraMeshes, double extraPrimitives, double extraInstances, double extraTextures) const {
        // The map already holds the white texture; the extra 1.0 is the flat normal.
        double textureCount = double(textures.size() + pendingTextures) + 1.0 + (iblTexture ? 1.0 : 0.0) +
                              (skyboxTexture ? 1.0 : 0.0);
        // Each kind contributes the fraction it fills of its own limit. With no environment and
        // nothing pending, 400 meshes, 2,040 primitives, 814 instances (815 with the fallback) and
        // 579 mapped textures (580 with the flat normal) give 0.25 + 0.2 + 0.1 + 0.1 = 0.65, under
        // the budget of 0.75.
        return (double(meshes.size() + pendingMeshes) + extraMeshes) / MESH_CAPACITY +
               (double(primitives + pendingPrimitives) + extraPrimitives) / PRIMITIVE_CAPACITY +
               (double(instances.size() + pendingInstances) + 1.0 + extraInstances) / INSTANCE_CAPACITY +
               (textureCount + extraTextures) / TEXTURE_CAPACITY;
    }

    // After a flushAndWait every destroy has run.
    void Drained() { pendingMeshes = pendingPrimitives = pendingInstances = pendingTextures = 0; }

    // Returns false so that a check can refuse and return in one statement; creation methods
    // ignore the result and return an empty handle.
    bool Refuse(std::string why, bool capacity = false) {
        refusal = std::move(why);
        refusalIsCapacity = capacity;
        return false;
    }

    // The gate in front of the creation methods for meshes, textures, material instances and
    // renderables. The caller passes what it is about to add, and nothing may be created in
    // Filament before this returns true. It can stall on the backend thread, but only when the
    // budget is exceeded and destroyed objects are still waiting.
    bool Fits(const char* what, double extraMeshes, double extraPrimitives, double extraInstances,
              double extraTextures) {
        if (ArenaShare(extraMeshes, extraPrimitives, extraInstances, extraTextures) <= BUDGET) return true;
        // With nothing pending a flush could free no room, so the wait is skipped and the refusal
        // comes at once.
        if (pendingMeshes + pendingPrimitives + pendingInstances + pendingTextures > 0) {
            engine->flushAndWait();  // let destroyed objects go, then look again
            Drained();
            if (ArenaShare(extraMeshes, extraPrimitives, extraInstances, extraTextures) <= BUDGET) return true;
        }
        // The counts in the message are live objects only; the pending ones are zero by now.
        return Refuse(std::string("Filament 1.9 cannot hold another ") + what + " (" + std::to_string(meshes.size()) +
                      " meshes, " + std::to_string(primitives) + " primitives, " +
                      std::to_string(instances.size()) + " material instances, " +
                      std::to_string(textures.size()) + " textures in use)",
                      true);
    }

    fl::Texture* MakeSolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool srgb) {
        fl::Texture* t = fl::Texture::Builder()
                             .width(1)
                             .height(1)
                             .levels(1)
                             .format(srgb ? fl::Texture::InternalFormat::SRGB8_A8 : fl::Texture::InternalFormat::RGBA8)
                             .sampler(fl::Texture::Sampler::SAMPLER_2D)
                             .build(*engine);
        // setImage returns before the backend has read the pixels, so they live on the heap until
        // the callback frees them.
        auto* px = new uint8_t[4]{r, g, b, a};
        t->setImage(*engine, 0,
                    fl::Texture::PixelBufferDescriptor(px, 4, fl::Texture::Format::RGBA, fl::Texture::Type::UBYTE,
                                                       [](void* buffer, size_t, void*) {
                                                           delete[] static_cast<uint8_t*>(buffer);
                                                       }));
        return t;
    }

    // Builds each material and sorts its parameters by type. The table is what makes the setters
    // return false for a wrong name or type instead of handing it to Filament.
    void LoadMaterials() {
        for (int i = 0; i < SHADER_KIND_COUNT; ++i) {
            MaterialBlob blob = BlobFor(static_cast<ShaderKind>(i));
            MaterialRec& rec = materials[i];
            // The package pointer refers to linked-in data, so it stays valid for as long as the
            // engine may need it.
            rec.material = fl::Material::Builder().package(blob.data, blob.size).build(*engine);
            std::vector<fl::Material::ParameterInfo> infos(rec.material->getParameterCount());
            rec.material->getParameters(infos.data(), infos.size());
            for (const auto& info : infos) {
                ParamKind kind = ParamKind::Other;
                if (info.isSampler) {
                    // A sampler is recognised before its type is looked at, since info.type
                    // describes plain values only.
                    kind = ParamKind::Sampler;
                } else if (!info.isSubpass && info.count == 1) {
                    using PT = fl::Material::ParameterType;
                    if (info.type == PT::FLOAT) kind = ParamKind::Float;
                    if (info.type == PT::FLOAT3) kind = ParamKind::Float3;
                    if (info.type == PT::FLOAT4) kind = ParamKind::Float4;
                }
                rec.params.push_back({info.name, kind});
            }
        }
    }

    // Every parameter gets a value, so a fresh instance renders as a plain white surface.
    void ApplyDefaults(fl::MaterialInstance* mi, const MaterialRec& rec) {
        for (const ParamInfo& p : rec.params) {
            const char* n = p.name.c_str();
            switch (p.kind) {
                case ParamKind::Sampler:
                    // White leaves a colour unchanged when multiplied with it, but as a normal map
                    // it would tilt the surface, hence the flat normal for that one name.
                    mi->setParameter(n, p.name == "normalMap" ? flatNormal : white, sampler);
                    break;
                case ParamKind::Float:
                    // Scalars that are not named here start at 1, so a new material parameter that
                    // should be off by default needs its own line.
                    if (p.name == "roughness") mi->setParameter(n, 0.5f);
                    else if (p.name == "metallic") mi->setParameter(n, 0.0f);
                    else if (p.name == "lmLerp") mi->setParameter(n, 0.0f);
                    else mi->setParameter(n, 1.0f);
                    break;
                case ParamKind::Float3:
                    // Black emission adds no light; the other three-component values start at one.
                    mi->setParameter(n, p.name == "emissive" ? fm::float3(0.0f) : fm::float3(1.0f));
                    break;
                case ParamKind::Float4:
                    mi->setParameter(n, fm::float4(1.0f));
                    break;
                case ParamKind::Other:
                    break;
            }
        }
    }

    // Resolves a handle, name and type together for the setters. It returns null for a dead
    // handle, an unknown name or a different type, and writes mi only on success. The returned
    // pointer identifies the parameter for all instances of that kind.
    const ParamInfo* FindParam(MaterialInstanceHandle h, std::string_view name, ParamKind kind,
                               fl::MaterialInstance*& mi) const {
        auto it = instances.find(h.id);
        if (it == instances.end()) return nullptr;
        const ParamInfo* p = materials[static_cast<int>(it->second.kind)].Find(name);
        if (!p || p->kind != kind) return nullptr;
        mi = it->second.instance;
        return p;
    }

    void UpdateProjection() {
        // A zero height would divide by zero; Create and Resize both turn such sizes away as well.
        double aspect = height > 0 ? double(width) / double(height) : 1.0;
        camera->setProjection(fovDeg, aspect, nearPlane, farPlane, fl::Camera::Fov::VERTICAL);
    }

    // Filament keeps the options on the renderer, so this runs once at creation and again when the
    // colour changes.
    void ApplyClear() {
        fl::Renderer::ClearOptions options;
        options.clearColor = {clearColor.x, clearColor.y, clearColor.z, clearColor.w};
        options.clear = true;
        // Tells the driver that the target's earlier contents are not needed, since the frame
        // redraws it.
        options.discard = true;
        renderer->setClearOptions(options);
    }

    // Drops one use and frees the buffers if that was the last and the caller has given the mesh
    // up. A mesh with no users but no destroy request stays, ready for new renderables.
    void ReleaseMesh(MeshHandle h) {
        auto it = meshes.find(h.id);
        if (it == meshes.end()) return;
        if (it->second.users > 0) --it->second.users;
        if (it->second.users == 0 && it->second.destroyRequested) {
            engine->destroy(it->second.vertices);
            engine->destroy(it->second.indices);
            meshes.erase(it);
            // The record is gone, but its place in the arena is taken until the next drain, so the
            // count moves here.
            ++pendingMeshes;
        }
    }

    // Runs inside the ImGui frame opened by PrepareGui. Quads go in before triangles in the same
    // list, so triangles lie over quads; labels use the foreground list and end up above both.
    void DrawOverlay() {
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        float h = static_cast<float>(height);
        // Looked up again each frame, so an overlay that still names a destroyed texture draws
        // with white rather than a dead pointer.
        auto textureId = [&](TextureHandle t) -> ImTextureID {
            auto it = textures.find(t.id);
            return static_cast<ImTextureID>(it != textures.end() ? it->second : white);
        };
        // Always pushes exactly one clip rect, clipped or not, so the single pop after each item
        // balances.
        auto pushClip = [&](bool clipped, const glm::vec4& c) {
            if (clipped) {
                // The rect is x, y, width, height from the bottom left, so its upper edge is c.y +
                // c.w. The last argument intersects it with the clip rect already in force.
                list->PushClipRect(ToImGui(c.x, c.y + c.w, h), ToImGui(c.x + c.z, c.y, h), true);
            } else {
                list->PushClipRectFullScreen();
            }
        };
        for (const OverlayQuad& q : overlayQuads) {
            pushClip(q.clipped, q.clipRect);
            // ImGui's y runs down, with v = 0 at the image's first (top) row.
            ImVec2 p0 = ToImGui(q.rect.x, q.rect.y + q.rect.w, h);
            // With height 720, a rect of (10, 20, 100, 50) runs from (10, 650) at the top left to
            // (110, 700) at the bottom right.
            ImVec2 p1 = ToImGui(q.rect.x + q.rect.z, q.rect.y, h);
            // Our v grows upwards, so it is flipped: a uvRect of (0, 0.5, 1, 0.5), the upper half
            // of the image, gives v from 0 to 0.5 here.
            ImVec2 uv0(q.uvRect.x, 1.0f - (q.uvRect.y + q.uvRect.w));
            ImVec2 uv1(q.uvRect.x + q.uvRect.z, 1.0f - q.uvRect.y);
            list->AddImage(textureId(q.texture), p0, p1, uv0, uv1, ToImColor(q.color));
            list->PopClipRect();
        }
        for (const OverlayTriangle& t : overlayTriangles) {
            pushClip(t.clipped, t.clipRect);
            // PrimReserve adds to the current draw command, so the texture has to be pushed first
            // for the triangle to land in a command that names it.
            list->PushTextureID(textureId(t.texture));
            // Reserves exactly the three indices and three vertices written below; the two must
            // stay equal, or the list's write pointers drift from its sizes.
            list->PrimReserve(3, 3);
            // Read before the vertices are written, because PrimWriteVtx advances the counter.
            ImDrawIdx base = static_cast<ImDrawIdx>(list->_VtxCurrentIdx);
            for (int i = 0; i < 3; ++i) {
                list->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
            }
            for (int i = 0; i < 3; ++i) {
                list->PrimWriteVtx(ToImGui(t.positions[i].x, t.positions[i].y, h),
                                   ImVec2(t.uvs[i].x, 1.0f - t.uvs[i].y), ToImColor(t.colors[i]));
            }
            list->PopTextureID();
            list->PopClipRect();
        }
    }

    // Goes from the users to what they use: the quad first, then its instance, then the texture
    // and buffers. It tolerates a background that was not built, because the fields are then null.
    void DestroyBackground() {
        Background& b = background;
        if (b.quad) {
            b.scene->remove(b.quad);
            engine->destroy(b.quad);
            utils::EntityManager::get().destroy(b.quad);
        }
        if (b.instance) engine->destroy(b.instance);
        if (b.texture) engine->destroy(b.texture);
        if (b.vertices) engine->destroy(b.vertices);
        if (b.indices) engine->destroy(b.indices);
        if (b.camera) engine->destroyCameraComponent(b.cameraEntity);
        if (b.cameraEntity) utils::EntityManager::get().destroy(b.cameraEntity);
        if (b.view) engine->destroy(b.view);
        if (b.scene) engine->destroy(b.scene);
        // Back to the initial state, so a repeated call finds nothing left to destroy.
        b = Background{};
    }

    // Builds the picture's view without its texture. SetBackgroundImage adds the texture and binds
    // it; until then the instance samples white.
    void MakeBackground() {
        Background& b = background;
        b.scene = engine->createScene();
        b.view = engine->createView();
        b.cameraEntity = utils::EntityManager::get().create();
        b.camera = engine->createCamera(b.cameraEntity);
        // An orthographic box from -1 to 1 makes the quad fill the view at any aspect, so the
        // picture is stretched to the window.
        b.camera->setProjection(fl::Camera::Projection::ORTHO, -1.0, 1.0, -1.0, 1.0, 0.0, 2.0);
        b.view->setScene(b.scene);
        b.view->setCamera(b.camera);
        b.view->setViewport({0, 0, width, height});
        b.view->setPostProcessingEnabled(false);
        b.view->setShadowingEnabled(false);
        // Clip space corners at depth 1 in front of the camera; v = 0 is the picture's top row.
        static const float verts[] = {-1, -1, -1, 0, 1, 1, -1, -1, 1, 1, 1, 1, -1, 1, 0, -1, 1, -1, 0, 0};
        // Two counter-clockwise triangles sharing the diagonal 0 to 2. Both arrays are static
        // because the uploads below pass no callback and read them after this method has returned.
        static const uint16_t idx[] = {0, 1, 2, 0, 2, 3};
        // Five floats per vertex: position at byte 0, texture coordinate at byte 12, 20 bytes from
        // one vertex to the next.
        b.vertices = fl::VertexBuffer::Builder()
                         .vertexCount(4)
                         .bufferCount(1)
                         .attribute(fl::VertexAttribute::POSITION, 0, fl::VertexBuffer::AttributeType::FLOAT3, 0, 20)
                         .attribute(fl::VertexAttribute::UV0, 0, fl::VertexBuffer::AttributeType::FLOAT2, 12, 20)
                         .build(*engine);
        b.vertices->setBufferAt(*engine, 0, fl::VertexBuffer::BufferDescriptor(verts, sizeof(verts)));
        b.indices = fl::IndexBuffer::Builder().indexCount(6).bufferType(fl::IndexBuffer::IndexType::USHORT).build(*engine);
        b.indices->setBuffer(*engine, fl::IndexBuffer::BufferDescriptor(idx, sizeof(idx)));
        const MaterialRec& unlit = materials[static_cast<int>(ShaderKind::Unlit)];
        b.instance = unlit.material->createInstance();
        ApplyDefaults(b.instance, unlit);
        b.quad = utils::EntityManager::get().create();
        fl::RenderableManager::Builder(1)
            .boundingBox({{-1, -1, -1}, {1, 1, 1}})
            .geometry(0, fl::RenderableManager::PrimitiveType::TRIANGLES, b.vertices, b.indices)
            .material(0, b.instance)
            .culling(false)
            .castShadows(false)
            .receiveShadows(false)
            .build(*engine, b.quad);
        b.scene->addEntity(b.quad);
    }

    // Changes the three things that depend on the picture together. The translucent mode lets the
    // picture show where the scene draws nothing; with the opaque mode the 3D view would replace
    // it.
    void ShowBackground(bool on) {
        background.shown = on;
        view->setBlendMode(on ? fl::View::BlendMode::TRANSLUCENT : fl::View::BlendMode::OPAQUE);
        // The environment's sky would cover the picture.
        scene->setSkybox(on ? nullptr : skybox);
    }

    // Must run before beginFrame, since it builds the geometry that uiView draws. The caller's
    // callback runs once per call, which in ReadPixels can mean several times for one picture.
    void PrepareGui() {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - lastFrame).count();
        lastFrame = now;
        // ImGui requires a time step above zero, and two calls close together could measure none.
        gui->render(std::max(dt, 1e-4f), [this](fl::Engine*, fl::View*) {
            DrawOverlay();
            if (guiCallback) {
                inGui = true;
                guiCallback();
                inGui = false;
            }
        });
    }
};

// Takes things apart in the order Filament demands: renderables before their material instances
// and buffers, instances before textures and materials, and the engine last.
FilamentDevice::Impl::~Impl() {
    // Null when the engine could not be created, in which case there is nothing to free.
    if (!engine) return;
    for (auto& [id, r] : renderables) {
        scene->remove(r.entity);
        engine->destroy(r.entity);
        utils::EntityManager::get().destroy(r.entity);
    }
    for (auto& [id, l] : lights) {
        scene->remove(l.entity);
        engine->destroy(l.entity);
        utils::EntityManager::get().destroy(l.entity);
    }
    scene->remove(sun);
    engine->destroy(sun);
    utils::EntityManager::get().destroy(sun);
    for (auto& [id, i] : instances) engine->destroy(i.instance);
    if (fallbackInstance) engine->destroy(fallbackInstance);
    DestroyBackground();
    for (auto& [id, m] : meshes) {
        engine->destroy(m.vertices);
        engine->destroy(m.indices);
    }
    // Lets queued uploads and destroys run before the GUI helper goes, because it takes the ImGui
    // context and its font memory with it.
    engine->flushAndWait();
    gui.reset();
    if (fontAtlas) engine->destroy(fontAtlas);
    if (indirectLight) engine->destroy(indirectLight);
    if (skybox) engine->destroy(skybox);
    if (iblTexture) engine->destroy(iblTexture);
    if (skyboxTexture) engine->destroy(skyboxTexture);
    // Includes the white texture, which is registered in this map.
    for (auto& [id, t] : textures) engine->destroy(t);
    if (flatNormal) engine->destroy(flatNormal);
    for (MaterialRec& m : materials) {
        if (m.material) engine->destroy(m.material);
    }
    if (colorGrading) engine->destroy(colorGrading);
    if (uiView) engine->destroy(uiView);
    if (view) engine->destroy(view);
    if (scene) engine->destroy(scene);
    engine->destroyCameraComponent(cameraEntity);
    utils::EntityManager::get().destroy(cameraEntity);
    if (renderer) engine->destroy(renderer);
    if (swapChain) engine->destroy(swapChain);
    fl::Engine::destroy(&engine);
}

FilamentDevice::FilamentDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, because the unique_ptr must be able to delete it.
FilamentDevice::~FilamentDevice() = default;

// Reports failure through error and a null result. The size, window and display are checked before
// any Filament call, because some of those failures could not be reported afterwards.
std::unique_ptr<FilamentDevice> FilamentDevice::Create(const DeviceOptions& options, std::string& error) {
    error.clear();
    if (options.width == 0 || options.height == 0) {
        error = "FilamentDevice: width and height must be positive";
        return nullptr;
    }
    if (!options.headless && options.nativeWindow == 0) {
        error = "FilamentDevice: no native window given for a windowed device";
        return nullptr;
    }
    // Filament's OpenGL platform ends the process when it finds no display, so check first.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        error = "FilamentDevice: no X display (DISPLAY is not set)";
        return nullptr;
    }
    if (!CanOpenXDisplay()) {
        error = std::string("FilamentDevice: cannot open X display DISPLAY=") + display;
        return nullptr;
    }

    // Has to happen before Engine::create, since Mesa reads the variable when the GL context is
    // made. An override that already names the extension is left alone; any other is kept and ours
    // is appended. The setting applies to the whole process.
    const char* current = std::getenv("MESA_EXTENSION_OVERRIDE");
    std::string override = current ? current : "";
    if (override.find("GL_EXT_shader_framebuffer_fetch") == std::string::npos) {
        override = override.empty() ? MESA_OVERRIDE : override + " " + MESA_OVERRIDE;
        setenv("MESA_EXTENSION_OVERRIDE", override.c_str(), 1);
    }

    auto impl = std::make_unique<Impl>();
    impl->headless = options.headless;
    impl->nativeWindow = options.nativeWindow;
    impl->width = options.width;
    impl->height = options.height;
    impl->engine = fl::Engine::create(fl::Engine::Backend::OPENGL);
    if (!impl->engine) {
        error = "FilamentDevice: cannot create the OpenGL engine";
        return nullptr;
    }
    fl::Engine& engine = *impl->engine;
    if (options.headless) {
        // A headless device has no window to take its size from, so the size is given here.
        // CONFIG_READABLE is what allows ReadPixels to read the result back.
        impl->swapChain = engine.createSwapChain(options.width, options.height, fl::SwapChain::CONFIG_READABLE);
    } else {
        impl->swapChain = engine.createSwapChain(reinterpret_cast<void*>(options.nativeWindow));
    }
    if (!impl->swapChain) {
        error = "FilamentDevice: cannot create the swap chain";
        return nullptr;
    }
    impl->renderer = engine.createRenderer();
    impl->scene = engine.createScene();
    impl->view = engine.createView();
    // The UI has its own view, so it is drawn over the finished scene and does not pass through
    // the scene's tone mapping.
    impl->uiView = engine.createView();
    impl->cameraEntity = utils::EntityManager::get().create();
    impl->camera = engine.createCamera(impl->cameraEntity);
    impl->view->setScene(impl->scene);
    impl->view->setCamera(impl->camera);
    impl->view->setViewport({0, 0, options.width, options.height});
    // Filmic works per channel, so saturated paint and screen textures keep their hue (the
    // default ACES curve pulls bright pure colours towards white).
    impl->colorGrading = fl::ColorGrading::Builder().toneMapping(fl::ColorGrading::ToneMapping::FILMIC).build(engine);
    impl->view->setColorGrading(impl->colorGrading);
    // R11G11B10F instead of RGBA16F for the scene's colour (the dithering hides its coarser
    // steps): less to write and read per pixel. A view blended over a picture keeps RGBA16F.
    fl::View::RenderQuality quality;
    quality.hdrColorBuffer = fl::View::QualityLevel::MEDIUM;
    impl->view->setRenderQuality(quality);
    impl->uiView->setViewport({0, 0, options.width, options.height});
    // Needs the camera and the size, both set above.
    impl->UpdateProjection();
    impl->ApplyClear();

    // The default textures come before the materials, because ApplyDefaults binds them.
    impl->white = impl->MakeSolidTexture(255, 255, 255, 255, false);
    impl->whiteTexture = TextureHandle{impl->NewId()};
    impl->textures[impl->whiteTexture.id] = impl->white;
    // A normal map stores -1 to 1 as 0 to 255, so (128, 128, 255) decodes to about (0.004, 0.004,
    // 1), straight out of the surface. It must not be sRGB, or the values would be bent.
    impl->flatNormal = impl->MakeSolidTexture(128, 128, 255, 255, false);
    impl->LoadMaterials();
    const MaterialRec& lit = impl->materials[static_cast<int>(ShaderKind::Lit)];
    // Created directly rather than through CreateMaterialInstance, so it has no handle; ArenaShare
    // adds it by hand.
    impl->fallbackInstance = lit.material->createInstance();
    impl->ApplyDefaults(impl->fallbackInstance, lit);

    impl->sun = utils::EntityManager::get().create();
    // The map is fitted to the view, and its filtering softens the edges: at 1024 the car's floor
    // shadow looks as at 2048 (edge pixels differ), for about 1.3 ms less a frame on llvmpipe at
    // 1280x720 (the larger map's sampling misses the caches).
    fl::LightManager::ShadowOptions shadows;
    shadows.mapSize = 1024;
    fl::LightManager::Builder(fl::LightManager::Type::SUN)
        .shadowOptions(shadows)
        .direction(FlipZ(glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f))))
        .color({1.0f, 1.0f, 1.0f})
        .intensity(100000.0f)
        .castShadows(true)
        .build(engine, impl->sun);
    impl->scene->addEntity(impl->sun);

    // The GUI context is ours until the helper takes it (it destroys it with itself).
    ImGuiContext* context = ImGui::CreateContext();
    // The calls below work on ImGui's current context, so it is selected first.
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    // Null file names keep ImGui from writing its settings and log files to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    bool fontLoaded = false;
    if (!options.fontPath.empty()) {
        // Probed first because ImGui asserts on a font file it cannot open; a missing or unusable
        // font falls back to the built-in one.
        std::ifstream probe(options.fontPath, std::ios::binary);
        if (probe.good()) fontLoaded = io.Fonts->AddFontFromFileTTF(options.fontPath.c_str(), options.fontSizePx) != nullptr;
    }
    if (!fontLoaded) {
        ImFontConfig config;
        config.SizePixels = std::max(8.0f, options.fontSizePx);
        io.Fonts->AddFontDefault(&config);
    }
    // The fonts must be in place by now, since the helper works from the atlas as it stands. From
    // here the helper owns the context.
    impl->gui = std::make_unique<filagui::ImGuiHelper>(impl->engine, impl->uiView, utils::Path(), context);
    impl->gui->setDisplaySize(static_cast<int>(options.width), static_cast<int>(options.height));
    {
        unsigned char* atlas = nullptr;
        int atlasWidth = 0, atlasHeight = 0;
        io.Fonts->GetTexDataAsRGBA32(&atlas, &atlasWidth, &atlasHeight);
        // Four bytes per texel: a 512 by 64 atlas takes 131,072 bytes.
        const std::size_t size = std::size_t(atlasWidth) * std::size_t(atlasHeight) * 4;
        impl->fontAtlas = fl::Texture::Builder()
                              .width(uint32_t(atlasWidth))
                              .height(uint32_t(atlasHeight))
                              .levels(1)
                              .format(fl::Texture::InternalFormat::RGBA8)
                              .sampler(fl::Texture::Sampler::SAMPLER_2D)
                              .build(engine);
        auto* px = new uint8_t[size];
        // The atlas memory belongs to ImGui, so a copy goes to the asynchronous upload.
        std::memcpy(px, atlas, size);
        impl->fontAtlas->setImage(engine, 0,
                                  fl::Texture::PixelBufferDescriptor(px, size, fl::Texture::Format::RGBA,
                                                                     fl::Texture::Type::UBYTE,
                                                                     [](void* buffer, size_t, void*) {
                                                                         delete[] static_cast<uint8_t*>(buffer);
                                                                     }));
        // ImGui now puts this texture in its text commands, which makes the helper bind it for
        // them.
        io.Fonts->SetTexID(static_cast<ImTextureID>(impl->fontAtlas));
    }
    // The helper uploads the font atlas straight from ImGui's memory; let that finish so a device
    // destroyed before its first frame does not upload freed memory.
    engine.flushAndWait();
    return std::unique_ptr<FilamentDevice>(new FilamentDevice(std::move(impl)));
}

// Zero sizes, as a minimised window may report, and unchanged sizes are ignored, so it can be
// called every frame.
void FilamentDevice::Resize(uint32_t width, uint32_t height) {
    Impl& d = *impl_;
    if (width == 0 || height == 0 || (width == d.width && height == d.height)) return;
    d.width = width;
    d.height = height;
    if (d.headless) {
        // Only the headless swap chain has a size of its own; a window's follows the window.
        d.engine->destroy(d.swapChain);
        d.swapChain = d.engine->createSwapChain(width, height, fl::SwapChain::CONFIG_READABLE);
    }
    // Every view has its own viewport, including the background's when it exists; one left out
    // would draw at the old size.
    d.view->setViewport({0, 0, width, height});
    d.uiView->setViewport({0, 0, width, height});
    if (d.background.view) d.background.view->setViewport({0, 0, width, height});
    d.gui->setDisplaySize(static_cast<int>(width), static_cast<int>(height));
    d.UpdateProjection();
}

uint32_t FilamentDevice::GetWidth() const { return impl_->width; }
uint32_t FilamentDevice::GetHeight() const { return impl_->height; }

// Checks the data, converts it to Filament's frame and uploads it. An empty handle means refusal,
// with the reason in GetLastRefusal. All checks come before the first Filament object is made, so
// a refusal leaves nothing to clean up.
MeshHandle FilamentDevice::CreateMesh(const MeshData& data) {
    Impl& d = *impl_;
    const std::size_t n = data.positions.size();
    // The multiple of three matters later too: the index array is read as whole triangles for
    // normals and tangents.
    if (n == 0 || data.indices.empty() || data.indices.size() % 3 != 0) {
        d.Refuse("mesh without positions or whole triangles");
        return {};
    }
    if (n > MAX_MESH_VERTICES || data.indices.size() > MAX_MESH_INDICES) {
        d.Refuse("mesh of " + std::to_string(n) + " vertices and " + std::to_string(data.indices.size()) +
                 " indices is larger than a Filament buffer takes");
        return {};
    }
    if (!d.Fits("mesh", 1, 0, 0, 0)) return {};  // before the walks below: refused meshes are retried
    for (uint32_t i : data.indices) {
        // An index past the end would make the normal computation below read outside the arrays.
        if (i >= n) {
            d.Refuse("mesh index out of range");
            return {};
        }
    }
    for (const glm::vec3& p : data.positions) {
        // One infinite or NaN coordinate would spoil the bounding box that culling relies on.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            d.Refuse("mesh position that is not a finite number");
            return {};
        }
    }
    // An attribute is either absent or has one entry per position; the copies below index it
    // without further checks.
    auto sized = [n](const auto& v) { return v.empty() || v.size() == n; };
    if (!sized(data.normals) || !sized(data.tangents) || !sized(data.uv0) || !sized(data.uv1)) {
        d.Refuse("mesh attribute count differs from its position count");
        return {};
    }
    std::vector<SubMesh> subMeshes = data.subMeshes;
    // A mesh without sub-meshes is drawn as one covering all indices, so a renderable of it has
    // one primitive.
    if (subMeshes.empty()) subMeshes.push_back({0, static_cast<uint32_t>(data.indices.size())});
    for (const SubMesh& s : subMeshes) {
        // Added in 64 bits, because an offset near the 32-bit limit plus a count would wrap to a
        // small number and pass.
        if (uint64_t(s.indexOffset) + s.indexCount > data.indices.size() || s.indexCount == 0) {
            d.Refuse("sub-mesh outside the mesh's indices");
            return {};
        }
    }

    // Into Filament's frame: z negated. The camera is mirrored the same way, so the winding seen
    // on screen (counter-clockwise fronts) is unchanged.
    std::vector<fm::float3> positions(n);
    // Starts inverted, so the first position sets both corners.
    fm::float3 lo(INFINITY), hi(-INFINITY);
    for (std::size_t i = 0; i < n; ++i) {
        positions[i] = FlipZ(data.positions[i]);
        lo = min(lo, positions[i]);
        hi = max(hi, positions[i]);
    }
    std::vector<fm::float3> normals(n, fm::float3(0.0f));
    if (!data.normals.empty()) {
        for (std::size_t i = 0; i < n; ++i) normals[i] = FlipZ(data.normals[i]);
    } else {
        // Face normals are summed unnormalised: the cross product's length is twice the triangle's
        // area, so large faces weigh more in a shared vertex. The positions are already in
        // Filament's frame, so a counter-clockwise triangle such as (0,0,0), (1,0,0), (0,1,0)
        // gives (0,0,1), out of its front.
        for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
            uint32_t a = data.indices[t], b = data.indices[t + 1], c = data.indices[t + 2];
            fm::float3 fn = cross(positions[b] - positions[a], positions[c] - positions[a]);
            normals[a] += fn;
            normals[b] += fn;
            normals[c] += fn;
        }
        for (auto& v : normals) {
            float len = length(v);
            // A vertex that no triangle uses, or whose faces cancel out, has no direction; it gets
            // up instead of a division by zero.
            v = len > 0.0f ? v / len : fm::float3(0.0f, 1.0f, 0.0f);
        }
    }
    std::vector<fm::float2> uv0(n, fm::float2(0.0f));
    for (std::size_t i = 0; i < data.uv0.size(); ++i) uv0[i] = {data.uv0[i].x, data.uv0[i].y};
    // Meshes without a second UV set repeat the first, so the vertex layout is the same for all
    // meshes. Real uv1 data overwrites it on the next line.
    std::vector<fm::float2> uv1 = uv0;
    for (std::size_t i = 0; i < data.uv1.size(); ++i) uv1[i] = {data.uv1[i].x, data.uv1[i].y};

    // Filament takes the normal and tangent packed as a quaternion in four 16-bit values, not as
    // separate vectors.
    std::vector<fm::short4> quats(n);
    {
        filament::geometry::SurfaceOrientation::Builder builder;
        builder.vertexCount(n).normals(normals.data());
        std::vector<fm::float4> tangents;
        if (!data.tangents.empty()) {
            tangents.resize(n);
            // Mirroring z flips the handedness of the tangent frame.
            for (std::size_t i = 0; i < n; ++i) {
                const glm::vec4& t = data.tangents[i];
                tangents[i] = {t.x, t.y, -t.z, -t.w};
            }
            builder.tangents(tangents.data());
        } else if (!data.uv0.empty()) {
            builder.uvs(uv0.data())
                .positions(positions.data())
                .triangleCount(data.indices.size() / 3)
                .triangles(reinterpret_cast<const fm::uint3*>(data.indices.data()));
        }
        filament::geometry::SurfaceOrientation* orientation = builder.build();
        orientation->getQuats(quats.data(), n);
        delete orientation;
    }

    using VA = fl::VertexAttribute;
    using AT = fl::VertexBuffer::AttributeType;
    fl::VertexBuffer* vb = fl::VertexBuffer::Builder()
                               .vertexCount(static_cast<uint32_t>(n))
                               .bufferCount(4)
                               .attribute(VA::POSITION, 0, AT::FLOAT3)
                               .attribute(VA::TANGENTS, 1, AT::SHORT4)
                               .normalized(VA::TANGENTS)
                               .attribute(VA::UV0, 2, AT::FLOAT2)
                               .attribute(VA::UV1, 3, AT::FLOAT2)
                               .build(*d.engine);
    // Moves the array to the heap and frees it from the callback once the backend has read it. The
    // source vector is empty afterwards, so these calls must come after the last use of positions
    // and uv0 above.
    auto upload = [&](uint8_t slot, auto& vec) {
        using T = typename std::decay_t<decltype(vec)>::value_type;
        auto* copy = new std::vector<T>(std::move(vec));
        vb->setBufferAt(*d.engine, slot,
                        fl::VertexBuffer::BufferDescriptor(copy->data(), copy->size() * sizeof(T),
                                                           [](void*, size_t, void* user) {
                                                               delete static_cast<std::vector<T>*>(user);
                                                           },
                                                           copy));
    };
    // The slot numbers match the attribute declarations in the builder above.
    upload(0, positions);
    upload(1, quats);
    upload(2, uv0);
    upload(3, uv1);

    fl::IndexBuffer* ib = fl::IndexBuffer::Builder()
                              .indexCount(static_cast<uint32_t>(data.indices.size()))
                              .bufferType(fl::IndexBuffer::IndexType::UINT)
                              .build(*d.engine);
    // Copied because data belongs to the caller and may be gone before the backend reads it.
    auto* indexCopy = new std::vector<uint32_t>(data.indices);
    ib->setBuffer(*d.engine, fl::IndexBuffer::BufferDescriptor(indexCopy->data(), indexCopy->size() * 4,
                                                                [](void*, size_t, void* user) {
                                                                    delete static_cast<std::vector<uint32_t>*>(user);
                                                                },
                                                                indexCopy));
    MeshHandle h{d.NewId()};
    MeshRec& rec = d.meshes[h.id];
    rec.vertices = vb;
    rec.indices = ib;
    rec.subMeshes = std::move(subMeshes);
    rec.bounds.set(lo, hi);
    // Filament refuses an empty box, and every vertex at one point makes one: give it a sliver.
    if (!(dot(rec.bounds.halfExtent, rec.bounds.halfExtent) > 1e-12f)) {
        rec.bounds.halfExtent = max(rec.bounds.halfExtent, fm::float3(1e-4f));
    }
    return h;
}

// Gives up the caller's claim. Unknown handles and repeated calls do nothing.
void FilamentDevice::DestroyMesh(MeshHandle mesh) {
    Impl& d = *impl_;
    auto it = d.meshes.find(mesh.id);
    if (it == d.meshes.end() || it->second.destroyRequested) return;
    // Renderables still drawing it keep it alive until they go.
    it->second.destroyRequested = true;
    // Balances the decrement in ReleaseMesh: with no renderables the count goes 0, 1, 0 and the
    // buffers are freed; with two it goes 2, 3, 2 and the mesh stays.
    ++it->second.users;
    d.ReleaseMesh(mesh);
}

// Takes four bytes per pixel, tightly packed, and copies them, so the caller may free its buffer
// on return.
TextureHandle FilamentDevice::CreateTexture(const TextureDesc& desc) {
    Impl& d = *impl_;
    if (desc.width == 0 || desc.height == 0 || !desc.pixels || desc.width > 16384 || desc.height > 16384) {
        d.Refuse("texture without pixels or larger than 16384 a side");
        return {};
    }
    if (!d.Fits("texture", 0, 0, 0, 1)) return {};
    uint8_t levels = 1;
    if (desc.mipmaps) {
        // Counts the halvings of the longer side down to 1: 1024 gives 11 levels, 5 gives 3 (5, 2,
        // 1), and the largest allowed side, 16384, gives 15.
        uint32_t size = std::max(desc.width, desc.height);
        while ((size >>= 1) > 0) ++levels;
    }
    fl::Texture* t = fl::Texture::Builder()
                         .width(desc.width)
                         .height(desc.height)
                         .levels(levels)
                         .format(desc.srgb ? fl::Texture::InternalFormat::SRGB8_A8 : fl::Texture::InternalFormat::RGBA8)
                         .sampler(fl::Texture::Sampler::SAMPLER_2D)
                         .build(*d.engine);
    std::size_t bytes = std::size_t(desc.width) * desc.height * 4;
    auto* copy = new uint8_t[bytes];
    std::memcpy(copy, desc.pixels, bytes);
    t->setImage(*d.engine, 0,
                fl::Texture::PixelBufferDescriptor(copy, bytes, fl::Texture::Format::RGBA, fl::Texture::Type::UBYTE,
                                                   [](void* buffer, size_t, void*) {
                                                       delete[] static_cast<uint8_t*>(buffer);
                                                   }));
    // Queued after the upload of level 0, from which the smaller levels are computed.
    if (levels > 1) t->generateMipmaps(*d.engine);
    TextureHandle h{d.NewId()};
    d.textures[h.id] = t;
    return h;
}

void FilamentDevice::DestroyTexture(TextureHandle texture) {
    Impl& d = *impl_;
    // The white texture stands in for missing textures, so callers cannot destroy it even though
    // they can get its handle.
    if (texture == d.whiteTexture) return;
    auto it = d.textures.find(texture.id);
    if (it == d.textures.end()) return;
    // Instances still sampling it fall back to white (or a flat normal) instead of a dead texture.
    for (auto& [id, inst] : d.instances) {
        // The list holds the present binding of each sampler that SetTexture has touched, so this
        // finds every use without asking Filament.
        for (auto& [param, textureId] : inst.boundTextures) {
            if (textureId != texture.id) continue;
            inst.instance->setParameter(param->name.c_str(), param->name == "normalMap" ? d.flatNormal : d.white,
                                        d.sampler);
            // Zero marks the slot as holding a default; the entry stays for the next SetTexture.
            textureId = 0;
        }
    }
    d.engine->destroy(it->second);
    d.textures.erase(it);
    ++d.pendingTextures;
}

TextureHandle FilamentDevice::GetWhiteTexture() const { return impl_->whiteTexture; }

// The new instance carries the defaults and can be drawn before any parameter is set.
MaterialInstanceHandle FilamentDevice::CreateMaterialInstance(ShaderKind kind) {
    Impl& d = *impl_;
    if (!d.Fits("material instance", 0, 0, 1, 0)) return {};
    const MaterialRec& rec = d.materials[static_cast<int>(kind)];
    fl::MaterialInstance* mi = rec.material->createInstance();
    d.ApplyDefaults(mi, rec);
    MaterialInstanceHandle h{d.NewId()};
    d.instances[h.id] = InstanceRec{mi, kind, {}};
    return h;
}

void FilamentDevice::DestroyMaterialInstance(MaterialInstanceHandle instance) {
    Impl& d = *impl_;
    auto it = d.instances.find(instance.id);
    if (it == d.instances.end()) return;
    // Renderables drawing with it switch to the fallback first.
    auto& rm = d.engine->getRenderableManager();
    for (auto& [id, r] : d.renderables) {
        auto ri = rm.getInstance(r.entity);
        // Walks all primitives of all renderables, because nothing records which of them use an
        // instance. Filament requires that no renderable refers to an instance when it is
        // destroyed.
        for (size_t i = 0; i < rm.getPrimitiveCount(ri); ++i) {
            if (rm.getMaterialInstanceAt(ri, i) == it->second.instance) {
                rm.setMaterialInstanceAt(ri, i, d.fallbackInstance);
            }
        }
    }
    d.engine->destroy(it->second.instance);
    d.instances.erase(it);
    ++d.pendingInstances;
}

// A dead handle reports Lit, so the result alone does not show that the instance exists.
ShaderKind FilamentDevice::GetShaderKind(MaterialInstanceHandle instance) const {
    auto it = impl_->instances.find(instance.id);
    return it == impl_->instances.end() ? ShaderKind::Lit : it->second.kind;
}

// True for a parameter of any type, including those that no setter here accepts.
bool FilamentDevice::HasParameter(MaterialInstanceHandle instance, std::string_view name) const {
    auto it = impl_->instances.find(instance.id);
    if (it == impl_->instances.end()) return false;
    return impl_->materials[static_cast<int>(it->second.kind)].Find(name) != nullptr;
}

// False means nothing was set: the handle is dead, the material lacks the name, or the parameter
// is not a single float. SetFloat3 and SetFloat4 follow the same rule, so callers can offer a
// value without knowing the kind.
bool FilamentDevice::SetFloat(MaterialInstanceHandle instance, std::string_view name, float value) {
    fl::MaterialInstance* mi = nullptr;
    const ParamInfo* p = impl_->FindParam(instance, name, ParamKind::Float, mi);
    if (!p) return false;
    mi->setParameter(p->name.c_str(), value);
    return true;
}

bool FilamentDevice::SetFloat3(MaterialInstanceHandle instance, std::string_view name, const glm::vec3& value) {
    fl::MaterialInstance* mi = nullptr;
    const ParamInfo* p = impl_->FindParam(instance, name, ParamKind::Float3, mi);
    if (!p) return false;
    mi->setParameter(p->name.c_str(), fm::float3(value.x, value.y, value.z));
    return true;
}

bool FilamentDevice::SetFloat4(MaterialInstanceHandle instance, std::string_view name, const glm::vec4& value) {
    fl::MaterialInstance* mi = nullptr;
    const ParamInfo* p = impl_->FindParam(instance, name, ParamKind::Float4, mi);
    if (!p) return false;
    mi->setParameter(p->name.c_str(), fm::float4(value.x, value.y, value.z, value.w));
    return true;
}

// A known sampler always ends up with a valid texture. An unknown texture handle selects the
// default and still returns true; false concerns only the instance, the name or the type.
bool FilamentDevice::SetTexture(MaterialInstanceHandle instance, std::string_view name, TextureHandle texture) {
    Impl& d = *impl_;
    fl::MaterialInstance* mi = nullptr;
    const ParamInfo* p = d.FindParam(instance, name, ParamKind::Sampler, mi);
    if (!p) return false;
    auto it = d.textures.find(texture.id);
    bool known = it != d.textures.end();
    fl::Texture* t = known ? it->second : (p->name == "normalMap" ? d.flatNormal : d.white);
    mi->setParameter(p->name.c_str(), t, d.sampler);
    // Safe to index: FindParam has just found this id, so no new entry is made.
    auto& bound = d.instances[instance.id].boundTextures;
    // One entry per parameter, replaced on rebinding, so DestroyTexture does not reset a sampler
    // that has moved on to another texture.
    auto slot = std::find_if(bound.begin(), bound.end(), [p](const auto& b) { return b.first == p; });
    if (slot == bound.end()) bound.emplace_back(p, known ? texture.id : 0);
    else slot->second = known ? texture.id : 0;
    return true;
}

// Makes one primitive per sub-mesh, with materials matched by position. The mesh is held through
// its users count until DestroyRenderable.
RenderableHandle FilamentDevice::CreateRenderable(MeshHandle mesh, const std::vector<MaterialInstanceHandle>& materials,
                                                  bool castShadows, bool receiveShadows) {
    Impl& d = *impl_;
    auto mit = d.meshes.find(mesh.id);
    if (mit == d.meshes.end() || mit->second.destroyRequested) {
        d.Refuse("renderable of a mesh that does not exist");
        return {};
    }
    MeshRec& m = mit->second;
    if (!d.Fits("renderable", 0, double(m.subMeshes.size()), 0, 0)) return {};
    const std::size_t shadowDraws = castShadows ? m.subMeshes.size() : 0;
    // A separate limit from the arena: this one is about draws in a frame. Three sub-meshes that
    // cast shadows count as six draws, so 5,000 casting primitives reach 10,000 exactly and the
    // next is refused. Hidden renderables count too.
    if (double(d.primitives + d.shadowPrimitives + m.subMeshes.size() + shadowDraws) > MAX_DRAWS) {
        d.Refuse("Filament 1.9 cannot draw another renderable in one frame (" + std::to_string(d.primitives) +
                     " primitives, " + std::to_string(d.shadowPrimitives) + " of them casting shadows)",
                 true);
        return {};
    }
    utils::Entity entity = utils::EntityManager::get().create();
    fl::RenderableManager::Builder builder(m.subMeshes.size());
    builder.boundingBox(m.bounds).castShadows(castShadows).receiveShadows(receiveShadows).culling(true);
    for (std::size_t i = 0; i < m.subMeshes.size(); ++i) {
        builder.geometry(i, fl::RenderableManager::PrimitiveType::TRIANGLES, m.vertices, m.indices,
                         m.subMeshes[i].indexOffset, m.subMeshes[i].indexCount);
        // Missing or dead material handles get the fallback: three sub-meshes with one material
        // leave the second and third on it. Extra materials are ignored.
        fl::MaterialInstance* mi = d.fallbackInstance;
        if (i < materials.size()) {
            auto iit = d.instances.find(materials[i].id);
            if (iit != d.instances.end()) mi = iit->second.instance;
        }
        builder.material(i, mi);
    }
    builder.build(*d.engine, entity);
    // SetTransform looks this component up and relies on its existence; until it is called the
    // renderable sits at the origin.
    d.engine->getTransformManager().create(entity);
    d.scene->addEntity(entity);
    ++m.users;
    d.primitives += m.subMeshes.size();
    d.shadowPrimitives += shadowDraws;
    RenderableHandle h{d.NewId()};
    d.renderables[h.id] = {entity, mesh, true, m.subMeshes.size(), shadowDraws};
    return h;
}

void FilamentDevice::DestroyRenderable(RenderableHandle renderable) {
    Impl& d = *impl_;
    auto it = d.renderables.find(renderable.id);
    if (it == d.renderables.end()) return;
    d.scene->remove(it->second.entity);
    d.engine->destroy(it->second.entity);
    utils::EntityManager::get().destroy(it->second.entity);
    // Copied out because the record is erased before the mesh is released. The release comes last,
    // as it may free buffers the renderable was using.
    MeshHandle mesh = it->second.mesh;
    d.primitives -= it->second.primitives;
    // The live total falls at once, but the arena place is held until the next drain.
    d.pendingPrimitives += it->second.primitives;
    d.shadowPrimitives -= it->second.shadowPrimitives;
    d.renderables.erase(it);
    d.ReleaseMesh(mesh);
}

void FilamentDevice::SetTransform(RenderableHandle renderable, const glm::mat4& world) {
    Impl& d = *impl_;
    auto it = d.renderables.find(renderable.id);
    if (it == d.renderables.end()) return;
    auto& tm = d.engine->getTransformManager();
    tm.setTransform(tm.getInstance(it->second.entity), ToFilament(world));
}

// A dead instance handle puts the fallback on the slot; a dead renderable or a slot past the last
// primitive changes nothing.
void FilamentDevice::SetMaterial(RenderableHandle renderable, uint32_t slot, MaterialInstanceHandle instance) {
    Impl& d = *impl_;
    auto it = d.renderables.find(renderable.id);
    auto iit = d.instances.find(instance.id);
    if (it == d.renderables.end()) return;
    auto& rm = d.engine->getRenderableManager();
    auto ri = rm.getInstance(it->second.entity);
    if (slot >= rm.getPrimitiveCount(ri)) return;
    rm.setMaterialInstanceAt(ri, slot, iit != d.instances.end() ? iit->second.instance : d.fallbackInstance);
}

// Hides through the layer mask instead of removing the entity, so showing it again is cheap. A
// hidden renderable keeps its mesh in use and its place in the budgets.
void FilamentDevice::SetVisible(RenderableHandle renderable, bool visible) {
    Impl& d = *impl_;
    auto it = d.renderables.find(renderable.id);
    if (it == d.renderables.end() || it->second.visible == visible) return;
    it->second.visible = visible;
    auto& rm = d.engine->getRenderableManager();
    // A view shows layer 0 by default, so bit 0 on makes it visible and an empty mask takes it out
    // of the scene's view.
    rm.setLayerMask(rm.getInstance(it->second.entity), 0xFF, visible ? 0x01 : 0x00);
}

void FilamentDevice::SetCamera(const glm::mat4& world, float verticalFovDeg, float nearPlane, float farPlane) {
    Impl& d = *impl_;
    d.camera->setModelMatrix(ToFilament(world));
    // The clamps keep the projection valid: an angle of 0 or 180 degrees has no finite frustum,
    // near must be above zero, and far must lie beyond near. With near at 0.1, a far plane of 0
    // becomes 0.1001.
    d.fovDeg = std::clamp(verticalFovDeg, 1.0f, 179.0f);
    d.nearPlane = std::max(nearPlane, 1e-4f);
    d.farPlane = std::max(farPlane, d.nearPlane * 1.001f);
    d.UpdateProjection();
}

void FilamentDevice::SetCamera(const glm::vec3& position, const glm::quat& rotation, float verticalFovDeg,
                               float nearPlane, float farPlane) {
    // Normalised first, because an unnormalised quaternion would bring scale into the camera
    // matrix.
    glm::mat4 world = glm::mat4_cast(glm::normalize(rotation));
    world[3] = glm::vec4(position, 1.0f);
    SetCamera(world, verticalFovDeg, nearPlane, farPlane);
}

void FilamentDevice::SetSun(const glm::vec3& direction, const glm::vec3& color, float intensityLux) {
    Impl& d = *impl_;
    auto& lm = d.engine->getLightManager();
    auto li = lm.getInstance(d.sun);
    // A zero vector cannot be normalised, so it means straight down. CreateLight and UpdateLight
    // use the same rule.
    glm::vec3 dir = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0.0f, -1.0f, 0.0f);
    lm.setDirection(li, FlipZ(dir));
    lm.setColor(li, {color.x, color.y, color.z});
    lm.setIntensity(li, intensityLux);
}

// Any type other than Point is built as directional. Lights do not go through Fits, so this method
// has no refusal.
LightHandle FilamentDevice::CreateLight(const LightDesc& desc) {
    Impl& d = *impl_;
    utils::Entity e = utils::EntityManager::get().create();
    auto type = desc.type == LightDesc::Type::Point ? fl::LightManager::Type::POINT : fl::LightManager::Type::DIRECTIONAL;
    glm::vec3 dir = glm::length(desc.direction) > 0.0f ? glm::normalize(desc.direction) : glm::vec3(0.0f, -1.0f, 0.0f);
    fl::LightManager::Builder(type)
        .direction(FlipZ(dir))
        .position(FlipZ(desc.position))
        .color({desc.color.x, desc.color.y, desc.color.z})
        .intensity(desc.intensity)
        .falloff(desc.falloff)
        .castShadows(desc.castShadows)
        .build(*d.engine, e);
    d.scene->addEntity(e);
    LightHandle h{d.NewId()};
    d.lights[h.id] = {e, desc.type};
    return h;
}

// Changes the light in place when it can. Otherwise it is rebuilt, and the caller's handle goes on
// working.
void FilamentDevice::UpdateLight(LightHandle light, const LightDesc& desc) {
    Impl& d = *impl_;
    auto it = d.lights.find(light.id);
    if (it == d.lights.end()) return;
    if (it->second.type != desc.type) {
        // Filament cannot change a light's type in place.
        DestroyLight(light);
        LightHandle fresh = CreateLight(desc);
        // The new light came with an id of its own; its record moves to the old id so callers
        // notice nothing. The temporary entry is erased directly, since DestroyLight would take
        // the new entity with it. The iterator from above is dead after DestroyLight.
        LightRec rec = d.lights[fresh.id];
        d.lights.erase(fresh.id);
        d.lights[light.id] = rec;
        return;
    }
    auto& lm = d.engine->getLightManager();
    auto li = lm.getInstance(it->second.entity);
    glm::vec3 dir = glm::length(desc.direction) > 0.0f ? glm::normalize(desc.direction) : glm::vec3(0.0f, -1.0f, 0.0f);
    lm.setDirection(li, FlipZ(dir));
    lm.setPosition(li, FlipZ(desc.position));
    lm.setColor(li, {desc.color.x, desc.color.y, desc.color.z});
    lm.setIntensity(li, desc.intensity);
    lm.setFalloff(li, desc.falloff);
    lm.setShadowCaster(li, desc.castShadows);
}

void FilamentDevice::DestroyLight(LightHandle light) {
    Impl& d = *impl_;
    auto it = d.lights.find(light.id);
    if (it == d.lights.end()) return;
    d.scene->remove(it->second.entity);
    d.engine->destroy(it->second.entity);
    utils::EntityManager::get().destroy(it->second.entity);
    d.lights.erase(it);
}

// Replaces the environment with a reflection cubemap and an optional skybox. Both files are read
// and checked before the old environment is touched, so a failure leaves the scene as it was.
bool FilamentDevice::LoadEnvironment(const std::string& iblKtxPath, const std::string& skyboxKtxPath, float intensity,
                                     std::string& error) {
    Impl& d = *impl_;
    error.clear();
    std::vector<uint8_t> iblBytes, skyBytes;
    if (!ReadFile(iblKtxPath, iblBytes)) {
        error = "cannot read " + iblKtxPath;
        return false;
    }
    // Filament's reader trusts the file: nothing reaches it unchecked.
    KtxLayout layout;
    std::string why;
    if (!KtxValidator::Validate(iblBytes.data(), iblBytes.size(), layout, why)) {
        error = iblKtxPath + ": " + why;
        return false;
    }
    // A valid KTX file may hold a flat image, and the uses below need six faces.
    if (layout.faces != 6) {
        error = iblKtxPath + ": not a cubemap";
        return false;
    }
    // An empty path means no skybox: the scene is lit by the environment but shows the clear
    // colour behind it.
    if (!skyboxKtxPath.empty()) {
        if (!ReadFile(skyboxKtxPath, skyBytes)) {
            error = "cannot read " + skyboxKtxPath;
            return false;
        }
        if (!KtxValidator::Validate(skyBytes.data(), skyBytes.size(), layout, why)) {
            error = skyboxKtxPath + ": " + why;
            return false;
        }
        if (layout.faces != 6) {
            error = skyboxKtxPath + ": not a cubemap";
            return false;
        }
    }
    auto* iblBundle = new image::KtxBundle(iblBytes.data(), static_cast<uint32_t>(iblBytes.size()));
    fm::float3 sh[9];
    // Read before createTexture, which takes over the bundle and deletes it after the upload.
    bool hasSh = iblBundle->getSphericalHarmonics(sh);
    ClearEnvironment();
    d.iblTexture = image::ktx::createTexture(d.engine, iblBundle, false);
    fl::IndirectLight::Builder ibl;
    ibl.reflections(d.iblTexture).intensity(intensity);
    // Three bands make 1 + 3 + 5 = 9 coefficients, the size of the array. Without them in the file
    // the irradiance is left unset.
    if (hasSh) ibl.irradiance(3, sh);
    d.indirectLight = ibl.build(*d.engine);
    d.scene->setIndirectLight(d.indirectLight);
    if (!skyBytes.empty()) {
        auto* skyBundle = new image::KtxBundle(skyBytes.data(), static_cast<uint32_t>(skyBytes.size()));
        d.skyboxTexture = image::ktx::createTexture(d.engine, skyBundle, false);
        d.skybox = fl::Skybox::Builder().environment(d.skyboxTexture).intensity(intensity).build(*d.engine);
        // While a picture is shown the new sky is only stored; ShowBackground(false) puts it in
        // place later.
        d.scene->setSkybox(d.background.shown ? nullptr : d.skybox);
    }
    return true;
}

void FilamentDevice::ClearEnvironment() {
    Impl& d = *impl_;
    // Detached from the scene first, then destroyed, with the light and skybox going before the
    // textures they sample.
    d.scene->setIndirectLight(nullptr);
    d.scene->setSkybox(nullptr);
    if (d.indirectLight) d.engine->destroy(d.indirectLight);
    if (d.skybox) d.engine->destroy(d.skybox);
    if (d.iblTexture) d.engine->destroy(d.iblTexture);
    if (d.skyboxTexture) d.engine->destroy(d.skyboxTexture);
    // Cleared so that a second call, the destructor and ArenaShare do not take the old pointers
    // for live objects.
    d.indirectLight = nullptr;
    d.skybox = nullptr;
    d.iblTexture = nullptr;
    d.skyboxTexture = nullptr;
}

// Shows or replaces the picture behind the scene; no pixels, a zero size or a side above 4096
// clears it instead. The pixels are copied, four bytes each.
void FilamentDevice::SetBackgroundImage(const uint8_t* rgba, uint32_t width, uint32_t height) {
    Impl& d = *impl_;
    if (!rgba || width == 0 || height == 0 || width > 4096 || height > 4096) {
        ClearBackgroundImage();
        return;
    }
    if (!d.background.view) d.MakeBackground();
    Impl::Background& b = d.background;
    // Frames of one size reuse the texture and only upload new pixels, which suits a moving
    // picture. A new size needs a new texture, bound below before the next frame is drawn.
    if (!b.texture || b.width != width || b.height != height) {
        if (b.texture) d.engine->destroy(b.texture);
        // Stored as given (no sRGB decode): the view has no post-processing to encode it again.
        b.texture = fl::Texture::Builder()
                        .width(width)
                        .height(height)
                        .levels(1)
                        .format(fl::Texture::InternalFormat::RGBA8)
                        .sampler(fl::Texture::Sampler::SAMPLER_2D)
                        .build(*d.engine);
        b.width = width;
        b.height = height;
        fl::TextureSampler linear(fl::TextureSampler::MinFilter::LINEAR, fl::TextureSampler::MagFilter::LINEAR,
                                  fl::TextureSampler::WrapMode::CLAMP_TO_EDGE);
        // Clamped at the edges, because repeating would blend the opposite border into the
        // outermost pixels.
        b.instance->setParameter("mainTex", b.texture, linear);
    }
    std::size_t bytes = std::size_t(width) * height * 4;
    auto* copy = new uint8_t[bytes];
    std::memcpy(copy, rgba, bytes);
    b.texture->setImage(*d.engine, 0,
                        fl::Texture::PixelBufferDescriptor(copy, bytes, fl::Texture::Format::RGBA, fl::Texture::Type::UBYTE,
                                                           [](void* buffer, size_t, void*) {
                                                               delete[] static_cast<uint8_t*>(buffer);
                                                           }));
    d.ShowBackground(true);
}

void FilamentDevice::ClearBackgroundImage() {
    Impl& d = *impl_;
    // Keeps the view and texture for the next picture; they go with the device.
    if (d.background.shown) d.ShowBackground(false);
}

bool FilamentDevice::HasBackgroundImage() const { return impl_->background.shown; }

void FilamentDevice::SetClearColor(const glm::vec4& rgba) {
    impl_->clearColor = rgba;
    impl_->ApplyClear();
}

// The lists stay in force and are drawn in each frame until the next call replaces them.
void FilamentDevice::SetOverlay(const std::vector<OverlayQuad>& quads, const std::vector<OverlayTriangle>& triangles) {
    // assign() reuses the capacity, so a steady UI allocates nothing per frame.
    impl_->overlayQuads.assign(quads.begin(), quads.end());
    impl_->overlayTriangles.assign(triangles.begin(), triangles.end());
}

// Runs inside the GUI pass of each frame, after the overlay; an empty function switches it off.
void FilamentDevice::SetGuiCallback(std::function<void()> callback) { impl_->guiCallback = std::move(callback); }

// Works only from within the GUI callback; elsewhere the call does nothing, because no ImGui frame
// is open. The rect is x, y, width, height from the bottom left.
void FilamentDevice::DrawGuiLabel(const glm::vec4& rect, std::string_view text, float sizePx, const glm::vec4& rgba) {
    Impl& d = *impl_;
    if (!d.inGui || text.empty()) return;
    if (!(rect.z > 0.0f) || !(rect.w > 0.0f)) return;  // nothing fits (NaN included)
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const float h = static_cast<float>(d.height);
    ImVec2 topLeft = ToImGui(rect.x, rect.y + rect.w, h);
    ImVec2 bottomRight = ToImGui(rect.x + rect.z, rect.y, h);
    // Lines break at spaces to stay inside the rect (a word longer than a line breaks where it
    // must); what still overflows, below or to the right, is cut at the rect.
    ImVec4 clip(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    list->PushClipRect(topLeft, bottomRight, true);
    // rect.z is the wrapping width. The text is passed as a begin and end pair because a
    // string_view need not end in a zero.
    list->AddText(ImGui::GetFont(), std::max(1.0f, sizePx), topLeft, ToImColor(rgba), text.data(),
                  text.data() + text.size(), rect.z, &clip);
    list->PopClipRect();
}

// Draws small triangles with each shader kind once, so the driver compiles the shaders now and not
// during the first visible frame. Returns whether a frame was drawn; the temporary objects are
// removed either way.
bool FilamentDevice::PrepareMaterials() {
    Impl& d = *impl_;
    // The attributes every kind may require, as CreateMesh lays them out.
    static const fm::float3 positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // 32767 in a normalised short is 1, so each entry is the identity quaternion.
    static const fm::short4 tangents[3] = {{0, 0, 0, 32767}, {0, 0, 0, 32767}, {0, 0, 0, 32767}};
    static const fm::float2 uvs[3] = {{0, 0}, {1, 0}, {0, 1}};
    static const uint32_t indices[3] = {0, 1, 2};
    using VA = fl::VertexAttribute;
    using AT = fl::VertexBuffer::AttributeType;
    fl::VertexBuffer* vb = fl::VertexBuffer::Builder()
                               .vertexCount(3)
                               .bufferCount(4)
                               .attribute(VA::POSITION, 0, AT::FLOAT3)
                               .attribute(VA::TANGENTS, 1, AT::SHORT4)
                               .normalized(VA::TANGENTS)
                               .attribute(VA::UV0, 2, AT::FLOAT2)
                               .attribute(VA::UV1, 3, AT::FLOAT2)
                               .build(*d.engine);
    // Static arrays need no callback: they outlive the upload.
    vb->setBufferAt(*d.engine, 0, fl::VertexBuffer::BufferDescriptor(positions, sizeof(positions)));
    vb->setBufferAt(*d.engine, 1, fl::VertexBuffer::BufferDescriptor(tangents, sizeof(tangents)));
    vb->setBufferAt(*d.engine, 2, fl::VertexBuffer::BufferDescriptor(uvs, sizeof(uvs)));
    vb->setBufferAt(*d.engine, 3, fl::VertexBuffer::BufferDescriptor(uvs, sizeof(uvs)));
    fl::IndexBuffer* ib = fl::IndexBuffer::Builder().indexCount(3).bufferType(fl::IndexBuffer::IndexType::UINT).build(*d.engine);
    ib->setBuffer(*d.engine, fl::IndexBuffer::BufferDescriptor(indices, sizeof(indices)));

    // A mipmapped sRGB picture as well as the 1x1 defaults: the rasteriser builds its shader
    // code per texture format, and a model's colour maps are mipmapped sRGB.
    fl::Texture* picture = fl::Texture::Builder()
                               .width(4)
                               .height(4)
                               .levels(3)
                               .format(fl::Texture::InternalFormat::SRGB8_A8)
                               .sampler(fl::Texture::Sampler::SAMPLER_2D)
                               .build(*d.engine);
    // 4 * 4 texels of four bytes are 64; the three levels are 4, 2 and 1 texels wide.
    auto* px = new uint8_t[64];
    std::memset(px, 200, 64);
    picture->setImage(*d.engine, 0,
                      fl::Texture::PixelBufferDescriptor(px, 64, fl::Texture::Format::RGBA, fl::Texture::Type::UBYTE,
                                                         [](void* buffer, size_t, void*) {
                                                             delete[] static_cast<uint8_t*>(buffer);
                                                         }));
    picture->generateMipmaps(*d.engine);

    // Triangles in front of the camera (a unit away, or past its near plane), large enough to
    // cover pixels: the rasteriser builds part of its shader code only when a triangle reaches them.
    const float at = std::min(std::max(1.0f, d.nearPlane * 2.0f), 0.5f * (d.nearPlane + d.farPlane));
    // The camera's matrix comes from Filament and is already in its frame, where the view runs
    // along -z, so ToFilament is not applied. Scaling with the distance keeps the size on screen
    // the same: with 60 degrees and 720 rows, about 31 pixels tall.
    fm::mat4f place = fm::mat4f(d.camera->getModelMatrix()) * fm::mat4f::translation(fm::float3(0, 0, -at)) *
                      fm::mat4f::scaling(fm::float3(0.05f * at));
    std::vector<utils::Entity> entities;
    std::vector<fl::MaterialInstance*> instances;
    auto& tm = d.engine->getTransformManager();
    for (int k = 0; k < SHADER_KIND_COUNT; ++k) {
        const MaterialRec& rec = d.materials[k];
        // The three variants are defaults with shadows received, defaults without, and the
        // mipmapped picture, since each may need shader code of its own.
        for (int variant = 0; variant < 3; ++variant) {
            fl::MaterialInstance* mi = rec.material->createInstance();
            d.ApplyDefaults(mi, rec);
            if (variant == 2) {
                // Kinds name their colour map differently, so each name is tried only where the
                // material has it.
                if (rec.Find("baseColorMap")) mi->setParameter("baseColorMap", picture, d.sampler);
                if (rec.Find("mainTex")) mi->setParameter("mainTex", picture, d.sampler);
            }
            utils::Entity e = utils::EntityManager::get().create();
            fl::RenderableManager::Builder(1)
                .boundingBox({{0, 0, 0}, {1, 1, 0.01f}})
                .geometry(0, fl::RenderableManager::PrimitiveType::TRIANGLES, vb, ib)
                .material(0, mi)
                .culling(false)
                .castShadows(true)
                .receiveShadows(variant != 1)
                .build(*d.engine, e);
            tm.create(e);
            tm.setTransform(tm.getInstance(e), place);
            d.scene->addEntity(e);
            entities.push_back(e);
            instances.push_back(mi);
        }
    }
    // Drawn into a target of its own, so no window ever shows the triangles.
    fl::Texture* color = fl::Texture::Builder()
                             .width(d.width)
                             .height(d.height)
                             .levels(1)
                             .usage(fl::Texture::Usage::COLOR_ATTACHMENT | fl::Texture::Usage::SAMPLEABLE)
                             .format(fl::Texture::InternalFormat::RGBA8)
                             .build(*d.engine);
    fl::Texture* depth = fl::Texture::Builder()
                             .width(d.width)
                             .height(d.height)
                             .levels(1)
                             .usage(fl::Texture::Usage::DEPTH_ATTACHMENT)
                             .format(fl::Texture::InternalFormat::DEPTH24)
                             .build(*d.engine);
    fl::RenderTarget* target = fl::RenderTarget::Builder()
                                   .texture(fl::RenderTarget::AttachmentPoint::COLOR, color)
                                   .texture(fl::RenderTarget::AttachmentPoint::DEPTH, depth)
                                   .build(*d.engine);
    d.view->setRenderTarget(target);
    bool drawn = false;
    // beginFrame may ask to skip a frame; waiting in Finish lets the GPU catch up before the next
    // try. After a drawn frame the same wait makes sure the work is done before the method
    // returns.
    for (int attempt = 0; attempt < 10 && !drawn; ++attempt) {
        if (d.renderer->beginFrame(d.swapChain)) {
            d.renderer->render(d.view);
            d.renderer->endFrame();
            drawn = true;
        }
        Finish();
    }
    // The view must let go of the target before the target is destroyed, and later frames go to
    // the swap chain again.
    d.view->setRenderTarget(nullptr);
    // Entities go before the instances, and both before the buffers and textures they use.
    for (utils::Entity e : entities) {
        d.scene->remove(e);
        d.engine->destroy(e);
        utils::EntityManager::get().destroy(e);
    }
    for (fl::MaterialInstance* mi : instances) d.engine->destroy(mi);
    d.engine->destroy(vb);
    d.engine->destroy(ib);
    d.engine->destroy(picture);
    d.engine->destroy(target);
    d.engine->destroy(color);
    d.engine->destroy(depth);
    Finish();
    return drawn;
}

// Draws one frame, back to front: picture, scene, UI. False means Filament skipped it and nothing
// new was shown; the caller can simply try again.
bool FilamentDevice::RenderFrame() {
    Impl& d = *impl_;
    d.PrepareGui();
    if (!d.renderer->beginFrame(d.swapChain)) {
        // A skipped frame submits nothing, yet the GUI pass above has queued new geometry and
        // the release of the last frame's. Without a flush that work (and the handles it holds)
        // piles up until the backend runs out of them; the flush also lets the GPU fence that
        // decides the skipping advance.
        d.engine->flushAndWait();
        d.Drained();
        return false;
    }
    if (d.background.shown) d.renderer->render(d.background.view);
    d.renderer->render(d.view);
    d.renderer->render(d.uiView);
    d.renderer->endFrame();
    return true;
}

// Blocks until the backend has run all queued commands, which is also what makes the pending
// counters zero.
void FilamentDevice::Finish() {
    impl_->engine->flushAndWait();
    impl_->Drained();
}

// Draws a frame and returns it as four bytes per pixel, or an empty vector when no frame could be
// drawn or read. It waits for the backend, so it costs far more than RenderFrame.
std::vector<uint8_t> FilamentDevice::ReadPixels() {
    Impl& d = *impl_;
    std::vector<uint8_t> pixels(std::size_t(d.width) * d.height * 4);
    // Set by the read callback through the pointer passed below; it and pixels are written while
    // flushAndWait runs further down.
    bool done = false;
    bool rendered = false;
    for (int attempt = 0; attempt < 10 && !rendered; ++attempt) {
        d.PrepareGui();
        if (!d.renderer->beginFrame(d.swapChain)) {
            d.engine->flushAndWait();
            continue;
        }
        if (d.background.shown) d.renderer->render(d.background.view);
        d.renderer->render(d.view);
        d.renderer->render(d.uiView);
        // Must sit between the last render and endFrame, because the swap chain's contents are
        // only defined inside the frame.
        d.renderer->readPixels(0, 0, d.width, d.height,
                               fl::backend::PixelBufferDescriptor(pixels.data(), pixels.size(),
                                                                  fl::backend::PixelDataFormat::RGBA,
                                                                  fl::backend::PixelDataType::UBYTE,
                                                                  [](void*, size_t, void* user) {
                                                                      *static_cast<bool*>(user) = true;
                                                                  },
                                                                  &done));
        d.renderer->endFrame();
        rendered = true;
    }
    if (!rendered) return {};
    // The read completes some time after the frame, and one flush may not be enough for the
    // callback to arrive, so it is repeated up to 100 times.
    for (int i = 0; i < 100 && !done; ++i) d.engine->flushAndWait();
    d.Drained();
    if (!done) return {};
    return pixels;
}

FilamentDevice::Usage FilamentDevice::GetUsage() const {
    const Impl& d = *impl_;
    // The share is divided by the budget, so 1.0 is the point where creation is refused. It
    // includes objects not yet drained, while the counts are live ones only, so it can stay high
    // just after a large clean-up until the next wait.
    return {d.meshes.size(), d.primitives, d.instances.size(), d.textures.size(), d.ArenaShare(0, 0, 0, 0) / BUDGET};
}

const std::string& FilamentDevice::GetLastRefusal() const { return impl_->refusal; }
bool FilamentDevice::LastRefusalIsCapacity() const { return impl_->refusalIsCapacity; }

// The buffer must match the size exactly, as ReadPixels returns it; an empty result from a failed
// read gives false here.
bool FilamentDevice::WritePng(const std::string& path, const std::vector<uint8_t>& pixels, uint32_t width,
                              uint32_t height) {
    if (width == 0 || height == 0 || pixels.size() != std::size_t(width) * height * 4) return false;
    // The last argument is the distance between rows in bytes, with no padding: 1280 pixels make
    // 5120.
    return stbi_write_png(path.c_str(), static_cast<int>(width), static_cast<int>(height), 4, pixels.data(),
                          static_cast<int>(width * 4)) != 0;
}

}  // namespace showroom
