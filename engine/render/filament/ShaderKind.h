#pragma once

#include <cstdint>

namespace showroom {

// The built-in shaders and their parameters (Filament names; a new instance has the defaults).
//
// Lit: baseColor float4 (1) x baseColorMap; metallic float (0) x metallicRoughnessMap.b;
//   roughness float (0.5) x metallicRoughnessMap.g; normalMap (flat) with normalScale float (1);
//   occlusionMap (.r, white); emissive float3 (0) x emissiveMap, shown as given (not exposed).
// BakedLit: Lit without occlusionMap (Filament's sampler budget; the light maps carry occlusion)
//   plus, on the second UV set, lmOpen, lmClose, rmOpen, rmClosed (white) and lmLerp float (0).
//   lmLerp 0 shows the open maps, 1 the closed ones, in between a linear blend. The blended
//   lm map multiplies the base colour (so it tints diffuse light and, for metals, reflections);
//   the blended rm map's luminance dims reflections only, through specular occlusion.
// Unlit: color float4 (1) x mainTex, first UV set.
// The Transparent kinds take the same parameters and blend by the colour's alpha (glass).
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
