/*
 * Checks KtxValidator::Validate against small KTX1 files built in memory, and against two
 * environment files read from disk. KtxBuilder holds header values and key/value pairs and
 * serialises them. Accepting tests pass its output through Check and read the resulting KtxLayout.
 * Refusing tests start from a well-formed file and spoil one thing, either by patching bytes with
 * At or by changing the builder before Build, then look for a phrase in the error text.
 */
#include "engine/render/filament/KtxValidator.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace showroom {
namespace {

constexpr uint32_t RGBA8 = 0x8058, RGBA = 0x1908, UBYTE = 0x1401;
constexpr uint32_t R11F_G11F_B10F = 0x8C3A, RGB = 0x1907;

// Header fields after the identifier, in file order.
enum Field { ENDIAN, TYPE, TYPE_SIZE, FORMAT, INTERNAL, BASE, WIDTH, HEIGHT, DEPTH, ARRAY, FACES, LEVELS, KV_BYTES };

// Builds a KTX1 file the way cmgen lays one out.
struct KtxBuilder {
    // Indexed by Field, so the order must match the enum. The defaults describe a 4x4 RGBA image
    // with one face and a full chain of 3 levels (4, 2, 1).
    uint32_t header[13] = {0x04030201, UBYTE, 1, RGBA, RGBA8, RGBA, 4, 4, 0, 0, 1, 3, 0};
    // Not derived from the header: a test that changes FORMAT to another pixel size must change
    // this too, or the level sizes written will disagree with the header.
    uint32_t bytesPerPixel = 4;
    std::vector<std::string> pairs;  // key + '\0' + value

    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> out = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
        // Writes in the host's byte order, as does the ENDIAN value, so the two agree. v is a
        // by-value copy, which makes taking its address fine.
        auto u32 = [&](uint32_t v) { out.insert(out.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4); };
        std::vector<uint8_t> kv;
        for (const std::string& p : pairs) {
            uint32_t n = uint32_t(p.size());
            kv.insert(kv.end(), reinterpret_cast<uint8_t*>(&n), reinterpret_cast<uint8_t*>(&n) + 4);
            kv.insert(kv.end(), p.begin(), p.end());
            // The stored pair length leaves out this padding. Sh(27) is 137 bytes; with its 4-byte
            // length that makes 141, padded to 144.
            kv.resize((kv.size() + 3) & ~std::size_t(3), 0);
        }
        uint32_t h[13];
        std::memcpy(h, header, sizeof h);
        // Works on the copy h, so Build stays const. Without pairs, the value set in header is
        // written as it stands.
        if (!pairs.empty()) h[KV_BYTES] = uint32_t(kv.size());
        for (uint32_t v : h) u32(v);
        out.insert(out.end(), kv.begin(), kv.end());
        // A level count of 0 is still written as 0 in the header, but one level of data follows.
        uint32_t levels = std::max<uint32_t>(1, header[LEVELS]);
        for (uint32_t level = 0; level < levels; ++level) {
            uint32_t w = std::max<uint32_t>(1, header[WIDTH] >> level), hgt = std::max<uint32_t>(1, header[HEIGHT] >> level);
            // Rows are padded to 4 bytes: a 1x3 RGB image takes 4 * 3 = 12 bytes, not 9.
            uint32_t size = ((w * bytesPerPixel + 3) & ~3u) * hgt;
            // The size covers a single face, while the data after it covers all of them. Level 0
            // of the 8x8 cube stores 256 and is followed by 6 * 256 = 1536 bytes.
            u32(size);
            out.insert(out.end(), std::size_t(size) * header[FACES], uint8_t(level + 1));
        }
        return out;
    }
};

// Yields count numbers, the final one being last, so a test can plant a bad value at the end. The
// terminator is pushed separately because appending a literal would stop at it.
std::string Sh(int count, const char* last = "0.5") {
    std::string s = "sh";
    s.push_back('\0');
    for (int i = 0; i + 1 < count; ++i) s += "0.25 ";
    return s + last + "\n";
}

KtxBuilder Cube() {
    KtxBuilder b;
    b.header[TYPE] = R11F_G11F_B10F;
    b.header[FORMAT] = RGB;
    b.header[INTERNAL] = R11F_G11F_B10F;
    b.header[WIDTH] = b.header[HEIGHT] = 8;
    b.header[FACES] = 6;
    b.header[LEVELS] = 4;
    b.pairs = {Sh(27)};
    return b;
}

// Takes the file by value, so the caller's copy stays intact. There is no bounds check: offset + 4
// must lie within the file.
std::vector<uint8_t> At(std::vector<uint8_t> bytes, std::size_t offset, uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
}

bool Check(const std::vector<uint8_t>& bytes, KtxLayout& layout, std::string& error) {
    return KtxValidator::Validate(bytes.data(), bytes.size(), layout, error);
}

TEST(KtxValidatorTest, AcceptsImagesAndCubeMapsWithTheirLayout) {
    KtxLayout layout;
    std::string error;
    ASSERT_TRUE(Check(KtxBuilder().Build(), layout, error)) << error;
    EXPECT_EQ(layout.width, 4u);
    EXPECT_EQ(layout.levels, 3u);
    EXPECT_EQ(layout.faces, 1u);
    EXPECT_FALSE(layout.hasSphericalHarmonics);

    // layout is reused from the previous call, so these expectations also show that its fields get
    // overwritten.
    ASSERT_TRUE(Check(Cube().Build(), layout, error)) << error;
    EXPECT_EQ(layout.faces, 6u);
    EXPECT_EQ(layout.bytesPerPixel, 4u);
    EXPECT_TRUE(layout.hasSphericalHarmonics);

    KtxBuilder odd;  // rows of 3 RGB bytes padded to 4; no mip count means one level
    odd.header[FORMAT] = odd.header[INTERNAL] = odd.header[BASE] = RGB;
    odd.header[WIDTH] = 1;
    odd.header[HEIGHT] = 3;
    odd.header[LEVELS] = 0;
    odd.bytesPerPixel = 3;
    ASSERT_TRUE(Check(odd.Build(), layout, error)) << error;
    EXPECT_EQ(layout.levels, 1u);
}

