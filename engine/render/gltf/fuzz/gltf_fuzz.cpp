// libFuzzer entry: feeds arbitrary bytes to the reader as a .glb or .gltf. No base directory, so
// external URIs are refused and the fuzzer never touches the file system.
#include "GltfReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    showroom::GltfReader::Limits limits;
    limits.maxDocumentBytes = 64ull << 20;
    limits.maxImagePixels = 2048ull * 2048ull;
    showroom::GltfDocument doc;
    std::string error;
    showroom::GltfReader::ReadFromMemory({data, size}, {}, doc, error, "fuzz", limits);
    return 0;
}
