#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace showroom {

// Draws nothing. Runs the GUI callback each frame (so GUI logic runs in tests) and keeps what
// was submitted for inspection; pixels read back are opaque black.
class NullBackend : public RenderBackend {
public:
    struct Label {
        glm::vec4 rect;
        std::string text;
        float sizePx;
        glm::vec4 rgba;
    };

    explicit NullBackend(int width = 1280, int height = 720) : width_(width), height_(height) {}

    const char* Name() const override { return "null"; }
    void Resize(int width, int height) override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool Render(Scene& scene) override;
    std::vector<uint8_t> ReadPixels(Scene& scene) override;
    bool SetEnvironment(const std::string& iblKtx, const std::string& skyboxKtx, float intensity,
                        std::string& error) override;
    void SetOverlay(std::vector<UiQuad> quads, std::vector<UiTriangle> triangles = {}) override;
    void SetGuiCallback(std::function<void()> callback) override { gui_ = std::move(callback); }
    void DrawGuiLabel(const glm::vec4& rect, std::string_view text, float sizePx, const glm::vec4& rgba) override;

    const std::vector<UiQuad>& overlayQuads() const { return quads_; }
    const std::vector<UiTriangle>& overlayTriangles() const { return triangles_; }
    // Labels drawn during the last frame's GUI pass.
    const std::vector<Label>& guiLabels() const { return labels_; }

private:
    int width_, height_;
    std::vector<UiQuad> quads_;
    std::vector<UiTriangle> triangles_;
    std::function<void()> gui_;
    std::vector<Label> labels_;
    bool inGui_ = false;
};

}  // namespace showroom
