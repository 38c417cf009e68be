/*
 * Turns a glTF JSON text or a GLB container into a GltfDocument, or into an error string with an
 * empty document. The public entry points lead to Run, which builds a fresh Parser for the one
 * input and turns its exceptions into the error. The parser goes through the sections in
 * dependency order: raw buffers and views first, then what is decoded from them, then nodes,
 * scenes and animations that point at earlier results. Structural errors end the read, while
 * unsupported or damaged content that can be left out costs a warning. A running byte budget stops
 * files that would decode to too much data.
 */
#include "GltfReader.h"

#include "GltfImageDecoder.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace showroom {

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr uint32_t GLB_MAGIC = 0x46546C67;  // "glTF"
// The chunk tags are ASCII letters read as a little-endian number: the bytes 4A 53 4F 4E ("JSON")
// give 0x4E4F534A.
constexpr uint32_t GLB_CHUNK_JSON = 0x4E4F534A;
constexpr uint32_t GLB_CHUNK_BIN = 0x004E4942;
// Modes 0 to 3 are points and lines, which ParseMeshes skips. Strips and fans are rewritten by
// TriangleList, so a stored primitive is a triangle list whichever of these three modes it came
// from.
constexpr int MODE_TRIANGLES = 4;
constexpr int MODE_TRIANGLE_STRIP = 5;
constexpr int MODE_TRIANGLE_FAN = 6;

// The component type codes glTF shares with OpenGL. Signed int (5124) is not among them:
// ComponentSize gives 0 for it and Decode then rejects the accessor.
constexpr int COMPONENT_BYTE = 5120;
constexpr int COMPONENT_UNSIGNED_BYTE = 5121;
constexpr int COMPONENT_SHORT = 5122;
constexpr int COMPONENT_UNSIGNED_SHORT = 5123;
constexpr int COMPONENT_UNSIGNED_INT = 5125;
constexpr int COMPONENT_FLOAT = 5126;

// Being listed keeps a required extension from failing the file and an optional one from raising a
// warning. KHR_mesh_quantization has no code of its own, because Decode takes byte and short
// components for vertex attributes whether or not the file names it. Add a name here only together
// with the code that handles it.
const char* const SUPPORTED_EXTENSIONS[] = {"KHR_materials_variants", "KHR_materials_emissive_strength",
                                            "KHR_mesh_quantization"};

// Thrown inside the parser only; Read turns it into the error string.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Goes through memcpy because p carries no alignment promise. The caller must have checked that
// four bytes are there.
uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;  // glb is little-endian, as are the machines we build for
}

// Zero marks a code outside the list. Decode has to test for it before using the size, since
// zero-sized elements would pass its range check whatever the view holds.
int ComponentSize(int componentType) {
    switch (componentType) {
        case COMPONENT_BYTE:
        case COMPONENT_UNSIGNED_BYTE: return 1;
        case COMPONENT_SHORT:
        case COMPONENT_UNSIGNED_SHORT: return 2;
        case COMPONENT_UNSIGNED_INT:
        case COMPONENT_FLOAT: return 4;
        default: return 0;
    }
}

int ComponentCount(const std::string& type) {
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4") return 4;
    if (type == "MAT2") return 4;
    if (type == "MAT3") return 9;
    if (type == "MAT4") return 16;
    return 0;
}

// Everything passes through double because it holds each 32-bit unsigned value and each float
// exactly, so large vertex indices survive the trip. p may be unaligned, hence the memcpy calls,
// and its bounds are the caller's job.
double ReadComponent(const uint8_t* p, int componentType, bool normalized) {
    switch (componentType) {
        case COMPONENT_BYTE: {
            int8_t v;
            std::memcpy(&v, p, 1);
            // Signed types reach one step further below zero than above it: -128 / 127 is about
            // -1.008, so it is held at -1, while 127 gives exactly 1.
            return normalized ? std::max(v / 127.0, -1.0) : v;
        }
        case COMPONENT_UNSIGNED_BYTE: return normalized ? p[0] / 255.0 : p[0];
        case COMPONENT_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0, -1.0) : v;
        }
        case COMPONENT_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0 : v;
        }
        case COMPONENT_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        // Floats land here, and so would an unknown code; callers pass types they have already
        // checked.
        default: {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
}

// Strict base64 (standard alphabet, optional trailing padding, no whitespace).
bool DecodeBase64(std::string_view in, std::vector<uint8_t>& out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    size_t len = in.size();
    // Up to two '=' come off: "QQ==" shrinks from 4 to 3 to 2 characters and decodes to the single
    // byte 0x41. Unpadded "QQ" starts at 2 and gives the same. An '=' left anywhere else has no
    // value and fails in the loop.
    if (len % 4 == 0 && len >= 1 && in[len - 1] == '=') --len;
    if (len % 4 == 3 && len >= 1 && in[len - 1] == '=') --len;
    // One character over a multiple of four carries six bits, too few for a byte, so no valid text
    // has this length.
    if (len % 4 == 1) return false;
    out.clear();
    // Room for the whole groups plus the two bytes a partial group can add, so the loop does not
    // reallocate.
    out.reserve(len / 4 * 3 + 2);
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < len; ++i) {
        int v = value(in[i]);
        if (v < 0) return false;
        // acc is not cleared between groups. Old bits shift out at the top and the mask below
        // picks the eight wanted ones; bits left over from a final partial group are ignored.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return true;
}

// Replaces %XX escapes and copies everything else, so "a%20b.png" becomes "a b.png". LoadUri runs
// it before ConfinedPath, so the path checks see "%2e%2e" as the ".." it stands for.
bool PercentDecode(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out.push_back(in[i]);
            continue;
        }
        // The cast matters: isxdigit is undefined for negative values, which UTF-8 bytes have
        // where char is signed. Both digits are tested before std::stoi, which would throw on text
        // without digits and accept a sign.
        if (i + 2 >= in.size() || !std::isxdigit(static_cast<unsigned char>(in[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(in[i + 2])))
            return false;
        out.push_back(static_cast<char>(std::stoi(in.substr(i + 1, 2), nullptr, 16)));
        i += 2;
    }
    return true;
}

// Nesting depth of a JSON text, ignoring brackets inside strings. Checked before parsing so a
// pathological file cannot run the parser or the destructor deep into the stack.
int JsonDepth(std::span<const uint8_t> text) {
    int depth = 0, maxDepth = 0;
    bool inString = false, escaped = false;
    for (uint8_t c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            maxDepth = std::max(maxDepth, ++depth);
        } else if (c == ']' || c == '}') {
            // Surplus closing brackets can take depth below zero; such text is left for
            // json::parse to reject.
            --depth;
        }
    }
    return maxDepth;
}

// A slice of buffers_[buffer]. ParseBufferViews checks the range before storing it in views_, and
// ViewBytes relies on that. A stride of 0 means the file gave none, so elements are tightly
// packed.
struct BufferView {
    int buffer = 0;
    uint64_t byteOffset = 0;
    uint64_t byteLength = 0;
    uint64_t byteStride = 0;
};

// Holds the state of one read. The buffers, the views, the byte count and the warnings accumulate
// and Parse does not reset them, so each input needs its own Parser. A ReadError can leave the
// document half filled; Run empties it then.
class Parser {
public:
    Parser(std::string source, fs::path baseDir, const GltfReader::Limits& limits)
        : source_(std::move(source)), baseDir_(std::move(baseDir)), limits_(limits) {}

