#pragma once

#include <filesystem>
#include <string>

namespace showroom {

// Generates the test car package: testcar.glb, the baked maps of the door and of the sliding
// roof, the radio's station pictures and README.md.
class CarBuilder {
public:
    static constexpr const char* MODEL_FILE = "testcar.glb";
    static constexpr const char* LIGHTMAP_OPEN_FILE = "lm_open.png";
    static constexpr const char* LIGHTMAP_CLOSED_FILE = "lm_closed.png";
    static constexpr const char* REFLECTION_OPEN_FILE = "rm_open.png";
    static constexpr const char* REFLECTION_CLOSED_FILE = "rm_closed.png";
    static constexpr const char* ROOF_LIGHTMAP_OPEN_FILE = "lm_roof_open.png";
    static constexpr const char* ROOF_LIGHTMAP_CLOSED_FILE = "lm_roof_closed.png";
    static constexpr const char* ROOF_REFLECTION_OPEN_FILE = "rm_roof_open.png";
    static constexpr const char* ROOF_REFLECTION_CLOSED_FILE = "rm_roof_closed.png";
    static constexpr const char* README_FILE = "README.md";

    struct Options {
        bool bakeLightMaps = true;  // off: only the model and README, for quick iterations
    };

    // Writes every file into outDir (created if missing). On failure returns false and sets
    // error to a line naming the file.
    static bool Run(const std::filesystem::path& outDir, std::string& error, const Options& options);
    static bool Run(const std::filesystem::path& outDir, std::string& error) { return Run(outDir, error, Options{}); }
};

}  // namespace showroom
