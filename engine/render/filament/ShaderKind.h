#pragma once

#include <cstdint>

namespace showroom {

// The built-in shaders. Transparent kinds blend with the base colour's alpha (glass).
enum class ShaderKind : uint8_t {
    BakedLit,
    BakedLitTransparent,
    Lit,
    LitTransparent,
    Unlit,
    UnlitTransparent,
};

constexpr int SHADER_KIND_COUNT = 6;

}  // namespace showroom
