#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/filament/FilamentDevice.h"

namespace showroom {

class Material;
class Mesh;
class MeshRenderer;
class Texture;
class Light;

// Draws scenes through a FilamentDevice. Each Render walks the enabled mesh renderers and
// pushes only what changed: renderables for renderers that appeared (removed for those that
// went), transforms whose world version moved, material instances whose material version
// moved (one device instance per material, shared by every renderer using it), meshes and
// textures uploaded once per asset. The main camera, the lights and the UI overlay follow.
class FilamentBackend : public RenderBackend {
public:
    // Null with an error when the device cannot be made (no X display, no GL).
    static std::unique_ptr<FilamentBackend> Create(const DeviceOptions& options, std::string& error);
    ~FilamentBackend() override;

    // The studio environment under an asset root (environments/studio).
    bool LoadStudioEnvironment(const std::string& dataDir, std::string& error);

    const char* Name() const override { return "filament"; }
    void Resize(int width, int height) override;
    int Width() const override;
    int Height() const override;
    bool Render(Scene& scene) override;
    std::vector<uint8_t> ReadPixels(Scene& scene) override;
    bool SetEnvironment(const std::string& iblKtx, const std::string& skyboxKtx, float intensity,
                        std::string& error) override;
    void SetOverlay(std::vector<UiQuad> quads, std::vector<UiTriangle> triangles = {}) override;
    void SetGuiCallback(std::function<void()> callback) override;
    void DrawGuiLabel(const glm::vec4& rect, std::string_view text, float sizePx, const glm::vec4& rgba) override;

    // Brings the device up to date with the scene without drawing. Keep drawing frames too:
    // thousands of objects and changes synced with no frame in between have been seen to
    // exhaust Filament's command buffer (it drains on frames).
    void Sync(Scene& scene);

    struct Stats {
        size_t renderables = 0;
        size_t materialInstances = 0;
        size_t meshes = 0;
        size_t textures = 0;
        size_t materialUploads = 0;   // material instances pushed during the last sync
        size_t transformUploads = 0;  // transforms pushed during the last sync
    };
    const Stats& stats() const { return stats_; }
    FilamentDevice& device() { return *device_; }

private:
    struct Impl;
    explicit FilamentBackend(std::unique_ptr<FilamentDevice> device);
    std::unique_ptr<FilamentDevice> device_;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};

}  // namespace showroom
