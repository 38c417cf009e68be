#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/UiQuad.h"
#include "engine/render/UiTriangle.h"

namespace showroom {

class Scene;

// Draws a scene from the render model: mesh renderers, the main camera, lights, and the UI
// overlay and GUI pass on top. Render syncs what changed since the last frame and draws.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual const char* Name() const = 0;
    virtual void Resize(int width, int height) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Syncs the scene and draws one frame; false when the frame was skipped.
    virtual bool Render(Scene& scene) = 0;
    // Syncs, draws and returns the frame's pixels, RGBA8 rows top-down (empty on failure).
    virtual std::vector<uint8_t> ReadPixels(Scene& scene) = 0;

    // Image-based light and skybox from KTX files (paths on disk).
    virtual bool SetEnvironment(const std::string& iblKtx, const std::string& skyboxKtx, float intensity,
                                std::string& error) = 0;

    // UI overlay, kept until replaced; drawn in list order, quads before triangles.
    virtual void SetOverlay(std::vector<UiQuad> quads, std::vector<UiTriangle> triangles = {}) = 0;
    // Called once per frame inside the GUI pass.
    virtual void SetGuiCallback(std::function<void()> callback) = 0;
    // Only valid inside the GUI callback; text starts at the rect's top-left corner.
    virtual void DrawGuiLabel(const glm::vec4& rect, std::string_view text, float sizePx, const glm::vec4& rgba) = 0;

    uint64_t FrameCount() const { return frames_; }

protected:
    uint64_t frames_ = 0;
};

}  // namespace showroom