    // doc must come in empty, because the sections append to its vectors and take the resulting
    // sizes as index limits.
    void Parse(std::span<const uint8_t> bytes, GltfDocument& doc) {
        // Plain JSON is the starting assumption: the whole input is text and there is no binary
        // part. For a container, ParseGlb points both spans at slices of the same bytes.
        std::span<const uint8_t> jsonText = bytes;
        std::span<const uint8_t> bin;
        // The size test guards ReadU32 on tiny inputs. LooksBinary serves the error message: such
        // a file would fail in json::parse too, but with a less telling text.
        if (bytes.size() >= 4 && ReadU32(bytes.data()) == GLB_MAGIC) {
            ParseGlb(bytes, jsonText, bin, hasBin_);
        } else if (LooksBinary(bytes)) {
            Fail("file", "neither a glTF JSON text nor a GLB container (bad magic)");
        }
        if (JsonDepth(jsonText) > limits_.maxJsonDepth) Fail("json", "nested too deeply");
        try {
            root_ = json::parse(jsonText.begin(), jsonText.end());
        } catch (const json::parse_error& e) {
            Fail("json", std::string("invalid JSON: ") + e.what());
        }
        if (!root_.is_object()) Fail("json", "top level is not an object");
        // A view into the caller's bytes, not a copy, so it holds only while Parse runs.
        // ParseBuffers copies what it needs.
        binChunk_ = bin;

        // The steps form a dependency chain: views are checked against buffers, images against
        // views, textures against samplers and images, materials against textures, meshes against
        // materials and variants, nodes against meshes, scenes and animations against nodes. The
        // checks compare with what earlier steps have stored, so moving a step ahead of its source
        // makes valid indices look out of range.
        ParseAsset();
        ParseExtensionsRequired();
        ParseBuffers();
        ParseBufferViews();
        ParseAccessorsHeader();
        ParseVariants(doc);
        ParseSamplers(doc);
        ParseImages(doc);
        ParseTextures(doc);
        ParseMaterials(doc);
        ParseMeshes(doc);
        ParseNodes(doc);
        ParseScenes(doc);
        ParseAnimations(doc);
        // Added on top of the limit: with a limit of 100 and 103 warnings, the list ends with 101
        // entries, the last saying that 3 more are not listed.
        if (unlistedWarnings_) warnings_.push_back(source_ + ": " + std::to_string(unlistedWarnings_) + " more warnings not listed");
        doc.warnings = std::move(warnings_);
        doc.source = source_;
    }

private:
    // [[noreturn]] lets functions such as Int end on a call to Fail without returning a value.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw ReadError(source_ + ": " + where + ": " + what);
    }

    // Kept up to the limit; the rest are only counted, so a hostile file cannot fill memory.
    void Warn(const std::string& where, const std::string& what) {
        if (warnings_.size() < limits_.maxWarnings) warnings_.push_back(source_ + ": " + where + ": " + what);
        else ++unlistedWarnings_;
    }

    // The first element of a decoded float stream holding NaN or an infinity, or -1.
    static int64_t FirstNonFinite(const std::vector<float>& flat, int comps) {
        // The float index is divided by the element width so that warnings can name an element:
        // with comps 3, float 7 lies in element 2.
        for (size_t i = 0; i < flat.size(); ++i)
            if (!std::isfinite(flat[i])) return static_cast<int64_t>(i / static_cast<size_t>(comps));
        return -1;
    }

    // Material factors outside their range are clamped into it; the model still shows.
    float Clamped(float value, float lo, float hi, const std::string& where, const char* key) {
        if (value >= lo && value <= hi) return value;
        std::string v = ShortNumber(value);
        // The largest float as hi stands for "no upper bound", so the message leaves it out.
        if (hi == std::numeric_limits<float>::max())
            Warn(where, std::string("\"") + key + "\" holds " + v + ", below " + ShortNumber(lo) + ", clamped");
        else
            Warn(where, std::string("\"") + key + "\" holds " + v + ", outside " + ShortNumber(lo) + ".." + ShortNumber(hi) + ", clamped");
        return std::clamp(value, lo, hi);
    }

    // %g keeps small values readable: 1e-07 prints as such, where std::to_string would give
    // 0.000000.
    static std::string ShortNumber(float f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
        return buf;
    }

    static bool LooksBinary(std::span<const uint8_t> bytes) {
        // A JSON text starts with optional whitespace / BOM then '{'.
        for (uint8_t c : bytes) {
            // The three BOM bytes are skipped one by one in any order; json::parse judges the
            // exact sequence later.
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xEF || c == 0xBB || c == 0xBF) continue;
            // '[' passes as text too, so a top-level array reaches the clearer "top level is not
            // an object" message.
            return c != '{' && c != '[';
        }
        // Empty or blank input is not called binary; json::parse reports it.
        return false;
    }

    void ParseGlb(std::span<const uint8_t> bytes, std::span<const uint8_t>& jsonText,
                  std::span<const uint8_t>& bin, bool& hasBin) {
        // 20 bytes are the 12-byte file header plus the 8-byte header of the first chunk, so the
        // fixed reads below stay inside the input.
        if (bytes.size() < 20) Fail("glb", "file too short for a GLB header");
        uint32_t version = ReadU32(bytes.data() + 4);
        uint32_t length = ReadU32(bytes.data() + 8);
        if (version != 2) Fail("glb", "unsupported GLB version " + std::to_string(version));
        // The input may be longer than the stated length: the loop stops at length and ignores
        // trailing bytes. A length beyond the input fails.
        if (length > bytes.size() || length < 20)
            Fail("glb", "header length " + std::to_string(length) + " does not match the file size " +
                            std::to_string(bytes.size()));
        // pos stays at or below length, so length - pos in the two checks cannot wrap. Comparing
        // against the remainder also avoids adding an untested chunk length to pos.
        uint64_t pos = 12;
        int chunkIndex = 0;
        while (pos < length) {
            const std::string where = "glb chunk " + std::to_string(chunkIndex);
            if (length - pos < 8) Fail(where, "truncated chunk header");
            uint32_t chunkLength = ReadU32(bytes.data() + pos);
            uint32_t chunkType = ReadU32(bytes.data() + pos + 4);
            pos += 8;
            if (chunkLength > length - pos) Fail(where, "chunk length runs past the end of the file");
            std::span<const uint8_t> data = bytes.subspan(pos, chunkLength);
            // JSON has to be the first chunk and BIN counts only as the second. Other chunks are
            // stepped over by their length without an error.
            if (chunkIndex == 0) {
                if (chunkType != GLB_CHUNK_JSON) Fail(where, "first chunk is not JSON");
                jsonText = data;
            } else if (chunkIndex == 1 && chunkType == GLB_CHUNK_BIN) {
                bin = data;
                // Set even for a BIN chunk of zero bytes, so a first buffer without a uri is then
                // judged by its size instead of being reported as having no chunk.
                hasBin = true;
            }
            pos += chunkLength;
            ++chunkIndex;
        }
        if (chunkIndex == 0) Fail("glb", "no JSON chunk");
    }

    // ---- JSON helpers: every read names its place in the file ----

    const json* Member(const json& obj, const char* key) const {
        // Null means the key is absent. A key written with a JSON null gives a pointer to that
        // null, which is left to the caller's type check.
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    // A missing section reads as an empty array, so the section loops run zero times and need no
    // special case. The array is static because a reference to it is returned.
    const json& Array(const char* key) const {
        static const json EMPTY = json::array();
        const json* a = Member(root_, key);
        if (!a) return EMPTY;
        if (!a->is_array()) Fail(key, "is not an array");
        return *a;
    }

    const json& Object(const json& arrayItem, const std::string& where) const {
        if (!arrayItem.is_object()) Fail(where, "is not an object");
        return arrayItem;
    }

    int64_t Int(const json& obj, const char* key, const std::string& where, int64_t def, bool required = false) const {
        const json* v = Member(obj, key);
        if (!v) {
            if (required) Fail(where, std::string("missing required \"") + key + "\"");
            return def;
        }
        // Tested before is_number_integer, which is true for unsigned values as well. Above the
        // int64_t maximum, get<int64_t> would wrap to a negative number.
        if (v->is_number_unsigned()) {
            uint64_t u = v->get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                Fail(where, std::string("\"") + key + "\" is out of range");
            return static_cast<int64_t>(u);
        }
        if (v->is_number_integer()) return v->get<int64_t>();
        if (v->is_number_float()) {
            double d = v->get<double>();
            // A whole number written as a float, such as 3.0, is accepted and 3.5 is not. The
            // bound stays within the range where a double holds whole numbers exactly, which also
            // keeps the cast defined.
            if (d == std::floor(d) && std::abs(d) < 9e15) return static_cast<int64_t>(d);
        }
        Fail(where, std::string("\"") + key + "\" is not an integer");
    }

    // Built on Int, so a result fits in 63 bits and the sum of two of them cannot wrap in
    // uint64_t.
    uint64_t Unsigned(const json& obj, const char* key, const std::string& where, uint64_t def, bool required = false) const {
        int64_t v = Int(obj, key, where, static_cast<int64_t>(def), required);
        if (v < 0) Fail(where, std::string("\"") + key + "\" is negative");
        return static_cast<uint64_t>(v);
    }

    // An index into a top-level array of `count` items; -1 when absent and not required.
    int Index(const json& obj, const char* key, const std::string& where, size_t count, const char* what,
              bool required = false) const {
        const json* v = Member(obj, key);
        if (!v) {
            if (required) Fail(where, std::string("missing required \"") + key + "\"");
            return -1;
        }
        return CheckIndex(Int(obj, key, where, -1), where, count, what);
    }

    // Also serves indices that sit in arrays rather than under a key of their own, such as the
    // children of a node. The noun in what must be singular, because the message adds an s.
    int CheckIndex(int64_t i, const std::string& where, size_t count, const char* what) const {
        if (i < 0 || static_cast<uint64_t>(i) >= count)
            Fail(where, std::string(what) + " index " + std::to_string(i) + " out of range (" +
                            std::to_string(count) + " " + what + "s)");
        return static_cast<int>(i);
    }

    double Number(const json& obj, const char* key, const std::string& where, double def) const {
        const json* v = Member(obj, key);
        if (!v) return def;
        if (!v->is_number()) Fail(where, std::string("\"") + key + "\" is not a number");
        double d = v->get<double>();
        if (!std::isfinite(d)) Fail(where, std::string("\"") + key + "\" is not finite");
        return d;
    }

    template <size_t N>
    void Numbers(const json& obj, const char* key, const std::string& where, float* out) const {
        // An absent key leaves out untouched, so it must already hold the default: ParseNodes sets
        // q to 0, 0, 0, 1 before asking for a rotation.
        const json* v = Member(obj, key);
        if (!v) return;
        if (!v->is_array() || v->size() != N)
            Fail(where, std::string("\"") + key + "\" must be an array of " + std::to_string(N) + " numbers");
        for (size_t i = 0; i < N; ++i) {
            if (!(*v)[i].is_number()) Fail(where, std::string("\"") + key + "\" must hold numbers");
            out[i] = static_cast<float>((*v)[i].get<double>());
            // Tested after narrowing to float, because 1e300 is a finite double but has no finite
            // float.
            if (!std::isfinite(out[i])) Fail(where, std::string("\"") + key + "\" is not finite");
        }
    }

    std::string String(const json& obj, const char* key, const std::string& where, const std::string& def = {}) const {
        const json* v = Member(obj, key);
        if (!v) return def;
        if (!v->is_string()) Fail(where, std::string("\"") + key + "\" is not a string");
        return v->get<std::string>();
    }

    bool Bool(const json& obj, const char* key, const std::string& where, bool def) const {
        const json* v = Member(obj, key);
        if (!v) return def;
        if (!v->is_boolean()) Fail(where, std::string("\"") + key + "\" is not a boolean");
        return v->get<bool>();
    }

    // Returns null when the object does not use the extension. Otherwise the result is known to be
    // an object, so callers can look up members at once.
    const json* Extension(const json& obj, const char* name, const std::string& where) const {
        const json* ext = Member(obj, "extensions");
        if (!ext) return nullptr;
        if (!ext->is_object()) Fail(where, "\"extensions\" is not an object");
        const json* e = Member(*ext, name);
        if (e && !e->is_object()) Fail(where + ".extensions." + name, "is not an object");
        return e;
    }

    static std::string At(const char* array, size_t i) { return std::string(array) + "[" + std::to_string(i) + "]"; }

    // Where the size is known beforehand this is called ahead of the allocation, so an oversized
    // document stops before the memory is taken. Raw buffers and the streams decoded from them are
    // both charged.
    void Budget(uint64_t bytes, const std::string& where) {
        decodedBytes_ += bytes;
        if (decodedBytes_ > limits_.maxDocumentBytes) Fail(where, "document decodes to more data than allowed");
    }

    // ---- external data ----

    std::vector<uint8_t> LoadUri(const std::string& rawUri, const std::string& where, std::string* mime) {
        // Searching backwards from position 0 tests for a prefix. This branch works on the raw
        // text without percent decoding, and it is the one place that sets mime; for files the
        // caller's string stays as it was.
        if (rawUri.rfind("data:", 0) == 0) {
            size_t comma = rawUri.find(',');
            if (comma == std::string::npos) Fail(where, "malformed data URI");
            // For "data:image/png;base64,AAAA" the header is "image/png;base64", and removing the
            // suffix leaves "image/png" as the mime type.
            std::string header = rawUri.substr(5, comma - 5);
            const std::string suffix = ";base64";
            if (header.size() < suffix.size() || header.compare(header.size() - suffix.size(), suffix.size(), suffix) != 0)
                Fail(where, "data URI is not base64");
            if (mime) *mime = header.substr(0, header.size() - suffix.size());
            std::vector<uint8_t> out;
            if (!DecodeBase64(std::string_view(rawUri).substr(comma + 1), out)) Fail(where, "bad base64 in data URI");
            return out;
        }
        std::string uri;
        if (!PercentDecode(rawUri, uri)) Fail(where, "malformed percent escape in uri \"" + rawUri + "\"");
        fs::path full = ConfinedPath(uri, where);
        std::vector<uint8_t> out;
        std::string err;
        if (!ReadWholeFile(full, limits_.maxFileBytes, out, err)) Fail(where, "uri \"" + rawUri + "\": " + err);
        return out;
    }

    // Resolves a relative URI inside the base directory or fails without touching the file.
    fs::path ConfinedPath(const std::string& uri, const std::string& where) const {
        if (uri.empty()) Fail(where, "empty uri");
        if (uri.find('\0') != std::string::npos || uri.find('\\') != std::string::npos)
            Fail(where, "uri \"" + uri + "\" contains forbidden characters");
        if (uri[0] == '/') Fail(where, "absolute uri \"" + uri + "\" refused");
        size_t colon = uri.find(':');
        // Without a slash, find gives npos, the largest value, so "file:a.bin" is refused.
        // "dir/a:b.png" is kept because its colon comes after a slash.
        if (colon != std::string::npos && uri.find('/') > colon)
            Fail(where, "uri \"" + uri + "\" with a scheme refused (only relative paths and data: URIs)");
        fs::path rel(uri);
        // Goes by path component, so a name like "a..b" passes, while "x/../y" is refused even
        // though it would stay inside.
        for (const auto& part : rel)
            if (part == "..") Fail(where, "uri \"" + uri + "\" leaves the model's directory");
        if (baseDir_.empty()) Fail(where, "external uri \"" + uri + "\" refused: no base directory");
        std::error_code ec;
        // Symlinks are followed in both paths, so a link leading out of the directory is judged by
        // where it ends. weakly_canonical accepts a path whose last parts do not exist;
        // ReadWholeFile reports the missing file afterwards.
        fs::path base = fs::canonical(baseDir_, ec);
        if (ec) Fail(where, "base directory " + baseDir_.string() + " not found");
        fs::path full = fs::weakly_canonical(base / rel, ec);
        if (ec) Fail(where, "uri \"" + uri + "\" cannot be resolved");
        // Compares whole components: with the base /m/car, /m/car2/a.bin fails at "car2", where a
        // comparison of string prefixes would accept it.
        auto b = base.begin(), f = full.begin();
        for (; b != base.end(); ++b, ++f)
            if (f == full.end() || *b != *f) Fail(where, "uri \"" + uri + "\" leaves the model's directory");
        if (f == full.end()) Fail(where, "uri \"" + uri + "\" names the model's directory");
        return full;
    }

public:
    // Static and public because GltfReader::Read loads the main file with it before a Parser
    // exists. When it returns false, err says why and out may hold a partly read buffer.
    static bool ReadWholeFile(const fs::path& path, uint64_t maxBytes, std::vector<uint8_t>& out, std::string& err) {
        std::error_code ec;
        // Directories and devices are turned away first, since their size says nothing about what
        // can be read.
        if (!fs::is_regular_file(path, ec)) {
            err = "not found or not a regular file";
            return false;
        }
        uint64_t size = fs::file_size(path, ec);
        if (ec) {
            err = "cannot read size";
            return false;
        }
        // Checked before the resize below, so the limit also bounds the allocation.
        if (size > maxBytes) {
            err = "file larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            err = "cannot open";
            return false;
        }
        out.resize(size);
        // An empty file skips the read and counts as success. The read fails if the file has
        // become shorter since its size was taken.
        if (size && !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
            err = "read failed";
            return false;
        }
        return true;
    }

private:
    // ---- top-level sections ----

    void ParseAsset() {
        const json* asset = Member(root_, "asset");
        if (!asset || !asset->is_object()) Fail("asset", "missing required \"asset\" object");
        std::string version = String(*asset, "version", "asset");
        if (version.empty()) Fail("asset", "missing required \"version\"");
        // The dot is part of the prefix, so "2.0" and "2.1" pass while "20" does not.
        if (version.rfind("2.", 0) != 0) Fail("asset", "unsupported glTF version \"" + version + "\"");
    }

    static bool Supported(const std::string& extension) {
        return std::any_of(std::begin(SUPPORTED_EXTENSIONS), std::end(SUPPORTED_EXTENSIONS),
                           [&](const char* s) { return extension == s; });
    }

    void ParseExtensionsRequired() {
        for (const auto& e : Array("extensionsRequired")) {
            if (!e.is_string()) Fail("extensionsRequired", "holds a non-string");
            std::string name = e.get<std::string>();
            // A required extension is one the file cannot be loaded properly without, so the read
            // stops here, where the loop below only warns.
            if (!Supported(name)) Fail("extensionsRequired", "requires unsupported extension " + name);
        }
        // Optional extensions the file uses: the model shows without them, but not as authored.
        for (const auto& e : Array("extensionsUsed")) {
            if (!e.is_string()) Fail("extensionsUsed", "holds a non-string");
            std::string name = e.get<std::string>();
            if (!Supported(name))
                Warn("extensionsUsed", "extension " + name + " is not supported, what it adds is ignored");
        }
    }

    void ParseBuffers() {
        const json& arr = Array("buffers");
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string where = At("buffers", i);
            const json& b = Object(arr[i], where);
            uint64_t byteLength = Unsigned(b, "byteLength", where, 0, true);
            if (byteLength > limits_.maxFileBytes) Fail(where, "byteLength too large");
            // Charges the stated length before anything is loaded; the data is cut to that length
            // further down.
            Budget(byteLength, where);
            std::vector<uint8_t> data;
            if (const json* uri = Member(b, "uri")) {
                if (!uri->is_string()) Fail(where, "\"uri\" is not a string");
                data = LoadUri(uri->get<std::string>(), where, nullptr);
            } else if (i == 0 && hasBin_) {
                // Only the first buffer may stand for the GLB chunk. Copying it lets buffers_ own
                // its bytes as it does for the others.
                data.assign(binChunk_.begin(), binChunk_.end());
            } else {
                Fail(where, "has no uri and there is no GLB binary chunk");
            }
            // Surplus bytes are normal, since GLB pads its chunks to a multiple of four. The
            // resize drops them, so no view can reach past byteLength.
            if (data.size() < byteLength)
                Fail(where, "holds " + std::to_string(data.size()) + " bytes, byteLength says " + std::to_string(byteLength));
            data.resize(byteLength);
            buffers_.push_back(std::move(data));
        }
    }

    void ParseBufferViews() {
        const json& arr = Array("bufferViews");
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string where = At("bufferViews", i);
            const json& v = Object(arr[i], where);
            BufferView view;
            view.buffer = Index(v, "buffer", where, buffers_.size(), "buffer", true);
            view.byteOffset = Unsigned(v, "byteOffset", where, 0);
            view.byteLength = Unsigned(v, "byteLength", where, 0, true);
            view.byteStride = Unsigned(v, "byteStride", where, 0);
            // Presence is asked for because an absent stride is stored as 0 and is fine, while a
            // written 0 is an error.
            if (Member(v, "byteStride") && (view.byteStride < 4 || view.byteStride > 252))
                Fail(where, "byteStride " + std::to_string(view.byteStride) + " outside 4..252");
            uint64_t size = buffers_[view.buffer].size();
            // The offset is tested first so that size - byteOffset cannot wrap. With a size of
            // 100, an offset of 60 and a length of 50, 50 > 40 fails.
            if (view.byteOffset > size || view.byteLength > size - view.byteOffset)
                Fail(where, "range " + std::to_string(view.byteOffset) + "+" + std::to_string(view.byteLength) +
                                " is outside buffer " + std::to_string(view.buffer) + " (" + std::to_string(size) +
                                " bytes)");
            views_.push_back(view);
        }
    }

    // Takes just the count, which the index checks need. Decode reads an accessor when something
    // uses it, so one that is used twice is decoded and charged twice.
    void ParseAccessorsHeader() {
        const json& arr = Array("accessors");
        accessorCount_ = arr.size();
    }

    // Makes no checks of its own: view must come from Index, and ParseBufferViews has verified the
    // range. The span points into buffers_, which must not change while it is in use.
    std::span<const uint8_t> ViewBytes(int view) const {
        const BufferView& v = views_[view];
        return std::span<const uint8_t>(buffers_[v.buffer]).subspan(v.byteOffset, v.byteLength);
    }

    // Decodes accessor `index` into floats (or integers for indices), with normalisation, stride
    // and sparse substitution applied. allowedComps lists the element widths the caller accepts.
    template <typename T>
    std::vector<T> Decode(int index, const std::vector<int>& allowedComps, const std::string& use, int& comps,
                          bool integers = false) {
        // index must already be checked against accessorCount_, as the callers do through Index.
        // comps is an output: the element width found in the file.
        const std::string where = At("accessors", index);
        const json& a = Object(Array("accessors")[index], where);
        const int componentType = static_cast<int>(Int(a, "componentType", where, 0, true));
        const int compSize = ComponentSize(componentType);
        if (compSize == 0) Fail(where, "unknown componentType " + std::to_string(componentType));
        const std::string type = String(a, "type", where);
        if (type.empty()) Fail(where, "missing required \"type\"");
        comps = ComponentCount(type);
        if (comps == 0) Fail(where, "unknown type \"" + type + "\"");
        // The width alone would let a MAT2 pass as a VEC4, as both have four components, so the
        // type name is checked too.
        if (std::find(allowedComps.begin(), allowedComps.end(), comps) == allowedComps.end() || type.rfind("MAT", 0) == 0)
            Fail(where, "type " + type + " cannot be used for " + use);
        const bool normalized = Bool(a, "normalized", where, false);
        if (normalized && (componentType == COMPONENT_FLOAT || componentType == COMPONENT_UNSIGNED_INT))
            Fail(where, "normalized is not allowed for this componentType");
        // Indices need whole unsigned values. For the float streams it is the other way round:
        // unsigned int is the one component type refused.
        if (integers) {
            if (componentType != COMPONENT_UNSIGNED_BYTE && componentType != COMPONENT_UNSIGNED_SHORT &&
                componentType != COMPONENT_UNSIGNED_INT)
                Fail(where, use + " must be unsigned byte, short or int");
            if (normalized) Fail(where, use + " cannot be normalized");
        } else if (componentType == COMPONENT_UNSIGNED_INT) {
            Fail(where, "unsigned int components cannot be used for " + use);
        }
        const uint64_t count = Unsigned(a, "count", where, 0, true);
        // A count of 0 would make count - 1 wrap in the range check below. Callers also rely on
        // getting at least one element, for example when they divide by the number of keys.
        if (count == 0) Fail(where, "count is 0");
        if (count > limits_.maxAccessorCount) Fail(where, "count " + std::to_string(count) + " exceeds the limit");
        const uint64_t elemSize = static_cast<uint64_t>(compSize) * comps;
        // count is capped just above, so the product stays small, and the charge comes before the
        // allocation.
        Budget(count * comps * sizeof(T), where);

        // Filled with zeros because an accessor without a bufferView reads as zeros in glTF.
        // Sparse values are then laid over them.
        std::vector<T> out(count * comps, T(0));
        const int view = Index(a, "bufferView", where, views_.size(), "bufferView");
        if (view >= 0) {
            const uint64_t offset = Unsigned(a, "byteOffset", where, 0);
            // With interleaved vertices the stride is larger than the element and steps over the
            // other attributes.
            const uint64_t stride = views_[view].byteStride ? views_[view].byteStride : elemSize;
            if (stride < elemSize) Fail(where, "byteStride is smaller than one element");
            std::span<const uint8_t> bytes = ViewBytes(view);
            // The last element needs its own bytes, not a full stride: ten VEC3 floats at stride
            // 16 from offset 4 need 4 + 16 * 9 + 12 = 160 bytes, not 164.
            const uint64_t needed = offset + stride * (count - 1) + elemSize;
            if (offset > bytes.size() || needed > bytes.size())
                Fail(where, "needs " + std::to_string(needed) + " bytes but bufferView " + std::to_string(view) +
                                " has " + std::to_string(bytes.size()) + " (out of bounds)");
            for (uint64_t e = 0; e < count; ++e) {
                const uint8_t* p = bytes.data() + offset + e * stride;
                for (int c = 0; c < comps; ++c)
                    out[e * comps + c] = static_cast<T>(ReadComponent(p + c * compSize, componentType, normalized));
            }
        } else if (Member(a, "byteOffset")) {
            Fail(where, "byteOffset without bufferView");
        }
        if (const json* sparse = Member(a, "sparse")) ApplySparse(*sparse, where + ".sparse", count, comps,
                                                                 componentType, normalized, out);
        return out;
    }

    // Replaces n chosen elements of out, which Decode has already filled with the base values. The
    // values use the accessor's component type and normalisation, while the indices carry a type
    // of their own. If an index occurs twice, the later entry wins.
    template <typename T>
    void ApplySparse(const json& s, const std::string& where, uint64_t count, int comps, int componentType,
                     bool normalized, std::vector<T>& out) {
        if (!s.is_object()) Fail(where, "is not an object");
        const uint64_t n = Unsigned(s, "count", where, 0, true);
        if (n == 0 || n > count) Fail(where, "count " + std::to_string(n) + " outside 1.." + std::to_string(count));
        const json* idx = Member(s, "indices");
        const json* val = Member(s, "values");
        if (!idx || !idx->is_object()) Fail(where, "missing required \"indices\"");
        if (!val || !val->is_object()) Fail(where, "missing required \"values\"");
        const int idxType = static_cast<int>(Int(*idx, "componentType", where + ".indices", 0, true));
        if (idxType != COMPONENT_UNSIGNED_BYTE && idxType != COMPONENT_UNSIGNED_SHORT && idxType != COMPONENT_UNSIGNED_INT)
            Fail(where + ".indices", "componentType must be an unsigned integer type");
        // Gives a pointer to n packed elements after checking that they fit. The offset is tested
        // first so the subtraction cannot wrap, and n is at most count, which keeps the product
        // small.
        auto range = [&](const json& o, const std::string& w, uint64_t elemSize) {
            int view = Index(o, "bufferView", w, views_.size(), "bufferView", true);
            uint64_t offset = Unsigned(o, "byteOffset", w, 0);
            std::span<const uint8_t> bytes = ViewBytes(view);
            if (offset > bytes.size() || n * elemSize > bytes.size() - offset)
                Fail(w, "runs past the end of bufferView " + std::to_string(view) + " (out of bounds)");
            return bytes.data() + offset;
        };
        const int idxSize = ComponentSize(idxType);
        const int compSize = ComponentSize(componentType);
        const uint8_t* ip = range(*idx, where + ".indices", idxSize);
        const uint8_t* vp = range(*val, where + ".values", static_cast<uint64_t>(compSize) * comps);
        for (uint64_t i = 0; i < n; ++i) {
            uint64_t target = static_cast<uint64_t>(ReadComponent(ip + i * idxSize, idxType, false));
            // The target comes from the file's data and addresses out directly: with comps 3,
            // target 5 writes floats 15 to 17.
            if (target >= count) Fail(where, "index " + std::to_string(target) + " out of range");
            for (int c = 0; c < comps; ++c)
                out[target * comps + c] =
                    static_cast<T>(ReadComponent(vp + (i * comps + c) * compSize, componentType, normalized));
        }
    }

    void ParseVariants(GltfDocument& doc) {
        const json* ext = Extension(root_, "KHR_materials_variants", "extensions");
        if (!ext) return;
        const std::string where = "extensions.KHR_materials_variants";
        const json* list = Member(*ext, "variants");
        if (!list || !list->is_array()) Fail(where, "missing \"variants\" array");
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string w = where + ".variants[" + std::to_string(i) + "]";
            const json& v = Object((*list)[i], w);
            std::string name = String(v, "name", w);
            if (name.empty()) Fail(w, "missing required \"name\"");
            auto same = std::find(doc.variants.begin(), doc.variants.end(), name);
            if (same != doc.variants.end())
                Warn(w, "name \"" + name + "\" is also the name of variant " + std::to_string(same - doc.variants.begin()) +
                            ", asking by name finds that one");
            // A repeated name is stored all the same, because mappings refer to variants by
            // position and dropping one would shift those after it.
            doc.variants.push_back(std::move(name));
        }
    }

    void ParseSamplers(GltfDocument& doc) {
        const json& arr = Array("samplers");
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string where = At("samplers", i);
            const json& s = Object(arr[i], where);
            GltfSampler out;
            out.name = String(s, "name", where);
            // Values outside the ones glTF allows fall back to the defaults, with a word.
            auto pick = [&](const char* key, int def, std::initializer_list<int> allowed, const char* kind, const char* fallback) {
                const int v = static_cast<int>(Int(s, key, where, def));
                // The default is let through before the list is consulted. For the two filters it
                // is 0, which is in neither list and stands for "not given".
                if (v == def || std::find(allowed.begin(), allowed.end(), v) != allowed.end()) return v;
                Warn(where, std::string(key) + " " + std::to_string(v) + " is not " + kind + ", " + fallback);
                return def;
            };
            out.magFilter = pick("magFilter", 0, {9728, 9729}, "a magnification filter", "left to the renderer");
            out.minFilter = pick("minFilter", 0, {9728, 9729, 9984, 9985, 9986, 9987}, "a minification filter", "left to the renderer");
            const std::initializer_list<int> wraps = {GltfSampler::REPEAT, GltfSampler::CLAMP_TO_EDGE, GltfSampler::MIRRORED_REPEAT};
            out.wrapS = pick("wrapS", GltfSampler::REPEAT, wraps, "a wrap mode", "REPEAT used");
            out.wrapT = pick("wrapT", GltfSampler::REPEAT, wraps, "a wrap mode", "REPEAT used");
            doc.samplers.push_back(out);
        }
    }

    void ParseImages(GltfDocument& doc) {
        const json& arr = Array("images");
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string where = At("images", i);
            const json& im = Object(arr[i], where);
            GltfImage out;
            out.name = String(im, "name", where);
            out.mimeType = String(im, "mimeType", where);
            std::vector<uint8_t> encoded;
            if (const json* uri = Member(im, "uri")) {
                if (!uri->is_string()) Fail(where, "\"uri\" is not a string");
                std::string u = uri->get<std::string>();
                std::string mime;
                encoded = LoadUri(u, where, &mime);
                // A mimeType written in the file wins over the one in the data URI. Neither
                // decides how the picture is decoded, since DecodeImageRgba8 goes by the bytes.
                if (u.rfind("data:", 0) != 0) out.uri = u;
                else if (out.mimeType.empty()) out.mimeType = mime;
            } else {
                int view = Index(im, "bufferView", where, views_.size(), "bufferView");
                if (view < 0) Fail(where, "has neither uri nor bufferView");
                if (out.mimeType.empty()) Fail(where, "image in a bufferView needs a mimeType");
                std::span<const uint8_t> bytes = ViewBytes(view);
                encoded.assign(bytes.begin(), bytes.end());
            }
            Budget(encoded.size(), where);
            std::string err;
            if (!DecodeImageRgba8(encoded, limits_.maxImagePixels, out.width, out.height, out.rgba, err)) {
                // A format we cannot read (or a damaged picture) costs the picture, not the model.
                Warn(where, "cannot decode image (" + err + "), a neutral placeholder is used");
                // The entry has to exist so that the indices of later images stay right. White
                // leaves a factor unchanged when multiplied with it.
                out.width = out.height = 1;
                out.rgba = {255, 255, 255, 255};
                out.placeholder = true;
            }
            // The pixels are charged after decoding, once their size is known; until then
            // maxImagePixels bounds a single picture. A 1024 x 1024 image costs 1024 * 1024 * 4 =
            // 4194304 bytes here, on top of its encoded bytes.
            Budget(out.rgba.size(), where);
            doc.images.push_back(std::move(out));
        }
    }

    void ParseTextures(GltfDocument& doc) {
        const json& arr = Array("textures");
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string where = At("textures", i);
            const json& t = Object(arr[i], where);
            GltfTexture out;
            out.name = String(t, "name", where);
            out.sampler = Index(t, "sampler", where, doc.samplers.size(), "sampler");
            out.image = Index(t, "source", where, doc.images.size(), "image");
            // The texture is kept with image -1 so that texture indices in materials stay right.
            // Code that uses the document must test for -1.
            if (out.image < 0) Warn(where, "no source image the reader understands");
            doc.textures.push_back(std::move(out));
        }
    }

    GltfMaterial::TextureRef TextureInfo(const json& m, const char* key, const std::string& where, size_t textureCount,
                                         float* scale = nullptr, const char* scaleKey = nullptr) {
        GltfMaterial::TextureRef ref;
        const json* t = Member(m, key);
        // Without the texture, ref.texture stays -1 and *scale keeps the value the caller had. If
        // the texture is there but scaleKey is not, *scale becomes 1.
        if (!t) return ref;
        const std::string w = where + "." + key;
        if (!t->is_object()) Fail(w, "is not an object");
        ref.texture = Index(*t, "index", w, textureCount, "texture", true);
        ref.texCoord = static_cast<int>(Int(*t, "texCoord", w, 0));
        if (ref.texCoord < 0) Fail(w, "negative texCoord");
        // The number is kept as written, so code that uses the ref can meet a set above 1.
        if (ref.texCoord > 1)
            Warn(w, "texCoord " + std::to_string(ref.texCoord) + " refers to a UV set the reader does not keep");
        if (scale) *scale = static_cast<float>(Number(*t, scaleKey, w, 1.0));
        return ref;
    }

    void ParseMaterials(GltfDocument& doc) {
        const json& arr = Array("materials");
        const size_t nt = doc.textures.size();
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string where = At("materials", i);
            const json& m = Object(arr[i], where);
            GltfMaterial out;
            out.name = String(m, "name", where);
            if (out.name.empty()) out.name = "Material " + std::to_string(i);
            // Without this object the defaults in GltfMaterial stand: white base colour, metallic
            // 1 and roughness 1.
            if (const json* pbr = Member(m, "pbrMetallicRoughness")) {
                const std::string w = where + ".pbrMetallicRoughness";
                if (!pbr->is_object()) Fail(w, "is not an object");
                Numbers<4>(*pbr, "baseColorFactor", w, &out.baseColorFactor[0]);
                // Works per component, so a colour of 1.2, 1.5, 0.5, 1 becomes 1, 1, 0.5, 1 and
                // gives two warnings.
                for (int c = 0; c < 4; ++c) out.baseColorFactor[c] = Clamped(out.baseColorFactor[c], 0, 1, w, "baseColorFactor");
                out.baseColorTexture = TextureInfo(*pbr, "baseColorTexture", w, nt);
                out.metallicFactor = Clamped(static_cast<float>(Number(*pbr, "metallicFactor", w, 1.0)), 0, 1, w, "metallicFactor");
                out.roughnessFactor = Clamped(static_cast<float>(Number(*pbr, "roughnessFactor", w, 1.0)), 0, 1, w, "roughnessFactor");
                out.metallicRoughnessTexture = TextureInfo(*pbr, "metallicRoughnessTexture", w, nt);
            }
            out.normalTexture = TextureInfo(m, "normalTexture", where, nt, &out.normalScale, "scale");
            out.occlusionTexture = TextureInfo(m, "occlusionTexture", where, nt, &out.occlusionStrength, "strength");
            out.occlusionStrength = Clamped(out.occlusionStrength, 0, 1, where + ".occlusionTexture", "strength");
            out.emissiveTexture = TextureInfo(m, "emissiveTexture", where, nt);
            Numbers<3>(m, "emissiveFactor", where, &out.emissiveFactor[0]);
            for (int c = 0; c < 3; ++c) out.emissiveFactor[c] = Clamped(out.emissiveFactor[c], 0, 1, where, "emissiveFactor");
            if (const json* es = Extension(m, "KHR_materials_emissive_strength", where)) {
                const std::string we = where + ".extensions.KHR_materials_emissive_strength";
                // This factor exists to take emission above the 1 that emissiveFactor is capped
                // at, so it is held at zero or more and has no practical upper bound.
                out.emissiveStrength = Clamped(static_cast<float>(Number(*es, "emissiveStrength", we, 1.0)), 0,
                                               std::numeric_limits<float>::max(), we, "emissiveStrength");
            }
            std::string alpha = String(m, "alphaMode", where, "OPAQUE");
            if (alpha == "OPAQUE") out.alphaMode = GltfMaterial::AlphaMode::Opaque;
            else if (alpha == "MASK") out.alphaMode = GltfMaterial::AlphaMode::Mask;
            else if (alpha == "BLEND") out.alphaMode = GltfMaterial::AlphaMode::Blend;
            else Fail(where, "unknown alphaMode \"" + alpha + "\"");
            out.alphaCutoff = Clamped(static_cast<float>(Number(m, "alphaCutoff", where, 0.5)), 0,
                                      std::numeric_limits<float>::max(), where, "alphaCutoff");
            out.doubleSided = Bool(m, "doubleSided", where, false);
            doc.materials.push_back(std::move(out));
        }
    }

    // Decodes one vertex attribute into vectors of V, whose components must be floats. An
    // expectCount of 0 accepts any length; that is for POSITION, whose length then binds the other
    // streams. An empty result means the attribute is absent or was dropped.
    template <typename V>
    std::vector<V> Attribute(const json& attrs, const char* name, const std::string& where,
                             const std::vector<int>& comps, size_t expectCount, bool required = false) {
        std::vector<V> out;
        const json* a = Member(attrs, name);
        if (!a) {
            if (required) Fail(where, std::string("missing required attribute ") + name);
            return out;
        }
        const int acc = Index(attrs, name, where + ".attributes." + name, accessorCount_, "accessor");
        int n = 0;
        std::vector<float> flat = Decode<float>(acc, comps, std::string("attribute ") + name, n);
        const size_t count = flat.size() / n;
        if (expectCount && count != expectCount)
            Fail(where, std::string("attribute ") + name + " has " + std::to_string(count) + " elements, POSITION has " +
                            std::to_string(expectCount));
        // glTF forbids NaN and infinities. Without positions the primitive cannot be drawn; any
        // other stream is left out (normals are then computed, UVs read as 0).
        if (int64_t bad = FirstNonFinite(flat, n); bad >= 0) {
            Warn(where, std::string("attribute ") + name + " holds a value that is not finite (element " + std::to_string(bad) +
                            "), " + (required ? "primitive skipped" : "attribute dropped"));
            return out;
        }
        out.resize(count);
        // The width of V can exceed the width in the file: COLOR_0 as VEC3 has n = 3 and W = 4.
        constexpr int W = sizeof(V) / sizeof(float);
        for (size_t i = 0; i < count; ++i) {
            for (int c = 0; c < W; ++c) out[i][c] = c < n ? flat[i * n + c] : 1.0f;  // RGB colours get alpha 1
        }
        return out;
    }

    void ParseMeshes(GltfDocument& doc) {
        const json& arr = Array("meshes");
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string where = At("meshes", i);
            const json& m = Object(arr[i], where);
            GltfMesh mesh;
            mesh.name = String(m, "name", where);
            const json* prims = Member(m, "primitives");
            if (!prims || !prims->is_array() || prims->empty()) Fail(where, "missing required \"primitives\"");
            for (size_t p = 0; p < prims->size(); ++p) {
                const std::string w = where + ".primitives[" + std::to_string(p) + "]";
                const json& pj = Object((*prims)[p], w);
                const int64_t mode = Int(pj, "mode", w, MODE_TRIANGLES);
                if (mode < 0 || mode > 6) Fail(w, "unknown mode " + std::to_string(mode));
                if (mode < MODE_TRIANGLES) {
                    Warn(w, "mode " + std::to_string(mode) + " is not a triangle list, primitive skipped");
                    continue;
                }
                if (std::optional<GltfPrimitive> prim = ParsePrimitive(pj, w, doc, static_cast<int>(mode))) mesh.primitives.push_back(std::move(*prim));
            }
            // A mesh whose primitives were all skipped is still stored, because nodes refer to
            // meshes by position.
            doc.meshes.push_back(std::move(mesh));
        }
    }

    // Null when the primitive cannot be drawn at all (skipped with a warning).
    std::optional<GltfPrimitive> ParsePrimitive(const json& pj, const std::string& w, const GltfDocument& doc, int mode) {
        GltfPrimitive prim;
        const json* attrs = Member(pj, "attributes");
        if (!attrs || !attrs->is_object()) Fail(w, "missing required \"attributes\"");
        // Without the extension being required the file carries the uncompressed streams too.
        if (Extension(pj, "KHR_draco_mesh_compression", w))
            Warn(w, "Draco compression is not supported, the uncompressed streams are drawn");
        // Nothing to draw, and allowed: positions may come from an extension we do not have.
        if (!Member(*attrs, "POSITION")) {
            Warn(w, "no POSITION attribute, primitive skipped");
            return std::nullopt;
        }
        prim.positions = Attribute<glm::vec3>(*attrs, "POSITION", w, {3}, 0, true);
        if (prim.positions.empty()) return std::nullopt;  // not finite: warned
        // n is above zero from here on, so it works as an expected count below and positions[0]
        // exists for the bounds.
        const size_t n = prim.positions.size();
        prim.normals = Attribute<glm::vec3>(*attrs, "NORMAL", w, {3}, n);
        prim.tangents = Attribute<glm::vec4>(*attrs, "TANGENT", w, {4}, n);
        prim.uv0 = Attribute<glm::vec2>(*attrs, "TEXCOORD_0", w, {2}, n);
        prim.uv1 = Attribute<glm::vec2>(*attrs, "TEXCOORD_1", w, {2}, n);
        prim.colors = Attribute<glm::vec4>(*attrs, "COLOR_0", w, {3, 4}, n);
        prim.material = Index(pj, "material", w, doc.materials.size(), "material");
        if (Member(pj, "targets")) Warn(w, "morph targets are not supported, the base shape is drawn");

        if (Member(pj, "indices")) {
            const int acc = Index(pj, "indices", w, accessorCount_, "accessor");
            int comps = 0;
            prim.indices = Decode<uint32_t>(acc, {1}, "indices", comps, true);
            // Checked before strips and fans are expanded, so TriangleList copies valid indices,
            // and the result can index any stream that is present.
            for (uint32_t idx : prim.indices)
                if (idx >= n) Fail(w, "vertex index " + std::to_string(idx) + " out of range (" + std::to_string(n) + " vertices)");
        } else {
            // Unindexed vertices are used in file order. Five vertices in a strip get 0, 1, 2, 3,
            // 4 here, and TriangleList then builds three triangles from them.
            Budget(n * sizeof(uint32_t), w);
            prim.indices.resize(n);
            for (size_t k = 0; k < n; ++k) prim.indices[k] = static_cast<uint32_t>(k);
        }
        if (mode != MODE_TRIANGLES) {
            prim.indices = TriangleList(prim.indices, mode, w);
            Warn(w, std::string("triangle ") + (mode == MODE_TRIANGLE_STRIP ? "strip" : "fan") + " converted to a triangle list");
        }
        // Strips and fans come back in whole triples, so this catches lists, for example one with
        // 7 indices.
        if (prim.indices.size() % 3 != 0)
            Fail(w, std::to_string(prim.indices.size()) + " indices do not form whole triangles");

        // Seeded from the first vertex, not from zero, so that a shape away from the origin does
        // not get the origin pulled into its box.
        prim.boundsMin = prim.boundsMax = prim.positions[0];
        for (const auto& p : prim.positions) {
            prim.boundsMin = glm::min(prim.boundsMin, p);
            prim.boundsMax = glm::max(prim.boundsMax, p);
        }

        if (const json* ext = Extension(pj, "KHR_materials_variants", w)) {
            const std::string we = w + ".extensions.KHR_materials_variants";
            const json* maps = Member(*ext, "mappings");
            if (!maps || !maps->is_array()) Fail(we, "missing \"mappings\" array");
            // Shared by all mappings of this primitive, so a repeated variant is found within one
            // mapping as well as across two.
            std::vector<bool> mapped(doc.variants.size(), false);
            for (size_t k = 0; k < maps->size(); ++k) {
                const std::string wm = we + ".mappings[" + std::to_string(k) + "]";
                const json& mj = Object((*maps)[k], wm);
                GltfPrimitive::VariantMapping mapping;
                mapping.material = Index(mj, "material", wm, doc.materials.size(), "material", true);
                const json* vs = Member(mj, "variants");
                if (!vs || !vs->is_array() || vs->empty()) Fail(wm, "missing required \"variants\"");
                for (const auto& v : *vs) {
                    if (!v.is_number_integer()) Fail(wm, "variant index is not an integer");
                    const int variant = CheckIndex(v.get<int64_t>(), wm, doc.variants.size(), "variant");
                    // One material per variant and primitive; a later one would silently win.
                    if (mapped[size_t(variant)]) {
                        Warn(wm, "variant " + std::to_string(variant) + " is mapped already, the first mapping is kept");
                        continue;
                    }
                    mapped[size_t(variant)] = true;
                    mapping.variants.push_back(variant);
                }
                // Dropped when earlier mappings had already taken each of its variants.
                if (!mapping.variants.empty()) prim.variantMappings.push_back(std::move(mapping));
            }
        }
        return prim;
    }

    // Strips and fans as lists, each triangle keeping the winding glTF gives it.
    std::vector<uint32_t> TriangleList(const std::vector<uint32_t>& v, int mode, const std::string& w) {
        // Must come before the size() - 2 below, which would wrap for fewer than three indices.
        if (v.size() < 3) Fail(w, std::to_string(v.size()) + " indices do not form a triangle");
        std::vector<uint32_t> out;
        Budget((v.size() - 2) * 3 * sizeof(uint32_t), w);
        out.reserve((v.size() - 2) * 3);
        for (size_t i = 0; i + 2 < v.size(); ++i) {
            if (mode == MODE_TRIANGLE_STRIP) {
                // Consecutive strip triangles alternate in direction, so the odd ones swap their
                // last two corners: 0, 1, 2, 3 gives (0, 1, 2) and (1, 3, 2).
                const bool odd = i % 2 == 1;
                out.insert(out.end(), {v[i], v[odd ? i + 2 : i + 1], v[odd ? i + 1 : i + 2]});
            } else {
                // The first vertex is shared by all triangles: 0, 1, 2, 3 gives (1, 2, 0) and (2,
                // 3, 0). Naming it last only rotates the corners, which leaves the winding alone.
                out.insert(out.end(), {v[i + 1], v[i + 2], v[0]});
            }
        }
        return out;
    }

    static void Decompose(const float* m, GltfNode& node) {
        // Column-major. Columns 0..2 carry rotation times scale; a negative determinant goes
        // into scale.x so the rotation stays proper.
        glm::vec3 c0(m[0], m[1], m[2]), c1(m[4], m[5], m[6]), c2(m[8], m[9], m[10]);
        node.translation = glm::vec3(m[12], m[13], m[14]);
        // The columns of a rotation have length 1, so the length of each column is the scale along
        // that axis.
        node.scale = glm::vec3(glm::length(c0), glm::length(c1), glm::length(c2));
        // A mirror in z, diag(1, 1, -1), has column lengths 1, 1, 1 and a triple product of -1.
        // Scale becomes (-1, 1, 1) and the rotation diag(-1, 1, -1), a half turn about y;
        // multiplied together they give the mirror back.
        if (glm::dot(glm::cross(c0, c1), c2) < 0) node.scale.x = -node.scale.x;
        // A zero column has no direction and would be divided by zero below. The zero stays in
        // scale, which flattens the node.
        if (node.scale.x == 0 || node.scale.y == 0 || node.scale.z == 0) {
            node.rotation = glm::quat(1, 0, 0, 0);
            return;
        }
        glm::mat3 r(c0 / node.scale.x, c1 / node.scale.y, c2 / node.scale.z);
        node.rotation = glm::normalize(glm::quat_cast(r));
    }

    // glTF rotations are unit quaternions; anything else would scale or collapse the node.
    glm::quat UnitRotation(const glm::quat& q, const std::string& where) {
        const float length = glm::length(q);
        // Written as a negated comparison so that NaN takes this branch too. The length can be
        // infinite although the components are finite, since squaring 1e30 overflows a float.
        if (!(length > 1e-6f) || !std::isfinite(length)) {
            Warn(where, "rotation has length " + ShortNumber(length) + ", no rotation used");
            return glm::quat(1, 0, 0, 0);
        }
        // Deviations up to 0.001 pass as rounding and are corrected without a word. A rotation of
        // 0, 0, 0, 2 warns and becomes 0, 0, 0, 1.
        if (std::abs(length - 1.0f) > 1e-3f)
            Warn(where, "rotation is not a unit quaternion (length " + ShortNumber(length) + "), normalised");
        return q / length;
    }

    void ParseNodes(GltfDocument& doc) {
        const json& arr = Array("nodes");
        // Sized up front so that a child with a higher index can be given its parent before its
        // own turn, and so that the node reference in the loop stays valid.
        doc.nodes.resize(arr.size());
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string where = At("nodes", i);
            const json& nj = Object(arr[i], where);
            GltfNode& node = doc.nodes[i];
            node.name = String(nj, "name", where);
            if (node.name.empty()) node.name = "Node " + std::to_string(i);
            node.mesh = Index(nj, "mesh", where, doc.meshes.size(), "mesh");
            if (Member(nj, "skin")) Warn(where, "skins are not supported, the mesh is drawn in its bind pose");
            if (Member(nj, "matrix")) {
                if (Member(nj, "translation") || Member(nj, "rotation") || Member(nj, "scale"))
                    Fail(where, "has both matrix and TRS");
                // Left unset because the key is known to be present: Numbers either fills all
                // sixteen values or fails.
                float m[16];
                Numbers<16>(nj, "matrix", where, m);
                Decompose(m, node);
            } else {
                Numbers<3>(nj, "translation", where, &node.translation[0]);
                float q[4] = {0, 0, 0, 1};
                Numbers<4>(nj, "rotation", where, q);
                // glm's constructor takes w first, while the file stores it last.
                node.rotation = UnitRotation(glm::quat(q[3], q[0], q[1], q[2]), where);
                Numbers<3>(nj, "scale", where, &node.scale[0]);
            }
            if (const json* ch = Member(nj, "children")) {
                if (!ch->is_array()) Fail(where, "\"children\" is not an array");
                for (const auto& c : *ch) {
                    if (!c.is_number_integer()) Fail(where, "child index is not an integer");
                    int child = CheckIndex(c.get<int64_t>(), where + ".children", arr.size(), "node");
                    if (static_cast<size_t>(child) == i) Fail(where, "node is its own child (cyclic node graph)");
                    // Also triggers when one node lists the same child twice, as the first mention
                    // has already set the parent.
                    if (doc.nodes[child].parent >= 0)
                        Fail(where, "node " + std::to_string(child) + " has more than one parent or forms a cycle");
                    doc.nodes[child].parent = static_cast<int>(i);
                    node.children.push_back(child);
                }
            }
        }
        // With one parent per node, a cycle is a chain of parents that never ends.
        std::vector<int> state(doc.nodes.size(), 0);  // 0 unknown, 1 on the current walk, 2 reaches a root
        // Walks up the parents from each node. If 0 has child 1, 1 has child 2 and 2 has child 0,
        // each has one parent and passes the checks above; the walk from 0 then visits 0, 2, 1 and
        // meets 0 still in state 1. Nodes in state 2 end a walk early, so the total work grows
        // linearly with the node count.
        for (size_t i = 0; i < doc.nodes.size(); ++i) {
            std::vector<int> walk;
            int n = static_cast<int>(i);
            while (n >= 0 && state[n] == 0) {
                state[n] = 1;
                walk.push_back(n);
                n = doc.nodes[n].parent;
            }
            if (n >= 0 && state[n] == 1) Fail(At("nodes", n), "cyclic node graph");
            for (int w : walk) state[w] = 2;
        }
    }

    void ParseScenes(GltfDocument& doc) {
        const json& arr = Array("scenes");
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string where = At("scenes", i);
            const json& sj = Object(arr[i], where);
            GltfScene scene;
            scene.name = String(sj, "name", where);
            if (const json* ns = Member(sj, "nodes")) {
                if (!ns->is_array()) Fail(where, "\"nodes\" is not an array");
                for (const auto& n : *ns) {
                    if (!n.is_number_integer()) Fail(where, "node index is not an integer");
                    int node = CheckIndex(n.get<int64_t>(), where + ".nodes", doc.nodes.size(), "node");
                    // Relies on ParseNodes having set the parent links of all nodes.
                    if (doc.nodes[node].parent >= 0) Fail(where, "node " + std::to_string(node) + " is not a root node");
                    if (std::find(scene.nodes.begin(), scene.nodes.end(), node) != scene.nodes.end()) {
                        Warn(where, "node " + std::to_string(node) + " is listed twice, kept once");
                        continue;
                    }
                    scene.nodes.push_back(node);
                }
            }
            doc.scenes.push_back(std::move(scene));
        }
        // If the file names no default, the first scene is used. Without any scenes defaultScene
        // stays -1 and the roots are collected from the nodes below.
        if (Member(root_, "scene")) doc.defaultScene = Index(root_, "scene", "scene", doc.scenes.size(), "scene");
        else if (!doc.scenes.empty()) doc.defaultScene = 0;
        if (doc.defaultScene >= 0) {
            // A copy of the scene's list, which is empty when the scene names no nodes.
            doc.defaultSceneRoots = doc.scenes[doc.defaultScene].nodes;
        } else {
            for (size_t i = 0; i < doc.nodes.size(); ++i)
                if (doc.nodes[i].parent < 0) doc.defaultSceneRoots.push_back(static_cast<int>(i));
        }
    }

    void ParseAnimations(GltfDocument& doc) {
        const json& arr = Array("animations");
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string where = At("animations", i);
            const json& aj = Object(arr[i], where);
            GltfAnimation anim;
            anim.name = String(aj, "name", where);
            const json* samplers = Member(aj, "samplers");
            const json* channels = Member(aj, "channels");
            if (!samplers || !samplers->is_array()) Fail(where, "missing required \"samplers\"");
            if (!channels || !channels->is_array()) Fail(where, "missing required \"channels\"");
            // Holds, for each sampler, the path it drives as a number, or -1 while no kept channel
            // uses it. Channels are read before samplers because ParseAnimationSampler needs the
            // path to know which element width to accept.
            std::vector<int> samplerPath(samplers->size(), -1);
            for (size_t c = 0; c < channels->size(); ++c) {
                const std::string w = where + ".channels[" + std::to_string(c) + "]";
                const json& cj = Object((*channels)[c], w);
                GltfAnimation::Channel ch;
                ch.sampler = Index(cj, "sampler", w, samplers->size(), "sampler", true);
                const json* target = Member(cj, "target");
                if (!target || !target->is_object()) Fail(w, "missing required \"target\"");
                const std::string path = String(*target, "path", w + ".target");
                // Animated properties other than node transforms (KHR_animation_pointer).
                if (path == "pointer") {
                    Warn(w, "animation pointers are not supported, channel skipped");
                    continue;
                }
                if (path == "translation") ch.path = GltfAnimation::Path::Translation;
                else if (path == "rotation") ch.path = GltfAnimation::Path::Rotation;
                else if (path == "scale") ch.path = GltfAnimation::Path::Scale;
                else if (path == "weights") ch.path = GltfAnimation::Path::Weights;
                else Fail(w + ".target", "unknown path \"" + path + "\"");
                ch.node = Index(*target, "node", w + ".target", doc.nodes.size(), "node");
                if (ch.node < 0) {
                    Warn(w, "channel without a target node skipped");
                    continue;
                }
                int& sp = samplerPath[ch.sampler];
                // A sampler's output is stored once, with one width and one meaning, so its
                // channels must agree on the path. Several nodes may share a sampler if, say, all
                // of them are rotated by it.
                if (sp >= 0 && sp != static_cast<int>(ch.path))
                    Fail(w, "sampler " + std::to_string(ch.sampler) + " drives different kinds of path");
                sp = static_cast<int>(ch.path);
                anim.channels.push_back(ch);
            }
            for (size_t s = 0; s < samplers->size(); ++s) {
                const std::string w = where + ".samplers[" + std::to_string(s) + "]";
                // Samplers without a channel are stored as well, so that the index in
                // Channel::sampler stays right.
                anim.samplers.push_back(ParseAnimationSampler(Object((*samplers)[s], w), w, samplerPath[s]));
            }
            // Decode does not return an empty stream, so an empty output is one that
            // ParseAnimationSampler cleared. The sampler stays in place and only its channels go.
            std::erase_if(anim.channels, [&](const GltfAnimation::Channel& ch) { return anim.samplers[ch.sampler].output.empty(); });
            doc.animations.push_back(std::move(anim));
        }
    }

    GltfAnimation::Sampler ParseAnimationSampler(const json& sj, const std::string& w, int path) {
        GltfAnimation::Sampler out;
        const std::string interp = String(sj, "interpolation", w, "LINEAR");
        if (interp == "LINEAR") out.interpolation = GltfAnimation::Interpolation::Linear;
        else if (interp == "STEP") out.interpolation = GltfAnimation::Interpolation::Step;
        else if (interp == "CUBICSPLINE") out.interpolation = GltfAnimation::Interpolation::CubicSpline;
        else Fail(w, "unknown interpolation \"" + interp + "\"");
        int comps = 0;
        out.input = Decode<float>(Index(sj, "input", w, accessorCount_, "accessor", true), {1}, "animation input", comps);
        for (size_t k = 0; k < out.input.size(); ++k) {
            // NaN compares as false with everything and would slip through the order test, so
            // finiteness is tested on its own.
            if (!std::isfinite(out.input[k]) || (k > 0 && out.input[k] < out.input[k - 1]))
                Fail(w, "input times are not increasing");
        }
        using P = GltfAnimation::Path;
        std::vector<int> widths = {1, 2, 3, 4};
        // The path fixes the width: three for translation and scale, four for rotation, one for
        // weights. A path of -1 leaves all four widths open.
        if (path == static_cast<int>(P::Translation) || path == static_cast<int>(P::Scale)) widths = {3};
        else if (path == static_cast<int>(P::Rotation)) widths = {4};
        else if (path == static_cast<int>(P::Weights)) widths = {1};
        out.output = Decode<float>(Index(sj, "output", w, accessorCount_, "accessor", true), widths, "animation output", comps);
        const size_t keys = out.input.size();
        const size_t perKey = out.interpolation == GltfAnimation::Interpolation::CubicSpline ? 3 : 1;
        const size_t values = out.output.size() / comps;
        // Fewer values than needed leave a remainder too, so the division below gives at least 1.
        // Four CUBICSPLINE keys need a multiple of 12 values.
        if (values % (keys * perKey) != 0)
            Fail(w, std::to_string(values) + " output values do not match " + std::to_string(keys) + " input times");
        // Morph weights pack one scalar per target into each key.
        out.componentsPerValue = static_cast<int>(comps * (values / (keys * perKey)));
        // A whole multiple is still a mismatch outside of weights: two LINEAR keys with four
        // rotations pass the remainder test but come to 8 floats per value instead of 4.
        if (path != static_cast<int>(P::Weights) && out.componentsPerValue != comps)
            Fail(w, std::to_string(values) + " output values do not match " + std::to_string(keys) + " input times");
        // The animation plays without the channels this sampler drives.
        if (int64_t bad = FirstNonFinite(out.output, comps); bad >= 0) {
            Warn(w, "output holds a value that is not finite (element " + std::to_string(bad) + "), its channels dropped");
            out.output.clear();
        }
        return out;
    }

    std::string source_;
    fs::path baseDir_;
    GltfReader::Limits limits_;
    json root_;
    std::span<const uint8_t> binChunk_;
    bool hasBin_ = false;
    std::vector<std::vector<uint8_t>> buffers_;
    std::vector<BufferView> views_;
    size_t accessorCount_ = 0;
    // The sum charged through Budget. Nothing is taken off when temporary data is freed, so it can
    // exceed what is held at any one moment.
    uint64_t decodedBytes_ = 0;
    std::vector<std::string> warnings_;
    uint64_t unlistedWarnings_ = 0;
};

