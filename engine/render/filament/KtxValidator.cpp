/*
 * Walks a KTX1 file from front to back and accepts it only if every length in it agrees with the
 * bytes present. The header checks come first because the later steps depend on them: the pixel
 * format and image size give the length each mip level must have. One position then moves through
 * the key/value pairs and another through the levels, each read or skip coming after a comparison
 * with the bytes left. The first failed check sets the error text and ends the walk, and the
 * layout is filled in only once the file's end is reached exactly.
 */
#include "engine/render/filament/KtxValidator.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace showroom {

namespace {

// GL enums as KTX1 stores them.
constexpr uint32_t GL_UNSIGNED_BYTE = 0x1401;
constexpr uint32_t GL_HALF_FLOAT = 0x140B;
constexpr uint32_t GL_FLOAT = 0x1406;
constexpr uint32_t GL_RED = 0x1903;
constexpr uint32_t GL_RG = 0x8227;
constexpr uint32_t GL_RGB = 0x1907;
constexpr uint32_t GL_RGBA = 0x1908;
constexpr uint32_t GL_R11F_G11F_B10F = 0x8C3A;

// One accepted pixel format: the internal format with the data format and type that go with
// it, and the size of one pixel.
struct Format {
    uint32_t internal;
    uint32_t format;
    uint32_t type;
    uint32_t bytesPerPixel;
};

// All three GL values must match one row, so a known internal format with another type is refused:
// RGBA16F passes with GL_HALF_FLOAT but not with GL_FLOAT. The last column feeds the level size
// check, so a wrong number there would reject good files.
constexpr Format FORMATS[] = {
    {GL_RED, GL_RED, GL_UNSIGNED_BYTE, 1},
    {0x8229 /*R8*/, GL_RED, GL_UNSIGNED_BYTE, 1},
    {GL_RG, GL_RG, GL_UNSIGNED_BYTE, 2},
    {0x822B /*RG8*/, GL_RG, GL_UNSIGNED_BYTE, 2},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 3},
    {0x8051 /*RGB8*/, GL_RGB, GL_UNSIGNED_BYTE, 3},
    {0x8C41 /*SRGB8*/, GL_RGB, GL_UNSIGNED_BYTE, 3},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 4},
    {0x8058 /*RGBA8*/, GL_RGBA, GL_UNSIGNED_BYTE, 4},
    {0x8C43 /*SRGB8_ALPHA8*/, GL_RGBA, GL_UNSIGNED_BYTE, 4},
    {0x822D /*R16F*/, GL_RED, GL_HALF_FLOAT, 2},
    {0x822F /*RG16F*/, GL_RG, GL_HALF_FLOAT, 4},
    {0x881B /*RGB16F*/, GL_RGB, GL_HALF_FLOAT, 6},
    {0x881A /*RGBA16F*/, GL_RGBA, GL_HALF_FLOAT, 8},
    {0x822E /*R32F*/, GL_RED, GL_FLOAT, 4},
    {0x8230 /*RG32F*/, GL_RG, GL_FLOAT, 8},
    {0x8815 /*RGB32F*/, GL_RGB, GL_FLOAT, 12},
    {0x8814 /*RGBA32F*/, GL_RGBA, GL_FLOAT, 16},
    // cmgen's packed float format. cmgen (and Filament's reader after it) store it as the type;
    // older cmgen wrote it as the format too.
    {GL_R11F_G11F_B10F, GL_RGB, GL_R11F_G11F_B10F, 4},
    {GL_R11F_G11F_B10F, GL_R11F_G11F_B10F, GL_R11F_G11F_B10F, 4},
};

const Format* FindFormat(uint32_t internal, uint32_t format, uint32_t type) {
    for (const Format& f : FORMATS) {
        if (f.internal == internal && f.format == format && f.type == type) return &f;
    }
    return nullptr;
}

constexpr uint8_t IDENTIFIER[12] = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
// The 12 identifier bytes plus 13 header fields of 4 bytes each.
constexpr std::size_t HEADER_BYTES = 64;

// Copies the bytes because the buffer need not be aligned for a uint32_t. The value comes out in
// the machine's byte order, and the caller must have checked that 4 bytes are there.
uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Rounds up to a multiple of 4: 5 gives 8, 8 stays 8. In 64 bits a length near the 32-bit maximum
// grows past it instead of wrapping to 0 and passing a range check.
uint64_t Pad4(uint64_t n) { return (n + 3) & ~uint64_t(3); }

// "sh" holds 9 RGB coefficients as text; Filament reads 27 numbers from it.
bool SphericalHarmonicsOk(std::string_view value) {
    std::string text(value);  // strtof needs the terminator the file may not have
    const char* p = text.c_str();
    for (int i = 0; i < 27; ++i) {
        char* next = nullptr;
        float f = std::strtof(p, &next);
        // strtof leaves next at p when it finds no number, which also covers text that ends early.
        // An overflowing number comes back as infinity and is refused too. Text after the 27th
        // number is not looked at.
        if (next == p || !std::isfinite(f)) return false;
        p = next;
    }
    return true;
}

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

}  // namespace

