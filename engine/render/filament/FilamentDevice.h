#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/filament/DeviceHandle.h"
#include "engine/render/filament/DeviceOptions.h"
#include "engine/render/filament/LightDesc.h"
#include "engine/render/filament/MeshData.h"
#include "engine/render/filament/OverlayQuad.h"
#include "engine/render/filament/OverlayTriangle.h"
#include "engine/render/filament/ShaderKind.h"
#include "engine/render/filament/TextureDesc.h"

namespace showroom {

// Drawing layer over Filament (OpenGL backend). All positions, directions and matrices are in
// our frame (left-handed, x right, y up, z forward); the device converts to Filament's frame.
// Angles in degrees. Not thread-safe: use from the thread that created it.
class FilamentDevice {
public:
    // Returns null and fills error when no X display can be opened (Filament would otherwise
    // end the process) or the engine or swap chain cannot be made.
    static std::unique_ptr<FilamentDevice> Create(const DeviceOptions& options, std::string& error);
    ~FilamentDevice();
    FilamentDevice(const FilamentDevice&) = delete;
    FilamentDevice& operator=(const FilamentDevice&) = delete;

    void Resize(uint32_t width, uint32_t height);
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;

    // Meshes. An invalid mesh (no positions, index out of range, a position that is not finite)
    // gives an invalid handle. A mesh whose vertices all sit at one point is kept (it draws nothing).
    MeshHandle CreateMesh(const MeshData& data);
    void DestroyMesh(MeshHandle mesh);

    // Textures.
    TextureHandle CreateTexture(const TextureDesc& desc);
    // Instances that still sample it are switched to the white texture.
    void DestroyTexture(TextureHandle texture);
    TextureHandle GetWhiteTexture() const;

    // Material instances. Names are the Filament parameter names (baseColor, lmLerp, mainTex...).
    // Setters ignore names the shader does not have and return false.
    MaterialInstanceHandle CreateMaterialInstance(ShaderKind kind);
    void DestroyMaterialInstance(MaterialInstanceHandle instance);
    ShaderKind GetShaderKind(MaterialInstanceHandle instance) const;
    bool HasParameter(MaterialInstanceHandle instance, std::string_view name) const;
    bool SetFloat(MaterialInstanceHandle instance, std::string_view name, float value);
    bool SetFloat3(MaterialInstanceHandle instance, std::string_view name, const glm::vec3& value);
    bool SetFloat4(MaterialInstanceHandle instance, std::string_view name, const glm::vec4& value);
    // An invalid texture binds the white texture.
    bool SetTexture(MaterialInstanceHandle instance, std::string_view name, TextureHandle texture);

    // Renderables: one material instance per sub-mesh (missing ones use a default Lit instance).
    RenderableHandle CreateRenderable(MeshHandle mesh, const std::vector<MaterialInstanceHandle>& materials,
                                      bool castShadows = true, bool receiveShadows = true);
    void DestroyRenderable(RenderableHandle renderable);
    void SetTransform(RenderableHandle renderable, const glm::mat4& world);
    void SetMaterial(RenderableHandle renderable, uint32_t slot, MaterialInstanceHandle instance);
    void SetVisible(RenderableHandle renderable, bool visible);

    // Camera: world matrix without scale, looking along its +z.
    void SetCamera(const glm::mat4& world, float verticalFovDeg, float nearPlane, float farPlane);
    void SetCamera(const glm::vec3& position, const glm::quat& rotation, float verticalFovDeg,
                   float nearPlane, float farPlane);

    // Lights. The sun is a shadow-casting directional light that always exists.
    void SetSun(const glm::vec3& direction, const glm::vec3& color, float intensityLux);
    LightHandle CreateLight(const LightDesc& desc);
    void UpdateLight(LightHandle light, const LightDesc& desc);
    void DestroyLight(LightHandle light);

    // Environment from cmgen KTX files (skybox may be empty: the clear colour shows).
    bool LoadEnvironment(const std::string& iblKtxPath, const std::string& skyboxKtxPath,
                         float intensity, std::string& error);
    void ClearEnvironment();
    // Background where nothing (no skybox) is drawn; written to the target as given.
    void SetClearColor(const glm::vec4& rgba);
    // A picture (RGBA8, rows top-down) stretched over the whole view behind the 3D scene and
    // shown as given, below everything else; the skybox is left out while it shows. Pictures
    // larger than 4096 pixels a side are refused (nothing is shown).
    void SetBackgroundImage(const uint8_t* rgba, uint32_t width, uint32_t height);
    void ClearBackgroundImage();
    bool HasBackgroundImage() const;

    // UI overlay for the next frames (kept until replaced), drawn over the 3D view in list order,
    // quads before triangles.
    void SetOverlay(const std::vector<OverlayQuad>& quads, const std::vector<OverlayTriangle>& triangles = {});
    // Called once per frame inside an ImGui frame, after the overlay.
    void SetGuiCallback(std::function<void()> callback);
    // Only valid inside the GUI callback. Text starts at the rect's top-left corner, wraps at
    // word boundaries to the rect's width and is clipped to the rect.
    void DrawGuiLabel(const glm::vec4& rect, std::string_view text, float sizePx, const glm::vec4& rgba);

    // Filament 1.9 holds a fixed number of objects and crashes past it, so creation beyond a
    // budget under that is refused: the create call gives an invalid handle and says why in
    // GetLastRefusal (as do the other refusals: bad meshes, oversized textures).
    struct Usage {
        std::size_t meshes = 0;
        std::size_t primitives = 0;  // sub-meshes of live renderables
        std::size_t materialInstances = 0;
        std::size_t textures = 0;
        double share = 0.0;  // of the budget; creation stops before it passes 1
    };
    Usage GetUsage() const;
    const std::string& GetLastRefusal() const;
    // True when that refusal was for the budget (room may come back) rather than for bad data.
    bool LastRefusalIsCapacity() const;

    // Makes the GL programs of every material kind ready (with and without shadow receiving,
    // their shadow-pass variants, the sky's and the post-processing's) by drawing one frame of
    // sub-pixel triangles in front of the camera; left out of later frames. A host calls it once
    // at start-up, after its environment, so a model's first frame only uploads its own data.
    // False when no frame could be drawn.
    bool PrepareMaterials();
    // Renders one frame; false when Filament skipped it.
    bool RenderFrame();
    // Waits until the device has run every command so far and the GL has finished drawing
    // (a fence wait): a frame timed up to here is a finished frame.
    void Finish();
    // Renders a frame and returns its pixels, RGBA8 rows top-down (empty on failure).
    std::vector<uint8_t> ReadPixels();
    static bool WritePng(const std::string& path, const std::vector<uint8_t>& pixels, uint32_t width,
                         uint32_t height);

    struct Impl;

private:
    explicit FilamentDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace showroom