// The common end of the public reads: it returns true with a filled document and an empty error,
// or false with an empty document and the reason.
bool Run(std::span<const uint8_t> bytes, const fs::path& baseDir, GltfDocument& out, std::string& error,
         const std::string& source, const GltfReader::Limits& limits) {
    out = GltfDocument{};
    error.clear();
    try {
        Parser parser(source, baseDir, limits);
        parser.Parse(bytes, out);
        return true;
    } catch (const ReadError& e) {
        // A ReadError already begins with the source name; the handlers below add it themselves.
        // std::exception has to come last because it is a base of the other two.
        error = e.what();
    } catch (const std::bad_alloc&) {
        error = source + ": out of memory";
    } catch (const std::exception& e) {
        error = source + ": " + e.what();
    }
    // Throws away the sections that were filled before the failure.
    out = GltfDocument{};
    return false;
}

}  // namespace

bool GltfReader::Read(const fs::path& file, GltfDocument& out, std::string& error) {
    return Read(file, out, error, Limits{});
}

bool GltfReader::Read(const fs::path& file, GltfDocument& out, std::string& error, const Limits& limits) {
    std::vector<uint8_t> bytes;
    std::string err;
    // The main file is held to the same size limit as each external file it refers to.
    if (!Parser::ReadWholeFile(file, limits.maxFileBytes, bytes, err)) {
        out = GltfDocument{};
        error = file.string() + ": " + err;
        return false;
    }
    fs::path dir = file.parent_path();
    // A bare file name has an empty parent path, which ConfinedPath would take as "no base
    // directory" and refuse external files.
    if (dir.empty()) dir = ".";
    return Run(bytes, dir, out, error, file.string(), limits);
}

// With an empty baseDir, uris that name files are refused, while data URIs and the GLB chunk still
// work. sourceName serves as a label in messages and is not opened.
bool GltfReader::ReadFromMemory(std::span<const uint8_t> bytes, const fs::path& baseDir, GltfDocument& out,
                                std::string& error, const std::string& sourceName) {
    return Run(bytes, baseDir, out, error, sourceName, Limits{});
}

bool GltfReader::ReadFromMemory(std::span<const uint8_t> bytes, const fs::path& baseDir, GltfDocument& out,
                                std::string& error, const std::string& sourceName, const Limits& limits) {
    return Run(bytes, baseDir, out, error, sourceName, limits);
}

}  // namespace showroom
