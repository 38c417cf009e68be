/*
 * Runs frames without drawing: each one clears the labels, calls the GUI callback if set and
 * raises the frame count, while overlay lists are stored until replaced.
 */
#include "engine/render/NullBackend.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace showroom {

// Clamps each side to at least 1, so Resize(0, 600) yields 1 x 600.
void NullBackend::Resize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

bool NullBackend::Render(Scene&) {
    labels_.clear();
    if (gui_) {
        inGui_ = true;
        gui_();
        inGui_ = false;
    }
    ++frames_;
    return true;
}

// Runs a full frame first, so the GUI callback fires and the frame count rises with each call.
std::vector<uint8_t> NullBackend::ReadPixels(Scene& scene) {
    Render(scene);
    std::vector<uint8_t> px(size_t(width_) * size_t(height_) * 4, 0);
    // Bytes 3, 7, 11 and so on are alpha.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
}

bool NullBackend::SetEnvironment(const std::string& iblKtx, const std::string& skyboxKtx, float, std::string& error) {
    // Same answer as a drawing backend for a missing file, so data errors show in logic runs too.
    for (const std::string* p : {&iblKtx, &skyboxKtx}) {
        // An empty path skips the check.
        if (!p->empty() && !std::filesystem::is_regular_file(*p)) {
            error = *p + ": no such environment file";
            return false;
        }
    }
    return true;
}

void NullBackend::SetOverlay(std::vector<UiQuad> quads, std::vector<UiTriangle> triangles) {
    quads_ = std::move(quads);
    triangles_ = std::move(triangles);
}

void NullBackend::DrawGuiLabel(const glm::vec4& rect, std::string_view text, float sizePx, const glm::vec4& rgba) {
    if (!inGui_) {
        Log::Error("DrawGuiLabel called outside the GUI pass");
        return;
    }
    labels_.push_back({rect, std::string(text), sizePx, rgba});
}

}  // namespace showroom
