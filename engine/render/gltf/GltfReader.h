#pragma once

#include "GltfDocument.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace showroom {

// Reads glTF 2.0 (.gltf with external or data: buffers and images, or .glb) into a
// GltfDocument, in the file's own right-handed frame; see ConvertToLeftHanded.
//
// Every problem makes Read return false with an error of the form "FILE: PLACE: WHAT"; the
// document is then left empty. External URIs must be relative and stay inside the directory of
// the file (no "..", no absolute paths, no links pointing out); others are refused unopened.
// Supported extensions: KHR_materials_variants, KHR_materials_emissive_strength,
// KHR_mesh_quantization. What a viewer can survive is dropped or corrected with a warning
// instead: undecodable images become a 1x1 white placeholder, triangle strips and fans become
// lists, points, lines and primitives without finite positions are skipped,
// other streams and animation samplers with values that are not finite are left out, rotations
// are normalised, material factors clamped to their range and unknown sampler values reset;
// morph targets, skins and other optional extensions are named and ignored.
class GltfReader {
public:
    // Bounds that keep a hostile file from exhausting memory.
    struct Limits {
        uint64_t maxFileBytes = 1ull << 30;      // the file and each external buffer or image
        uint64_t maxDocumentBytes = 2ull << 30;  // buffers, encoded images and all decoded data
        uint64_t maxImagePixels = 8192ull * 8192ull;
        uint64_t maxAccessorCount = 1ull << 24;  // elements in one accessor
        int maxJsonDepth = 64;
        size_t maxWarnings = 200;  // further warnings are counted in one last line
    };

    static bool Read(const std::filesystem::path& file, GltfDocument& out, std::string& error);
    static bool Read(const std::filesystem::path& file, GltfDocument& out, std::string& error,
                     const Limits& limits);

    // Reads a .glb or .gltf held in memory. External URIs resolve against baseDir; with an empty
    // baseDir any external URI is refused. sourceName is used in error messages.
    static bool ReadFromMemory(std::span<const uint8_t> bytes, const std::filesystem::path& baseDir,
                               GltfDocument& out, std::string& error,
                               const std::string& sourceName = "<memory>");
    static bool ReadFromMemory(std::span<const uint8_t> bytes, const std::filesystem::path& baseDir,
                               GltfDocument& out, std::string& error, const std::string& sourceName,
                               const Limits& limits);
};

}  // namespace showroom