TEST(KtxValidatorTest, AcceptsTheShippedEnvironment) {
    for (const char* name : {"studio_ibl.ktx", "studio_skybox.ktx"}) {
        std::ifstream in(std::string(SHOWROOM_DATA_DIR) + "/environments/studio/" + name, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        // A file that can't be opened reads as empty, so this reports a missing file by name
        // before validation runs.
        ASSERT_FALSE(bytes.empty()) << name;
        KtxLayout layout;
        std::string error;
        EXPECT_TRUE(Check(bytes, layout, error)) << name << ": " << error;
        EXPECT_EQ(layout.faces, 6u) << name;
    }
}

TEST(KtxValidatorTest, RefusesBadFilesWithTheReason) {
    const std::vector<uint8_t> good = KtxBuilder().Build();
    const std::vector<uint8_t> cube = Cube().Build();
    // The identifier takes 12 bytes and each field 4, so WIDTH, index 6, sits at 36.
    auto field = [](Field f) { return std::size_t(12 + 4 * f); };
    // Rebuilds the file after the change, so sizes and data follow the new header, whereas At
    // leaves the rest of the file as it was.
    auto with = [](std::function<void(KtxBuilder&)> change, KtxBuilder b = KtxBuilder()) {
        change(b);
        return b.Build();
    };
    // The first pair's length sits right after the header.
    const std::size_t firstPair = 64;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // A fragment of the expected message, not the whole text.
        const char* error;
    };
    // Offset 64 is the first pair length in cube, but the level 0 size in good, which has no
    // pairs. Levels of good hold 64, 16 and 4 bytes, so dropping 2 bytes cuts level 2. The huge
    // values would wrap in 32-bit sums: 0xFFFFFFFC + 4 gives 0. The cube's last level has 4 bytes
    // per face, so dropping 4 removes one face.
    const Case cases[] = {
        {"empty", {}, "not a KTX1 file"},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 40), "not a KTX1 file"},
        {"wrong identifier", At(good, 0, 0x58544B00), "not a KTX1 file"},
        {"foreign byte order", At(good, field(ENDIAN), 0x01020304), "byte order"},
        {"compressed", At(good, field(FORMAT), 0), "compressed"},
        {"unknown internal format", At(good, field(INTERNAL), 0x1234), "pixel format"},
        {"type that does not go with the format", At(good, field(TYPE), 0x1406), "pixel format"},
        {"zero width", At(good, field(WIDTH), 0), "zero width or height"},
        {"zero height", At(good, field(HEIGHT), 0), "zero width or height"},
        {"huge width", At(good, field(WIDTH), 0x40000000), "larger than"},
        {"volume", At(good, field(DEPTH), 4), "volume"},
        {"array", At(good, field(ARRAY), 2), "arrays"},
        {"three faces", At(good, field(FACES), 3), "face count"},
        {"cube with oblong faces", with([](KtxBuilder& b) { b.header[HEIGHT] = 4; b.header[WIDTH] = 8; b.header[LEVELS] = 1; }, Cube()),
         "square"},
        {"more levels than the size allows", with([](KtxBuilder& b) { b.header[LEVELS] = 4; }), "more mip levels"},
        {"huge key/value length", At(good, field(KV_BYTES), 0xFFFFFFF0u), "key/value data length"},
        {"key/value length past the file", At(good, field(KV_BYTES), uint32_t(good.size())), "key/value data length"},
        {"key/value length not a multiple of 4", At(cube, field(KV_BYTES), 13), "key/value data length"},
        {"huge pair length", At(cube, firstPair, 0xFFFFFFFCu), "pair length"},
        {"pair length past the key/value data", At(cube, firstPair, 200), "pair length"},
        {"zero pair length", At(cube, firstPair, 0), "pair length"},
        {"pair without a terminated key", with([](KtxBuilder& b) { b.pairs = {"abcd"}; }), "without a key"},
        {"pair with an empty key", with([](KtxBuilder& b) { b.pairs = {std::string(1, '\0') + "value"}; }), "without a key"},
        {"too few harmonics", with([](KtxBuilder& b) { b.pairs = {Sh(20)}; }, Cube()), "spherical harmonics"},
        {"harmonics that are not finite", with([](KtxBuilder& b) { b.pairs = {Sh(27, "inf")}; }, Cube()),
         "spherical harmonics"},
        {"level size that disagrees with the image size", At(good, 64, 60), "mip level 0 holds 60 bytes"},
        {"zero level size", At(good, 64, 0), "mip level 0 holds 0 bytes"},
        {"level size that would wrap", At(good, 64, 0xFFFFFFFFu), "mip level 0 holds"},
        {"image data cut short", std::vector<uint8_t>(good.begin(), good.end() - 2), "truncated at mip level 2"},
        {"level size cut off", std::vector<uint8_t>(good.begin(), good.begin() + 64 + 4 + 64 + 2),
         "truncated at mip level 1"},
        {"data after the last level", [&] { auto b = good; b.push_back(0); return b; }(), "after its last mip level"},
        {"cube missing a face", std::vector<uint8_t>(cube.begin(), cube.end() - 4), "truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtxLayout layout;
        std::string error;
        EXPECT_FALSE(Check(c.bytes, layout, error));
        // Matching the reason matters: a file refused by some other check would otherwise pass
        // unnoticed.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace showroom
