#pragma once

#include <cstdint>
#include <functional>

namespace showroom {

// Opaque id of a device object; 0 is "none". The tag keeps mesh, texture, ... ids apart.
template <typename Tag>
struct DeviceHandle {
    uint32_t id = 0;

    constexpr bool IsValid() const { return id != 0; }
    constexpr explicit operator bool() const { return id != 0; }
    friend constexpr bool operator==(DeviceHandle a, DeviceHandle b) { return a.id == b.id; }
};

using MeshHandle = DeviceHandle<struct MeshTag>;
using TextureHandle = DeviceHandle<struct TextureTag>;
using MaterialInstanceHandle = DeviceHandle<struct MaterialInstanceTag>;
using RenderableHandle = DeviceHandle<struct RenderableTag>;
using LightHandle = DeviceHandle<struct LightTag>;

}  // namespace showroom

template <typename Tag>
struct std::hash<showroom::DeviceHandle<Tag>> {
    size_t operator()(showroom::DeviceHandle<Tag> h) const noexcept { return h.id; }
};