bool KtxValidator::Validate(const uint8_t* bytes, std::size_t size, KtxLayout& layout, std::string& error) {
    error.clear();
    layout = {};
    // The size test must precede memcmp and the field reads below, the last of which ends at byte
    // 64.
    if (!bytes || size < HEADER_BYTES || std::memcmp(bytes, IDENTIFIER, sizeof IDENTIFIER) != 0) {
        return Fail(error, "not a KTX1 file");
    }
    auto field = [&](std::size_t index) { return ReadU32(bytes + 12 + 4 * index); };
    const uint32_t endianness = field(0), glType = field(1), glFormat = field(3), glInternalFormat = field(4);
    const uint32_t width = field(6), height = field(7), depth = field(8), arrayElements = field(9);
    const uint32_t faces = field(10), mipLevels = field(11), keyValueBytes = field(12);

    // Read in the machine's order, a file written in the opposite one gives 0x01020304 here, and
    // all its other numbers would be reversed too.
    if (endianness != 0x04030201) return Fail(error, "KTX file of foreign byte order");
    if (glFormat == 0) return Fail(error, "compressed KTX images are not supported");
    const Format* format = FindFormat(glInternalFormat, glFormat, glType);
    if (!format) return Fail(error, "unsupported KTX pixel format");
    if (width == 0 || height == 0) return Fail(error, "KTX image of zero width or height");
    // This limit also keeps the arithmetic below in range: 8192 x 8192 pixels of 16 bytes make
    // 2^30 bytes, which a level's 32-bit size field can still hold.
    if (width > MAX_SIZE || height > MAX_SIZE) {
        return Fail(error, "KTX image larger than " + std::to_string(MAX_SIZE) + " pixels a side");
    }
    if (depth > 1) return Fail(error, "KTX volume images are not supported");
    if (arrayElements > 1) return Fail(error, "KTX texture arrays are not supported");
    if (faces != 1 && faces != 6) return Fail(error, "KTX face count must be 1 or 6");
    if (faces == 6 && width != height) return Fail(error, "KTX cube map faces must be square");
    // A KTX1 header may give 0 levels to ask the loader to generate them; the file then stores
    // just the base level.
    const uint32_t levels = mipLevels == 0 ? 1 : mipLevels;
    uint32_t fullChain = 1;
    // Counts halvings of the longer side down to 1: 640 x 480 allows 10 levels, 8192 allows 14.
    // The level shifts further down therefore stay well below 32 bits.
    for (uint32_t s = width > height ? width : height; s > 1; s >>= 1) ++fullChain;
    if (levels > fullChain) return Fail(error, "KTX file has more mip levels than its size allows");

    // Key/value pairs: each a length, a NUL-terminated key and a value, padded to 4 bytes.
    if (keyValueBytes > MAX_KEY_VALUE_BYTES || keyValueBytes % 4 != 0 || keyValueBytes > size - HEADER_BYTES) {
        return Fail(error, "KTX key/value data length out of range");
    }
    bool hasSh = false;
    const uint64_t keyValueEnd = HEADER_BYTES + uint64_t(keyValueBytes);
    for (uint64_t at = HEADER_BYTES; at < keyValueEnd;) {
        if (keyValueEnd - at < 4) return Fail(error, "KTX key/value pair truncated");
        const uint32_t pairBytes = ReadU32(bytes + at);
        at += 4;
        // Compares the padded length, since that is how far the position moves: a pair of 27 bytes
        // takes 28. This keeps the position from passing keyValueEnd, so the unsigned subtraction
        // cannot wrap.
        if (pairBytes == 0 || Pad4(pairBytes) > keyValueEnd - at) {
            return Fail(error, "KTX key/value pair length out of range");
        }
        const char* key = reinterpret_cast<const char*>(bytes + at);
        // The search stops at the pair's end, so a key without a terminator cannot run into the
        // next pair. A terminator in the last byte leaves an empty value.
        const void* nul = std::memchr(key, 0, pairBytes);
        if (!nul || nul == key) return Fail(error, "KTX key/value pair without a key");
        const std::size_t keyLength = static_cast<const char*>(nul) - key;
        const std::string_view value(key + keyLength + 1, pairBytes - keyLength - 1);
        if (std::string_view(key, keyLength) == "sh") {
            if (!SphericalHarmonicsOk(value)) return Fail(error, "KTX spherical harmonics are not 27 numbers");
            hasSh = true;
        }
        at += Pad4(pairBytes);
    }

    // Images, level by level: a size, then each face, each exactly as large as the level's
    // rows (padded to 4 bytes) times its height. The last level ends the file.
    uint64_t at = keyValueEnd;
    for (uint32_t level = 0; level < levels; ++level) {
        // The position never exceeds size, so size - at cannot wrap.
        if (size - at < 4) return Fail(error, "KTX file truncated at mip level " + std::to_string(level));
        const uint32_t imageSize = ReadU32(bytes + at);
        at += 4;
        // A side that has shifted down to 0 counts as 1: an 8 x 2 image is 2 x 1 at level 2.
        const uint64_t w = width >> level ? width >> level : 1;
        const uint64_t h = height >> level ? height >> level : 1;
        // Padding applies to each row: 5 RGB8 pixels are 15 bytes, stored as 16. The result is a
        // multiple of 4, so faces and levels follow one another without further padding.
        const uint64_t expected = Pad4(w * format->bytesPerPixel) * h;
        if (imageSize != expected) {
            return Fail(error, "KTX mip level " + std::to_string(level) + " holds " + std::to_string(imageSize) +
                                   " bytes, its size needs " + std::to_string(expected));
        }
        // The stored size covers one face, so a cube map's level takes six times that. At the
        // largest size this passes 32 bits, hence the 64-bit product.
        const uint64_t levelBytes = expected * faces;
        if (size - at < levelBytes) return Fail(error, "KTX file truncated at mip level " + std::to_string(level));
        at += levelBytes;
    }
    if (at != size) return Fail(error, "KTX file has data after its last mip level");

    layout.width = width;
    layout.height = height;
    layout.levels = levels;
    layout.faces = faces;
    layout.bytesPerPixel = format->bytesPerPixel;
    layout.glInternalFormat = glInternalFormat;
    layout.hasSphericalHarmonics = hasSh;
    return true;
}

}  // namespace showroom
