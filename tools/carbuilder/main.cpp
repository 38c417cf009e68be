// carbuilder: writes the test car package (model, baked light maps, README).
#include "CarBuilder.h"

#include <cstdio>
#include <string>

// Exit codes: 0 for success or help, 1 when the build fails, 2 for wrong usage. Arguments are
// handled in order, so an unknown one before --help still ends in an error.
int main(int argc, char** argv) {
    std::string out;
    showroom::CarBuilder::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // As the last argument, --out has no value to take and is reported as unexpected; when
        // repeated, the last directory wins.
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--model-only") {
            options.bakeLightMaps = false;
        } else if (arg == "--help" || arg == "-h") {
            std::printf("usage: carbuilder --out <directory> [--model-only]\n");
            return 0;
        } else {
            std::fprintf(stderr, "carbuilder: unexpected argument '%s'\nusage: carbuilder --out <directory> [--model-only]\n", arg.c_str());
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: carbuilder --out <directory>\n");
        return 2;
    }
    std::string error;
    if (!showroom::CarBuilder::Run(out, error, options)) {
        std::fprintf(stderr, "carbuilder: %s\n", error.c_str());
        return 1;
    }
    std::printf("carbuilder: wrote %s\n", out.c_str());
    return 0;
}
