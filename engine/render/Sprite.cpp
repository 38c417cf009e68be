/*
 * Checks that a sprite can be drawn, in dependent steps: a texture must exist before the rectangle
 * can be measured against it, and the scale comes last. The first failure wins; an empty return
 * means valid and leaves field untouched.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Format.h"

namespace showroom {

std::string Sprite::CheckFields(std::string& field) const {
    const Texture* t = texture.Get();
    if (!t) {
        field = "/texture";
        return "expected a texture (the path of an image file)";
    }
    const glm::vec4& r = rect;
    // On a 64 x 64 texture, (32, 0, 32, 64) passes because 32 + 32 = 64, while (33, 0, 32, 64)
    // reaches 65 and fails.
    const bool inside = r.z > 0 && r.w > 0 && r.x >= 0 && r.y >= 0 && r.x + r.z <= float(t->width) &&
                        r.y + r.w <= float(t->height);
    if (!inside) {
        field = "/rect";
        return "expected a rectangle of positive size inside the " + std::to_string(t->width) + " x " +
               std::to_string(t->height) + " texture, got [" + FormatFloat(r.x) + ", " + FormatFloat(r.y) + ", " +
               FormatFloat(r.z) + ", " + FormatFloat(r.w) + "]";
    }
    // Written as a negated comparison so that NaN is rejected too.
    if (!(pixelsPerUnit > 0)) {
        field = "/pixelsPerUnit";
        return "expected a positive number, got " + FormatFloat(pixelsPerUnit);
    }
    return {};
}

}  // namespace showroom
