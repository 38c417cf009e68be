// Renders a lit, coloured cube over the studio environment to a PNG, headless.
// Usage: filament_device_demo [out.png] [width height]
#include <cstdio>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/filament/FilamentDevice.h"

using namespace showroom;

namespace {

// Builds a cube of side 1 around the origin. Faces share no vertices, because each corner needs a
// different normal on each of its three faces: 24 vertices and 36 indices in all.
MeshData MakeCube() {
    MeshData mesh;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Picks an axis at right angles to n, as a parallel one would make the cross product zero.
        // Here u x v is -n, which in the left-handed frame makes the corner order
        // counter-clockwise from outside.
        glm::vec3 u = glm::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(u, n);
        uint32_t base = static_cast<uint32_t>(mesh.positions.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) {
            mesh.positions.push_back(0.5f * (n + c.x * u + c.y * v));
            mesh.normals.push_back(n);
            mesh.uv0.push_back(c * 0.5f + 0.5f);
        }
        // Counter-clockwise seen from outside.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
    }
    return mesh;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "filament_device_demo.png";
    DeviceOptions options;
    // A size counts only when both numbers are given; a lone width is ignored.
    options.width = argc > 3 ? static_cast<uint32_t>(std::stoul(argv[2])) : 640;
    options.height = argc > 3 ? static_cast<uint32_t>(std::stoul(argv[3])) : 480;
    std::string error;
    auto device = FilamentDevice::Create(options, error);
    if (!device) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string dir = std::string(SHOWROOM_DATA_DIR) + "/environments/studio/";
    // A missing environment does not end the run: the cube is still drawn, against a plain colour.
    if (!device->LoadEnvironment(dir + "studio_ibl.ktx", dir + "studio_skybox.ktx", 30000.0f, error)) {
        std::fprintf(stderr, "environment: %s\n", error.c_str());
        device->SetClearColor({0.2f, 0.2f, 0.25f, 1.0f});
    }
    MeshHandle cube = device->CreateMesh(MakeCube());
    MaterialInstanceHandle paint = device->CreateMaterialInstance(ShaderKind::Lit);
    device->SetFloat4(paint, "baseColor", {0.8f, 0.05f, 0.05f, 1.0f});
    device->SetFloat(paint, "roughness", 0.3f);
    device->SetFloat(paint, "metallic", 0.0f);
    RenderableHandle r = device->CreateRenderable(cube, {paint});
    glm::mat4 world = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0, 1, 0));
    // The tilt about x is multiplied on the right, so it acts on the cube before the 30 degree
    // turn about y.
    world = glm::rotate(world, glm::radians(20.0f), glm::vec3(1, 0, 0));
    device->SetTransform(r, world);
    // Three units in front of the cube and 0.6 above it, looking along +z. Aiming at the centre
    // takes atan(0.6 / 3), about 11 degrees, and rotating after the translation turns the camera
    // in place.
    glm::mat4 camera = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.6f, -3.0f));
    camera = glm::rotate(camera, glm::radians(11.0f), glm::vec3(1, 0, 0));  // pitch down a little
    device->SetCamera(camera, 45.0f, 0.1f, 100.0f);
    device->SetSun(glm::vec3(0.4f, -1.0f, 0.6f), glm::vec3(1.0f), 80000.0f);
    // The callback is kept and runs in each later frame, so the device and options it captures by
    // reference must outlive the rendering.
    device->SetGuiCallback([&] {
        device->DrawGuiLabel({10.0f, static_cast<float>(options.height) - 40.0f, 300.0f, 30.0f}, "Showroom", 24.0f,
                             {1.0f, 1.0f, 1.0f, 1.0f});
    });
    device->RenderFrame();
    // Draws a frame of its own, so the PNG shows this second frame rather than the one above.
    std::vector<uint8_t> pixels = device->ReadPixels();
    if (!FilamentDevice::WritePng(out, pixels, options.width, options.height)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.c_str());
    return 0;
}
