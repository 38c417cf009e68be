/*
 * Tests the glTF reader and the conversion to a left-handed frame on models built in memory, on
 * small files in a temporary directory and on one car from the data directory. Builder collects
 * JSON and binary data, CarModel fills it with a working model, and a test usually changes a few
 * places before the model is serialised and read. Results are compared as decoded streams, as
 * warning texts or as parts of an error. Many cases address accessors, nodes and materials by
 * number, so reordering what CarModel adds changes what they test.
 */
#include "ConvertToLeftHanded.h"
#include "GltfReader.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <unistd.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

using namespace showroom;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The componentType codes that go into the accessor JSON. The code passed to Accessor must match
// the element type of the data, because Builder copies raw bytes and checks nothing.
constexpr int FLOAT = 5126;
constexpr int UBYTE = 5121;
constexpr int USHORT = 5123;

// Four RGBA pixels in two rows of two. The last one has alpha 128, so a decoder that drops or
// premultiplies alpha changes the bytes and fails the comparison in the texture test.
const uint8_t PIXELS[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

std::vector<uint8_t> Png2x2() {
    std::vector<uint8_t> out;
    // stb hands over the encoded data through a plain C callback, so the lambda captures nothing
    // and gets the vector through ctx. It appends, which stays right if the data comes in several
    // pieces. The final 8 is the row stride: 2 pixels of 4 bytes.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, 2, 2, 4, PIXELS, 8);
    return out;
}

// Encodes three bytes to four characters and pads the tail with "=". Empty input gives an empty
// string. One leftover byte 255 becomes v = 0xFF0000, whose top two groups of six bits are 63 and
// 48, so the result is "/w==".
std::string Base64(const std::vector<uint8_t>& in) {
    static const char* A = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size and not as i < size - 2, because the unsigned subtraction would wrap
    // for inputs shorter than two bytes.
    for (; i + 2 < in.size(); i += 3) {
        uint32_t v = in[i] << 16 | in[i + 1] << 8 | in[i + 2];
        for (int k = 3; k >= 0; --k) out += A[(v >> (6 * k)) & 63];
    }
    if (i + 1 == in.size()) {
        uint32_t v = in[i] << 16;
        out += A[v >> 18 & 63], out += A[v >> 12 & 63], out += "==";
    } else if (i + 2 == in.size()) {
        uint32_t v = in[i] << 16 | in[i + 1] << 8;
        out += A[v >> 18 & 63], out += A[v >> 12 & 63], out += A[v >> 6 & 63], out += '=';
    }
    return out;
}

// Builds small glTF files in memory: one binary buffer, one bufferView per accessor.
struct Builder {
    // The document under construction, left open so that tests can edit it directly. It has no
    // "buffers" entry until Finished adds one to a copy.
    json j = {{"asset", {{"version", "2.0"}}}};
    std::vector<uint8_t> bin;

    // Appends data to the one buffer, after padding it to a multiple of 4, and returns the index
    // of the new bufferView. The padding keeps float data aligned: the 6 bytes of uv1 in CarModel
    // run from 144 to 150, so the indices after them start at 152. A stride of 0 means tightly
    // packed and is not written.
    int View(const void* data, size_t bytes, int stride = 0) {
        while (bin.size() % 4) bin.push_back(0);
        // The offset has to be taken here, after the padding and before the insert below moves the
        // end of the buffer.
        json v = {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes}};
        if (stride) v["byteStride"] = stride;
        bin.insert(bin.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
        // The first push_back on a missing key turns its null value into an array, so the arrays
        // need no set-up. A model that never calls View has no "bufferViews" key at all.
        j["bufferViews"].push_back(v);
        return static_cast<int>(j["bufferViews"].size()) - 1;
    }
    // Gives the data a bufferView of its own and returns the accessor index, which is what
    // attributes, indices and animation samplers refer to. Here count is the number of elements,
    // not of components: three VEC3 positions take 36 bytes and have count 3.
    int Accessor(const void* data, size_t bytes, size_t count, const char* type, int componentType,
                 bool normalized = false) {
        json a = {{"bufferView", View(data, bytes)}, {"count", count}, {"type", type}, {"componentType", componentType}};
        if (normalized) a["normalized"] = true;
        j["accessors"].push_back(a);
        return static_cast<int>(j["accessors"].size()) - 1;
    }
    // Derives the element count from the length, so v.size() should be a multiple of comps; the
    // division drops a remainder. For example, 12 floats as "VEC4" with comps 4 give 48 bytes and
    // count 3.
    int Floats(const std::vector<float>& v, const char* type, size_t comps) {
        return Accessor(v.data(), v.size() * 4, v.size() / comps, type, FLOAT);
    }

    // Works on a copy, so one Builder can be serialised several times with different URIs or after
    // further changes. With an empty bufferUri the buffer gets no "uri" key, which is how a GLB
    // refers to its own binary chunk.
    json Finished(const std::string& bufferUri = "") const {
        json out = j;
        json buffer = {{"byteLength", bin.size()}};
        if (!bufferUri.empty()) buffer["uri"] = bufferUri;
        out["buffers"] = json::array({buffer});
        return out;
    }
    // Writes the binary container: a 12-byte header, then the JSON chunk and the binary chunk,
    // each behind an 8-byte head. In the result, the version is at byte 4, the total length at 8,
    // the JSON chunk's length at 12 and its type at 16. The malformed GLB cases patch these
    // offsets, so the layout must stay as it is.
    std::vector<uint8_t> Glb() const {
        std::string text = Finished().dump();
        while (text.size() % 4) text += ' ';
        // GLB chunks must end on a 4-byte boundary. The JSON is filled with spaces, which are
        // harmless to a parser, and the binary data with zeros. Padding a copy keeps this method
        // const and leaves byteLength at the unpadded size.
        std::vector<uint8_t> b = bin;
        while (b.size() % 4) b.push_back(0);
        std::vector<uint8_t> out;
        // Appends the lowest byte first, as GLB requires: 2 becomes 2, 0, 0, 0 whatever the byte
        // order of the host.
        auto u32 = [&](uint32_t v) {
            for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
        };
        // The total counts the header, both chunk heads and both padded chunks. It must be
        // computed after the padding, or the reader would refuse the file because the length does
        // not match its size.
        u32(0x46546C67), u32(2), u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + b.size()));
        u32(static_cast<uint32_t>(text.size())), u32(0x4E4F534A);
        out.insert(out.end(), text.begin(), text.end());
        u32(static_cast<uint32_t>(b.size())), u32(0x004E4942);
        out.insert(out.end(), b.begin(), b.end());
        return out;
    }
    // Puts the buffer into the JSON itself as base64, so the result is one text file that needs
    // neither a container nor a base directory.
    std::vector<uint8_t> DataUriGltf() const {
        std::string text = Finished("data:application/octet-stream;base64," + Base64(bin)).dump();
        return {text.begin(), text.end()};
    }
};

// Serialises the JSON alone, without a GLB container. Used for .gltf files and for input whose
// buffer URI is the thing under test.
std::vector<uint8_t> Bytes(const json& j) {
    std::string s = j.dump();
    return {s.begin(), s.end()};
}

// The sample model: a parent "Car" with TRS, an unnamed child with a matrix and a textured
// triangle with two UV sets, two materials switched by variants and one animation.
Builder CarModel(bool imageInBuffer = true) {
    Builder b;
    const std::vector<float> pos = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::vector<float> nrm = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::vector<float> tan = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
    const std::vector<float> uv0 = {0, 0, 1, 0, 0, 1};
    const uint8_t uv1[] = {0, 0, 255, 0, 0, 255};  // normalized bytes: baked-light set
    // Accessor gets only 6 of these 8 bytes, that is the first three indices.
    const uint16_t idx[] = {0, 1, 2, 0};            // last one is padding, not counted
    // The entries of the list are evaluated from left to right, so the accessors are numbered 0
    // POSITION, 1 NORMAL, 2 TANGENT, 3 TEXCOORD_0 and 4 TEXCOORD_1; the indices follow as 5. Tests
    // change accessors[0], [1] and [5] by these numbers.
    json attrs = {{"POSITION", b.Floats(pos, "VEC3", 3)},
                  {"NORMAL", b.Floats(nrm, "VEC3", 3)},
                  {"TANGENT", b.Floats(tan, "VEC4", 4)},
                  {"TEXCOORD_0", b.Floats(uv0, "VEC2", 2)},
                  {"TEXCOORD_1", b.Accessor(uv1, 6, 3, "VEC2", UBYTE, true)}};
    int indices = b.Accessor(idx, 6, 3, "SCALAR", USHORT);
    // The primitive uses material 0 by itself. Variant 1 switches it to material 1, while variants
    // 0 and 2 select material 0, listed here out of variant order so that a reader that sorts the
    // mappings is noticed.
    b.j["meshes"] = {{{"name", "Body"},
                      {"primitives",
                       {{{"attributes", attrs},
                         {"indices", indices},
                         {"material", 0},
                         {"extensions",
                          {{"KHR_materials_variants",
                            {{"mappings", {{{"material", 1}, {"variants", {1}}}, {{"material", 0}, {"variants", {0, 2}}}}}}}}}}}}}};
    std::vector<uint8_t> png = Png2x2();
    // Either the PNG goes into the buffer or the image names a file. The second form has one
    // bufferView less, so later view numbers differ between the two models, but the accessor
    // numbers are the same. The %20 in the URI stands for a space in the file's name on disk.
    if (imageInBuffer) b.j["images"] = {{{"name", "paint"}, {"bufferView", b.View(png.data(), png.size())}, {"mimeType", "image/png"}}};
    else b.j["images"] = {{{"name", "paint"}, {"uri", "tex/paint%20map.png"}}};
    b.j["samplers"] = {{{"magFilter", 9729}, {"minFilter", 9987}, {"wrapS", 33071}, {"wrapT", 33648}}};
    b.j["textures"] = {{{"source", 0}, {"sampler", 0}, {"name", "paintTex"}}};
    // Material 0 sets its fields to values that differ from the defaults, so a field that is not
    // read shows up. Material 1 is an empty object and shows the defaults and the generated name.
    b.j["materials"] = {
        {{"name", "Paint"},
         {"pbrMetallicRoughness",
          {{"baseColorFactor", {0.5, 0.25, 0.125, 1}},
           {"baseColorTexture", {{"index", 0}}},
           {"metallicFactor", 0.75},
           {"roughnessFactor", 0.3},
           {"metallicRoughnessTexture", {{"index", 0}}}}},
         {"normalTexture", {{"index", 0}, {"scale", 0.5}}},
         {"occlusionTexture", {{"index", 0}, {"strength", 0.8}, {"texCoord", 1}}},
         {"emissiveFactor", {1, 0.5, 0}},
         {"emissiveTexture", {{"index", 0}}},
         {"extensions", {{"KHR_materials_emissive_strength", {{"emissiveStrength", 4}}}}},
         {"alphaMode", "MASK"},
         {"alphaCutoff", 0.3},
         {"doubleSided", true}},
        json::object()};
    b.j["extensionsUsed"] = {"KHR_materials_variants", "KHR_materials_emissive_strength"};
    b.j["extensions"] = {{"KHR_materials_variants", {{"variants", {{{"name", "Red"}}, {{"name", "Blue"}}, {{"name", "Green"}}}}}}};
    // Child matrix: translate (1,2,3), rotate 90 degrees about y, scale 2.
    glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(1, 2, 3)) *
                  glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(0, 1, 0)) * glm::scale(glm::mat4(1), glm::vec3(2));
    // Both glm and glTF store matrices column by column, so the column is the outer loop. With the
    // loops swapped, the reader would get the transposed matrix and the translation would land in
    // the bottom row.
    json mj = json::array();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) mj.push_back(m[c][r]);
    // Node 0 is the parent, turned 90 degrees about y, with the quaternion in glTF's order x, y,
    // z, w. Node 1 has no name, takes its transform from the matrix and carries the mesh.
    b.j["nodes"] = {{{"name", "Car"}, {"children", {1}}, {"translation", {1, 2, 3}}, {"rotation", {0, 0.7071068, 0, 0.7071068}}, {"scale", {1, 2, 1}}},
                    {{"matrix", mj}, {"mesh", 0}}};
    b.j["scenes"] = {{{"name", "Main"}, {"nodes", {0}}}};
    b.j["scene"] = 0;
    const std::vector<float> times = {0, 1};
    const std::vector<float> rot = {0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f};
    const std::vector<float> tr = {0, 0, 0, 0, 0, 5};
    // The four samplers share this input with its two keys, at 0 and 1. How many values each
    // output needs follows from it.
    int in = b.Floats(times, "SCALAR", 1);
    int rotOut = b.Floats(rot, "VEC4", 4);
    int trOut = b.Floats(tr, "VEC3", 3);
    // Cubic: in-tangent, value, out-tangent per key.
    const std::vector<float> cubic = {0, 1, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0.7071068f, 0, 0.7071068f, 0, 0, 4, 0};
    // Two keys of three VEC4 each make 24 floats. Key 0 has in-tangent (0,1,0,0), value (0,0,0,1)
    // and out-tangent (0,2,0,0); key 1 has (0,0,3,0), then the 90 degree turn about y, then
    // (0,0,4,0). The tangents are all different, so mixing up their places is noticed.
    int cubicOut = b.Floats(cubic, "VEC4", 4);
    const std::vector<float> weights = {0, 1, 0.5f, 0.25f};  // two morph targets, two keys
    int weightsOut = b.Floats(weights, "SCALAR", 1);
    // Samplers and channels pair up by number: 0 is a linear rotation of node 1, 1 a stepped
    // translation of node 0, 2 a cubic rotation of node 0 and 3 the morph weights of node 1.
    // Sampler 0, 1 and 3 are changed or checked by number in later tests.
    b.j["animations"] = {{{"name", "DoorOpen"},
                          {"samplers", {{{"input", in}, {"output", rotOut}},
                                        {{"input", in}, {"output", trOut}, {"interpolation", "STEP"}},
                                        {{"input", in}, {"output", cubicOut}, {"interpolation", "CUBICSPLINE"}},
                                        {{"input", in}, {"output", weightsOut}}}},
                          {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}},
                                        {{"sampler", 1}, {"target", {{"node", 0}, {"path", "translation"}}}},
                                        {{"sampler", 2}, {"target", {{"node", 0}, {"path", "rotation"}}}},
                                        {{"sampler", 3}, {"target", {{"node", 1}, {"path", "weights"}}}}}}}};
    return b;
}

// A directory that lives as long as the object and is deleted with all its contents by the
// destructor. The object must therefore outlive the reads from it.
struct TempDir {
    fs::path path;
    TempDir() {
        static int counter = 0;
        // The process id separates test processes running at the same time, and the counter
        // separates several directories within one process.
        path = fs::temp_directory_path() / ("showroom_gltf_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        // Clears what an earlier process with the same id may have left behind, for example after
        // a crash.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    // Creates the directories inside name first, so "tex/paint map.png" works. The stream is a
    // temporary and is closed at the end of its statement, so the file is complete when the path
    // is returned.
    fs::path Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        fs::path p = path / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return p;
    }
};

// Reads bytes that should load and reports the reader's error if they do not. It returns the
// document even then, because EXPECT does not stop a test; callers use ASSERT on sizes before they
// index. The base directory is empty, and "car.glb" is the name that starts the warnings.
GltfDocument MustRead(const std::vector<uint8_t>& bytes) {
    GltfDocument doc;
    std::string error;
    EXPECT_TRUE(GltfReader::ReadFromMemory(bytes, {}, doc, error, "car.glb")) << error;
    return doc;
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Builds the local matrix in glTF's order: scale first, then rotation, then translation. This is
// what makes the nodes comparable before and after the conversion, however the TRS is stored.
glm::mat4 Compose(const GltfNode& n) {
    return glm::translate(glm::mat4(1), n.translation) * glm::mat4_cast(n.rotation) * glm::scale(glm::mat4(1), n.scale);
}

}  // namespace

TEST(GltfReader, GlbGltfWithExternalFilesAndDataUrisReadTheSame) {
    TempDir dir;
    // The GLB model keeps its image in the buffer and the file model names a PNG on disk, so the
    // three reads below cover three ways to reach the buffer and two ways to reach the image.
    Builder glbModel = CarModel(true);
    Builder fileModel = CarModel(false);
    dir.Write("car.bin", fileModel.bin);
    dir.Write("tex/paint map.png", Png2x2());
    fs::path gltfPath = dir.Write("car.gltf", Bytes(fileModel.Finished("car.bin")));
    fs::path glbPath = dir.Write("car.glb", glbModel.Glb());

    GltfDocument fromGlb, fromGltf, fromDataUri;
    std::string error;
    ASSERT_TRUE(GltfReader::Read(glbPath, fromGlb, error)) << error;
    ASSERT_TRUE(GltfReader::Read(gltfPath, fromGltf, error)) << error;
    ASSERT_TRUE(GltfReader::ReadFromMemory(glbModel.DataUriGltf(), {}, fromDataUri, error)) << error;

    // The GLB result is the reference for the other two. The sizes are asserted before the
    // elements are used, since a missing mesh or image would otherwise be read out of range.
    for (const GltfDocument* d : {&fromGltf, &fromDataUri}) {
        ASSERT_EQ(d->meshes.size(), 1u);
        const GltfPrimitive& a = fromGlb.meshes[0].primitives[0];
        const GltfPrimitive& b = d->meshes[0].primitives[0];
        EXPECT_EQ(a.positions, b.positions);
        EXPECT_EQ(a.normals, b.normals);
        EXPECT_EQ(a.uv1, b.uv1);
        EXPECT_EQ(a.indices, b.indices);
        ASSERT_EQ(d->images.size(), 1u);
        EXPECT_EQ(d->images[0].rgba, fromGlb.images[0].rgba);
        EXPECT_EQ(d->nodes.size(), fromGlb.nodes.size());
        EXPECT_EQ(d->animations[0].samplers[0].output, fromGlb.animations[0].samplers[0].output);
    }
    // The document keeps the URI as the file spells it, although the reader had to decode it to
    // find "paint map.png". An image from a bufferView has an empty URI and keeps its mimeType.
    EXPECT_EQ(fromGltf.images[0].uri, "tex/paint%20map.png");
    EXPECT_EQ(fromGlb.images[0].uri, "");
    EXPECT_EQ(fromGlb.images[0].mimeType, "image/png");
}

TEST(GltfReader, NamesHierarchyAndTransforms) {
    GltfDocument doc = MustRead(CarModel().Glb());
    ASSERT_EQ(doc.nodes.size(), 2u);
    EXPECT_EQ(doc.nodes[0].name, "Car");
    // A node without a name gets one from its index in the file. Node 0 has a name and keeps it.
    EXPECT_EQ(doc.nodes[1].name, "Node 1");
    EXPECT_EQ(doc.nodes[0].children, std::vector<int>{1});
    EXPECT_EQ(doc.nodes[1].parent, 0);
    // A parent of -1 marks a root.
    EXPECT_EQ(doc.nodes[0].parent, -1);
    EXPECT_EQ(doc.nodes[1].mesh, 0);
    EXPECT_EQ(doc.meshes[0].name, "Body");
    ASSERT_EQ(doc.scenes.size(), 1u);
    EXPECT_EQ(doc.scenes[0].name, "Main");
    EXPECT_EQ(doc.defaultScene, 0);
    EXPECT_EQ(doc.defaultSceneRoots, std::vector<int>{0});

    ExpectNear(doc.nodes[0].translation, {1, 2, 3});
    ExpectNear(doc.nodes[0].scale, {1, 2, 1});
    EXPECT_NEAR(doc.nodes[0].rotation.y, 0.7071068f, 1e-6f);
    EXPECT_NEAR(doc.nodes[0].rotation.w, 0.7071068f, 1e-6f);

    // The matrix node comes back as TRS that recomposes to the same matrix.
    const GltfNode& child = doc.nodes[1];
    ExpectNear(child.translation, {1, 2, 3});
    ExpectNear(child.scale, {2, 2, 2});
    // A quaternion and its negative describe the same rotation, and taking a matrix apart may give
    // either. The signs are therefore left out here, while the rotation written as TRS above must
    // come back with its sign.
    EXPECT_NEAR(std::abs(child.rotation.y), 0.7071068f, 1e-5f);
    EXPECT_NEAR(std::abs(child.rotation.w), 0.7071068f, 1e-5f);
}

TEST(GltfReader, MeshStreamsBoundsAndGeneratedIndices) {
    Builder b = CarModel();
    GltfDocument doc = MustRead(b.Glb());
    const GltfPrimitive& p = doc.meshes[0].primitives[0];
    ASSERT_EQ(p.positions.size(), 3u);
    EXPECT_EQ(p.indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(p.uv0[1], glm::vec2(1, 0));
    EXPECT_EQ(p.uv1[2], glm::vec2(0, 1));  // normalized bytes: 255 -> 1
    EXPECT_EQ(p.tangents[0], glm::vec4(1, 0, 0, 1));
    // The model has no COLOR_0, and an attribute that is absent leaves an empty stream rather than
    // one filled with a default.
    EXPECT_TRUE(p.colors.empty());
    // The bounds come out as the smallest and largest coordinate of (0,0,0), (1,0,0) and (0,1,0),
    // without the accessor giving any min or max.
    EXPECT_EQ(p.boundsMin, glm::vec3(0, 0, 0));
    EXPECT_EQ(p.boundsMax, glm::vec3(1, 1, 0));

    // Without an index accessor the reader numbers the vertices itself. Three positions give 0, 1,
    // 2, so code that uses the document can rely on indices in both cases.
    b.j["meshes"][0]["primitives"][0].erase("indices");
    doc = MustRead(b.Glb());
    EXPECT_EQ(doc.meshes[0].primitives[0].indices, (std::vector<uint32_t>{0, 1, 2}));
}

TEST(GltfReader, InterleavedNormalizedAndSparseAccessors) {
    Builder b;
    // Interleaved position (3 floats) + colour (4 normalized ubytes): stride 16.
    struct Vertex {
        float p[3];
        uint8_t c[4];
    } verts[3] = {{{0, 0, 0}, {255, 0, 0, 255}}, {{2, 0, 0}, {0, 255, 0, 51}}, {{0, 3, -1}, {0, 0, 255, 0}}};
    // Each vertex is 12 bytes of position and 4 of colour without a gap, so sizeof(verts) is 48
    // and the stride is 16. Both accessors use this one view, and the colour starts at byte 12 of
    // each vertex.
    int view = b.View(verts, sizeof(verts), 16);
    b.j["accessors"] = {{{"bufferView", view}, {"count", 3}, {"type", "VEC3"}, {"componentType", FLOAT}},
                        {{"bufferView", view}, {"byteOffset", 12}, {"count", 3}, {"type", "VEC4"}, {"componentType", UBYTE}, {"normalized", true}}};
    // Sparse normals over an all-zero base: vertex 2 gets (0,0,1).
    const uint8_t sparseIdx[] = {2, 0, 0, 0};
    const float sparseVal[] = {0, 0, 1};
    // Only the first byte is used: one index, 2, stored as a ubyte. It ends up at byte 48, and the
    // padding in View moves the values after it to byte 52.
    int iv = b.View(sparseIdx, 1);
    int vv = b.View(sparseVal, 12);
    // This accessor has no bufferView, so its base is all zeros and only the listed element is
    // replaced. That is why normals[0] stays (0,0,0) while normals[2] becomes (0,0,1).
    b.j["accessors"].push_back({{"count", 3}, {"type", "VEC3"}, {"componentType", FLOAT},
                                {"sparse", {{"count", 1}, {"indices", {{"bufferView", iv}, {"componentType", UBYTE}}}, {"values", {{"bufferView", vv}}}}}});
    b.j["meshes"] = {{{"primitives", {{{"attributes", {{"POSITION", 0}, {"COLOR_0", 1}, {"NORMAL", 2}}}}}}}};
    GltfDocument doc = MustRead(b.Glb());
    const GltfPrimitive& p = doc.meshes[0].primitives[0];
    EXPECT_EQ(p.positions[2], glm::vec3(0, 3, -1));
    // Normalized bytes are divided by 255, so the alpha of 51 becomes 0.2.
    EXPECT_EQ(p.colors[1], glm::vec4(0, 1, 0, 0.2f));
    EXPECT_EQ(p.normals[0], glm::vec3(0));
    EXPECT_EQ(p.normals[2], glm::vec3(0, 0, 1));
    // Taken axis by axis from (0,0,0), (2,0,0) and (0,3,-1), so neither corner has to be a vertex
    // of the mesh.
    EXPECT_EQ(p.boundsMin, glm::vec3(0, 0, -1));
    EXPECT_EQ(p.boundsMax, glm::vec3(2, 3, 0));
    // A mesh without a name stays nameless, unlike nodes and materials, which get one from their
    // index.
    EXPECT_EQ(doc.meshes[0].name, "");
}

TEST(GltfReader, MaterialFields) {
    GltfDocument doc = MustRead(CarModel().Glb());
    ASSERT_EQ(doc.materials.size(), 2u);
    const GltfMaterial& m = doc.materials[0];
    EXPECT_EQ(m.name, "Paint");
    EXPECT_EQ(m.baseColorFactor, glm::vec4(0.5f, 0.25f, 0.125f, 1));
    EXPECT_EQ(m.baseColorTexture.texture, 0);
    EXPECT_FLOAT_EQ(m.metallicFactor, 0.75f);
    EXPECT_FLOAT_EQ(m.roughnessFactor, 0.3f);
    EXPECT_EQ(m.metallicRoughnessTexture.texture, 0);
    EXPECT_FLOAT_EQ(m.normalScale, 0.5f);
    // The occlusion texture uses the second UV set. The emissive texture and the others leave
    // texCoord out.
    EXPECT_EQ(m.occlusionTexture.texCoord, 1);
    EXPECT_FLOAT_EQ(m.occlusionStrength, 0.8f);
    EXPECT_EQ(m.emissiveFactor, glm::vec3(1, 0.5f, 0));
    EXPECT_EQ(m.emissiveTexture.texture, 0);
    // The strength comes from an extension and is kept apart from emissiveFactor, which stays (1,
    // 0.5, 0) and is not multiplied by 4.
    EXPECT_FLOAT_EQ(m.emissiveStrength, 4);
    EXPECT_EQ(m.alphaMode, GltfMaterial::AlphaMode::Mask);
    EXPECT_FLOAT_EQ(m.alphaCutoff, 0.3f);
    EXPECT_TRUE(m.doubleSided);

    const GltfMaterial& d = doc.materials[1];  // all defaults
    EXPECT_EQ(d.name, "Material 1");
    EXPECT_EQ(d.baseColorFactor, glm::vec4(1));
    // An index of -1 means that the material has no such texture.
    EXPECT_EQ(d.baseColorTexture.texture, -1);
    EXPECT_FLOAT_EQ(d.metallicFactor, 1);
    EXPECT_EQ(d.alphaMode, GltfMaterial::AlphaMode::Opaque);
    EXPECT_FALSE(d.doubleSided);
    EXPECT_FLOAT_EQ(d.emissiveStrength, 1);
}

TEST(GltfReader, TexturesDecodeToRgba8WithSamplers) {
    GltfDocument doc = MustRead(CarModel().Glb());
    ASSERT_EQ(doc.images.size(), 1u);
    EXPECT_EQ(doc.images[0].name, "paint");
    EXPECT_EQ(doc.images[0].width, 2);
    EXPECT_EQ(doc.images[0].height, 2);
    // PNG is lossless, so the decoded bytes must equal the source pixels exactly, including the
    // row order and the alpha of 128.
    EXPECT_EQ(doc.images[0].rgba, std::vector<uint8_t>(PIXELS, PIXELS + 16));
    ASSERT_EQ(doc.textures.size(), 1u);
    EXPECT_EQ(doc.textures[0].name, "paintTex");
    EXPECT_EQ(doc.textures[0].image, 0);
    EXPECT_EQ(doc.textures[0].sampler, 0);
    EXPECT_EQ(doc.samplers[0].magFilter, 9729);
    EXPECT_EQ(doc.samplers[0].minFilter, 9987);
    EXPECT_EQ(doc.samplers[0].wrapS, GltfSampler::CLAMP_TO_EDGE);
    EXPECT_EQ(doc.samplers[0].wrapT, GltfSampler::MIRRORED_REPEAT);
}

TEST(GltfReader, MaterialVariants) {
    GltfDocument doc = MustRead(CarModel().Glb());
    EXPECT_EQ(doc.variants, (std::vector<std::string>{"Red", "Blue", "Green"}));
    // The mappings keep the order of the file: material 1 for variant 1 first, then material 0 for
    // variants 0 and 2. The numbers refer to the list of names checked above.
    const auto& maps = doc.meshes[0].primitives[0].variantMappings;
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].material, 1);
    EXPECT_EQ(maps[0].variants, std::vector<int>{1});
    EXPECT_EQ(maps[1].material, 0);
    EXPECT_EQ(maps[1].variants, (std::vector<int>{0, 2}));
}

TEST(GltfReader, Animations) {
    GltfDocument doc = MustRead(CarModel().Glb());
    ASSERT_EQ(doc.animations.size(), 1u);
    const GltfAnimation& a = doc.animations[0];
    EXPECT_EQ(a.name, "DoorOpen");
    ASSERT_EQ(a.channels.size(), 4u);
    // The channels keep their order from the file, so channel 3 is the weights channel of
    // CarModel.
    EXPECT_EQ(a.channels[3].path, GltfAnimation::Path::Weights);
    EXPECT_EQ(a.samplers[2].interpolation, GltfAnimation::Interpolation::CubicSpline);
    // Counts the components of one value, without the tangents. The cubic output therefore holds 2
    // keys x 3 x 4 = 24 floats.
    EXPECT_EQ(a.samplers[2].componentsPerValue, 4);
    EXPECT_EQ(a.samplers[2].output.size(), 24u);
    // The accessor is a plain SCALAR, so the number of weights has to be derived: 4 values over 2
    // keys give 2 per key.
    EXPECT_EQ(a.samplers[3].componentsPerValue, 2);
    EXPECT_EQ(a.channels[0].node, 1);
    EXPECT_EQ(a.channels[0].path, GltfAnimation::Path::Rotation);
    EXPECT_EQ(a.channels[1].path, GltfAnimation::Path::Translation);
    EXPECT_EQ(a.samplers[0].input, (std::vector<float>{0, 1}));
    EXPECT_EQ(a.samplers[0].componentsPerValue, 4);
    EXPECT_EQ(a.samplers[0].interpolation, GltfAnimation::Interpolation::Linear);
    EXPECT_EQ(a.samplers[1].interpolation, GltfAnimation::Interpolation::Step);
    EXPECT_EQ(a.samplers[1].output, (std::vector<float>{0, 0, 0, 0, 0, 5}));
}

TEST(GltfReader, SkippedContentIsReportedAsWarnings) {
    Builder b = CarModel();
    // A copy of the working primitive, so the mode is the only thing that can cause it to be
    // skipped.
    json prim = b.j["meshes"][0]["primitives"][0];
    prim["mode"] = 1;  // lines
    b.j["meshes"][0]["primitives"].push_back(prim);
    b.j["materials"][0]["emissiveTexture"]["texCoord"] = 2;
    b.j["textures"].push_back({{"extensions", {{"EXT_texture_webp", {{"source", 0}}}}}});
    GltfDocument doc = MustRead(b.Glb());
    EXPECT_EQ(doc.meshes[0].primitives.size(), 1u);
    // The texture keeps its place with image -1, so the indices of other textures do not move.
    EXPECT_EQ(doc.textures[1].image, -1);
    // The warnings are checked by position. The reader reports textures before materials and
    // materials before meshes, whatever order the test made its changes in.
    ASSERT_EQ(doc.warnings.size(), 3u);
    EXPECT_EQ(doc.warnings[0], "car.glb: textures[1]: no source image the reader understands");
    EXPECT_EQ(doc.warnings[1], "car.glb: materials[0].emissiveTexture: texCoord 2 refers to a UV set the reader does not keep");
    EXPECT_EQ(doc.warnings[2], "car.glb: meshes[0].primitives[1]: mode 1 is not a triangle list, primitive skipped");
}

// Values glTF forbids but a viewer survives: the part that holds them is dropped or corrected
// with a warning naming the file and the place, and the rest of the model is kept.
TEST(GltfReader, NonFiniteValuesDropOnlyWhatHoldsThem) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(Builder&)> change;
        std::function<void(const GltfDocument&)> check;
        const char* warning;
    };
    // Returns a change that appends a new accessor and points the attribute to it. The old
    // accessor stays in the file unused. The values are captured by copy, because the change runs
    // later, when the argument is gone. Not-finite numbers have to go through the binary buffer,
    // since JSON cannot express them.
    auto attribute = [](const char* name, std::vector<float> values, const char* type, size_t comps) {
        return [=](Builder& b) { b.j["meshes"][0]["primitives"][0]["attributes"][name] = b.Floats(values, type, comps); };
    };
    // The element number in a warning counts whole values, not floats. In the animation case the
    // NaN is float 4 of a VEC3 output, so it belongs to element 4 / 3 = 1. Bad positions cost the
    // whole primitive, a bad normal or UV only that stream, and a bad output only the channels
    // that use it.
    const Case cases[] = {
        {"NaN position", attribute("POSITION", {0, 0, 0, nan, 0, 0, 0, 1, 0}, "VEC3", 3),
         [](const GltfDocument& d) { EXPECT_TRUE(d.meshes[0].primitives.empty()); },
         "car.glb: meshes[0].primitives[0]: attribute POSITION holds a value that is not finite (element 1), primitive skipped"},
        {"infinite position from a sparse accessor",
         [](Builder& b) {
             // Replaces vertex 2 through a sparse override. The base positions are finite, so this
             // shows that the check runs on the values after the override is applied.
             const uint8_t i[] = {2};
             const float v[] = {0, -inf, 0};
             int iv = b.View(i, 1), vv = b.View(v, 12);
             b.j["accessors"][0]["sparse"] = {{"count", 1}, {"indices", {{"bufferView", iv}, {"componentType", UBYTE}}}, {"values", {{"bufferView", vv}}}};
         },
         [](const GltfDocument& d) { EXPECT_TRUE(d.meshes[0].primitives.empty()); },
         "car.glb: meshes[0].primitives[0]: attribute POSITION holds a value that is not finite (element 2), primitive skipped"},
        {"infinite normal", attribute("NORMAL", {0, 0, 1, 0, inf, 1, 0, 0, 1}, "VEC3", 3),
         [](const GltfDocument& d) {
             // at() throws when the primitive is gone, which fails the case instead of reading
             // past the end.
             const GltfPrimitive& p = d.meshes[0].primitives.at(0);
             EXPECT_TRUE(p.normals.empty());
             EXPECT_EQ(p.positions.size(), 3u);
             EXPECT_EQ(p.uv1.size(), 3u);
         },
         "car.glb: meshes[0].primitives[0]: attribute NORMAL holds a value that is not finite (element 1), attribute dropped"},
        {"NaN light-map uv", attribute("TEXCOORD_1", {0, 0, 1, 0, 0, nan}, "VEC2", 2),
         [](const GltfDocument& d) { EXPECT_TRUE(d.meshes[0].primitives.at(0).uv1.empty()); },
         "car.glb: meshes[0].primitives[0]: attribute TEXCOORD_1 holds a value that is not finite (element 2), attribute dropped"},
        {"NaN animation key",
         [](Builder& b) { b.j["animations"][0]["samplers"][1]["output"] = b.Floats({0, 0, 0, 0, nan, 5}, "VEC3", 3); },
         [](const GltfDocument& d) {
             const GltfAnimation& a = d.animations.at(0);
             // Only channel 1 uses sampler 1, so three of the four channels remain and none of
             // them refers to the sampler with the bad output.
             ASSERT_EQ(a.channels.size(), 3u);
             for (const auto& ch : a.channels) EXPECT_NE(ch.sampler, 1);
         },
         "car.glb: animations[0].samplers[1]: output holds a value that is not finite (element 1), its channels dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh model, so the changes do not add up.
        Builder b = CarModel();
        c.change(b);
        GltfDocument doc = MustRead(b.Glb());
        ASSERT_EQ(doc.meshes.size(), 1u);
        c.check(doc);
        // Looks for the complete text anywhere in the list, so further warnings do not fail the
        // case.
        EXPECT_NE(std::find(doc.warnings.begin(), doc.warnings.end(), c.warning), doc.warnings.end())
            << ::testing::PrintToString(doc.warnings);
        EXPECT_EQ(doc.nodes.size(), 2u);  // the rest of the model stays
    }
}

TEST(GltfReader, OutOfRangeRotationsAndFactorsAreCorrectedWithAWarning) {
    Builder b = CarModel();
    // A quaternion of length 0 cannot be normalised and becomes the identity. Node 2, added below,
    // has length 2 and is divided by it: (0,2,0,0) in the file's x, y, z, w order becomes y = 1.
    // The glm constructor in the checks takes w first.
    b.j["nodes"][0]["rotation"] = {0, 0, 0, 0};
    b.j["nodes"].push_back({{"rotation", {0, 2, 0, 0}}});
    b.j["materials"][0]["pbrMetallicRoughness"]["metallicFactor"] = 1.5;
    // Each component is clamped by itself: 2 becomes 1, 0.5 stays and -1 becomes 0. That gives two
    // warnings for this one field.
    b.j["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"] = {2, 0.5, -1, 1};
    b.j["materials"][0]["occlusionTexture"]["strength"] = 3;
    b.j["materials"][1]["emissiveFactor"] = {0, 4, 0};
    b.j["materials"][1]["alphaCutoff"] = -0.5;
    b.j["extensionsUsed"].push_back("KHR_texture_transform");
    GltfDocument doc = MustRead(b.Glb());
    EXPECT_EQ(doc.nodes[0].rotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(doc.nodes[2].rotation, glm::quat(0, 0, 1, 0));
    EXPECT_FLOAT_EQ(doc.materials[0].metallicFactor, 1.0f);
    EXPECT_EQ(doc.materials[0].baseColorFactor, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(doc.materials[0].occlusionStrength, 1.0f);
    EXPECT_EQ(doc.materials[1].emissiveFactor, glm::vec3(0, 1, 0));
    // The cutoff is only checked against its lower bound here, and its message says "below 0"
    // instead of naming a range.
    EXPECT_FLOAT_EQ(doc.materials[1].alphaCutoff, 0.0f);
    // The whole list is compared, so its order and the absence of further warnings count as well.
    // It follows the reader: extensions, then materials field by field, then nodes.
    const std::vector<std::string> expected = {
        "car.glb: extensionsUsed: extension KHR_texture_transform is not supported, what it adds is ignored",
        "car.glb: materials[0].pbrMetallicRoughness: \"baseColorFactor\" holds 2, outside 0..1, clamped",
        "car.glb: materials[0].pbrMetallicRoughness: \"baseColorFactor\" holds -1, outside 0..1, clamped",
        "car.glb: materials[0].pbrMetallicRoughness: \"metallicFactor\" holds 1.5, outside 0..1, clamped",
        "car.glb: materials[0].occlusionTexture: \"strength\" holds 3, outside 0..1, clamped",
        "car.glb: materials[1]: \"emissiveFactor\" holds 4, outside 0..1, clamped",
        "car.glb: materials[1]: \"alphaCutoff\" holds -0.5, below 0, clamped",
        "car.glb: nodes[0]: rotation has length 0, no rotation used",
        "car.glb: nodes[2]: rotation is not a unit quaternion (length 2), normalised",
    };
    EXPECT_EQ(doc.warnings, expected);
    // Quaternions a hair off unit length, as exporters write them, pass without a word.
    b = CarModel();
    // The length is the root of 2 x 0.7071 squared, about 0.99999. The tolerance must accept this,
    // or ordinary exports would fill the list with warnings.
    b.j["nodes"][0]["rotation"] = {0, 0.7071, 0, 0.7071};
    EXPECT_TRUE(MustRead(b.Glb()).warnings.empty());
}

TEST(GltfReader, ContentTheReaderDoesNotKeepIsNamed) {
    Builder b = CarModel();
    b.j["samplers"][0]["magFilter"] = 9984;  // a minification filter
    b.j["samplers"][0]["wrapS"] = 12345;
    b.j["meshes"][0]["primitives"][0]["targets"] = {{{"POSITION", 0}}};
    // The model has no skins at all, so the index points at nothing. The node still loads with its
    // mesh and gives only a warning.
    b.j["nodes"][1]["skin"] = 0;
    b.j["scenes"][0]["nodes"] = {0, 0};
    GltfDocument doc = MustRead(b.Glb());
    // A value of 0 means that the file makes no usable choice of filter.
    EXPECT_EQ(doc.samplers[0].magFilter, 0);
    EXPECT_EQ(doc.samplers[0].wrapS, GltfSampler::REPEAT);
    // Only the bad wrap mode is replaced; its neighbour in the same sampler keeps the value from
    // the file.
    EXPECT_EQ(doc.samplers[0].wrapT, GltfSampler::MIRRORED_REPEAT);
    EXPECT_EQ(doc.scenes[0].nodes, std::vector<int>{0});
    EXPECT_EQ(doc.meshes[0].primitives.size(), 1u);
    const std::vector<std::string> expected = {
        "car.glb: samplers[0]: magFilter 9984 is not a magnification filter, left to the renderer",
        "car.glb: samplers[0]: wrapS 12345 is not a wrap mode, REPEAT used",
        "car.glb: meshes[0].primitives[0]: morph targets are not supported, the base shape is drawn",
        "car.glb: nodes[1]: skins are not supported, the mesh is drawn in its bind pose",
        "car.glb: scenes[0]: node 0 is listed twice, kept once",
    };
    EXPECT_EQ(doc.warnings, expected);
}

TEST(GltfReader, WarningsPastTheLimitAreCountedInOneLine) {
    Builder b = CarModel();
    json lines = b.j["meshes"][0]["primitives"][0];
    lines["mode"] = 1;
    // Five copies of the line primitive give five warnings, for primitives 1 to 5.
    for (int i = 0; i < 5; ++i) b.j["meshes"][0]["primitives"].push_back(lines);
    GltfReader::Limits limits;
    // With a limit of 2, the first two warnings are kept and one more line counts the remaining 3.
    // The list can thus hold one entry more than maxWarnings.
    limits.maxWarnings = 2;
    GltfDocument doc;
    std::string error;
    ASSERT_TRUE(GltfReader::ReadFromMemory(b.Glb(), {}, doc, error, "car.glb", limits)) << error;
    const std::vector<std::string> expected = {
        "car.glb: meshes[0].primitives[1]: mode 1 is not a triangle list, primitive skipped",
        "car.glb: meshes[0].primitives[2]: mode 1 is not a triangle list, primitive skipped",
        "car.glb: 3 more warnings not listed",
    };
    EXPECT_EQ(doc.warnings, expected);
}

TEST(GltfReader, VariantsMappedTwiceKeepTheirFirstMappingAndNamesStayTellable) {
    Builder b = CarModel();
    // Variant 0 is mapped to material 1 first, then again (with 2) to material 0.
    b.j["meshes"][0]["primitives"][0]["extensions"]["KHR_materials_variants"]["mappings"][0]["variants"] = {1, 0};
    b.j["extensions"]["KHR_materials_variants"]["variants"][2]["name"] = "Red";
    GltfDocument doc = MustRead(b.Glb());
    const auto& maps = doc.meshes[0].primitives[0].variantMappings;
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].variants, (std::vector<int>{1, 0}));
    // Variant 0 was taken by the first mapping, so the second one shrinks from {0, 2} to {2}. Each
    // variant then leads to one material, whichever way the mappings are searched.
    EXPECT_EQ(maps[1].variants, std::vector<int>{2});
    const std::vector<std::string> expected = {
        "car.glb: extensions.KHR_materials_variants.variants[2]: name \"Red\" is also the name of variant 0, asking by name finds that one",
        "car.glb: meshes[0].primitives[0].extensions.KHR_materials_variants.mappings[1]: variant 0 is mapped already, the first mapping is kept",
    };
    EXPECT_EQ(doc.warnings, expected);
}

TEST(GltfReader, DocumentKeepsTheNameItWasReadUnder) {
    // The name comes from the argument that MustRead passes along, since bytes in memory have no
    // path of their own.
    EXPECT_EQ(MustRead(CarModel().Glb()).source, "car.glb");
}

// ---- frame conversion ----

struct MirrorCase {
    GltfMirrorAxis axis;
    // The mirror as a matrix: the identity with -1 on the mirrored axis. It is its own inverse, so
    // S M S is the transform M expressed in the mirrored frame.
    glm::mat3 s;
};

class GltfConversion : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(GltfConversion, EveryQuantityIsConjugatedByTheMirror) {
    const glm::mat3 S = GetParam().s;
    // The original stays untouched next to the converted copy, so the expected values can be
    // calculated from it with S alone.
    GltfDocument before = MustRead(CarModel().Glb());
    GltfDocument after = before;
    ConvertToLeftHanded(after, GetParam().axis);
    EXPECT_TRUE(after.leftHanded);

    // Nodes: local matrices become S M S.
    for (size_t i = 0; i < before.nodes.size(); ++i) {
        // Widening S to 4x4 puts a 1 in the corner, so the translation is mirrored too: (1,2,3)
        // becomes (-1,2,3) for an x mirror. Comparing matrices avoids depending on the sign of a
        // quaternion.
        glm::mat4 expect = glm::mat4(S) * Compose(before.nodes[i]) * glm::mat4(S);
        glm::mat4 got = Compose(after.nodes[i]);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], expect[c][r], 1e-5f) << "node " << i;
    }
    // A node rotated +90 degrees about y turns glTF's +z into +x; mirrored, it turns S*z into S*x.
    glm::vec3 turned = after.nodes[0].rotation * (S * glm::vec3(0, 0, 1));
    ExpectNear(turned, S * glm::vec3(1, 0, 0));

    // The triangle's winding normal matches its mirrored vertex normal and faces the mirrored camera.
    // In the left-handed frame a counter-clockwise front has the normal cross(c - a, b - a).
    const GltfPrimitive& p = after.meshes[0].primitives[0];
    // Goes through the indices, so a change of winding and a change of positions are tested
    // together. For an x mirror, a = (0,0,0), b = (-1,0,0) and c = (0,1,0); cross(c - a, b - a) is
    // (0,0,1), the mirrored normal.
    const glm::vec3 a = p.positions[p.indices[0]], b = p.positions[p.indices[1]], c = p.positions[p.indices[2]];
    const glm::vec3 winding = glm::normalize(glm::cross(c - a, b - a));
    ExpectNear(winding, p.normals[0]);
    ExpectNear(p.normals[0], S * glm::vec3(0, 0, 1));
    // A point in front of the triangle in glTF's frame, carried over by the same mirror.
    const glm::vec3 camera = S * glm::vec3(0.2f, 0.2f, 5.0f);
    EXPECT_GT(glm::dot(winding, camera - a), 0.0f);

    // Bitangent (cross(n, t) * w) stays the mirror of the original one.
    const GltfPrimitive& q = before.meshes[0].primitives[0];
    // A mirror changes the sign of a cross product, so w has to flip. For an x mirror, n = (0,0,1)
    // and t = (-1,0,0) give (0,-1,0), and only w = -1 brings back the bitangent (0,1,0).
    glm::vec3 bitangentBefore = glm::cross(q.normals[0], glm::vec3(q.tangents[0])) * q.tangents[0].w;
    glm::vec3 bitangentAfter = glm::cross(p.normals[0], glm::vec3(p.tangents[0])) * p.tangents[0].w;
    ExpectNear(bitangentAfter, S * bitangentBefore);
    // Mirroring swaps the ends of the range on that axis: x from 0 to 1 becomes -1 to 0. Without
    // sorting them again, boundsMin would be larger than boundsMax.
    ExpectNear(p.boundsMin, glm::min(S * q.boundsMin, S * q.boundsMax));
    ExpectNear(p.boundsMax, glm::max(S * q.boundsMin, S * q.boundsMax));

    // Animation outputs convert like the node properties they drive.
    const auto& rot = after.animations[0].samplers[0].output;
    GltfNode keyed;
    // Floats 4 to 7 are the second key in x, y, z, w order, while the glm constructor wants w
    // first.
    keyed.rotation = glm::quat(rot[7], rot[4], rot[5], rot[6]);
    ExpectNear(keyed.rotation * (S * glm::vec3(0, 0, 1)), S * glm::vec3(1, 0, 0));
    const auto& tr = after.animations[0].samplers[1].output;
    ExpectNear(glm::vec3(tr[3], tr[4], tr[5]), S * glm::vec3(0, 0, 5));
    // Cubic tangents convert with their values; weights stay.
    const auto& cubicBefore = before.animations[0].samplers[2].output;
    const auto& cubicAfter = after.animations[0].samplers[2].output;
    // The signs for the x, y and z parts of a quaternion. An x mirror gives -(-1,1,1) = (1,-1,-1):
    // the part on the mirrored axis stays, the other two are negated, and w is unchanged.
    const glm::vec3 qSign = -(S * glm::vec3(1));
    // Steps through values and tangents alike, since each is a group of four floats that needs the
    // same signs.
    for (size_t k = 0; k < cubicAfter.size(); k += 4) {
        ExpectNear({cubicAfter[k], cubicAfter[k + 1], cubicAfter[k + 2]},
                   qSign * glm::vec3(cubicBefore[k], cubicBefore[k + 1], cubicBefore[k + 2]));
        EXPECT_EQ(cubicAfter[k + 3], cubicBefore[k + 3]);
    }
    EXPECT_EQ(after.animations[0].samplers[3].output, before.animations[0].samplers[3].output);

    // Converting twice does nothing more.
    GltfDocument again = after;
    // A second mirror would undo the first and give the original translation back, so the call has
    // to recognise a document that is converted already.
    ConvertToLeftHanded(again, GetParam().axis);
    EXPECT_EQ(again.nodes[0].translation, after.nodes[0].translation);
    EXPECT_EQ(again.meshes[0].primitives[0].indices, p.indices);
}

// Runs the test above once for each axis. The three vectors are the columns of the mirror; as it
// is diagonal, they equal its rows.
INSTANTIATE_TEST_SUITE_P(Axes, GltfConversion,
                         ::testing::Values(MirrorCase{GltfMirrorAxis::X, glm::mat3(glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1))},
                                           MirrorCase{GltfMirrorAxis::Z, glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, -1))}));

TEST(GltfConversionValues, QuaternionAndPointTable) {
    struct Case {
        GltfMirrorAxis axis;
        glm::vec3 point, expectPoint;
        glm::quat rot, expectRot;  // w, x, y, z
        std::vector<uint32_t> expectIndices;  // index order is kept (see ConvertToLeftHanded.h)
    };
    const float h = 0.7071068f;
    const Case cases[] = {
        // 90 degrees about y: the angle reverses whichever axis is mirrored.
        {GltfMirrorAxis::X, {1, 2, 3}, {-1, 2, 3}, {h, 0, h, 0}, {h, 0, -h, 0}, {0, 1, 2}},
        {GltfMirrorAxis::Z, {1, 2, 3}, {1, 2, -3}, {h, 0, h, 0}, {h, 0, -h, 0}, {0, 1, 2}},
        // 90 degrees about x: kept axis for an x mirror, reversed for a z mirror.
        {GltfMirrorAxis::X, {0, 0, 1}, {0, 0, 1}, {h, h, 0, 0}, {h, h, 0, 0}, {0, 1, 2}},
        {GltfMirrorAxis::Z, {0, 0, 1}, {0, 0, -1}, {h, h, 0, 0}, {h, -h, 0, 0}, {0, 1, 2}},
        // 90 degrees about z.
        {GltfMirrorAxis::X, {1, 0, 0}, {-1, 0, 0}, {h, 0, 0, h}, {h, 0, 0, -h}, {0, 1, 2}},
        {GltfMirrorAxis::Z, {1, 0, 0}, {1, 0, 0}, {h, 0, 0, h}, {h, 0, 0, h}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        GltfDocument doc;
        doc.nodes.resize(1);
        doc.nodes[0].translation = c.point;
        doc.nodes[0].rotation = c.rot;
        doc.nodes[0].scale = {1, 2, 3};
        doc.meshes.resize(1);
        doc.meshes[0].primitives.resize(1);
        doc.meshes[0].primitives[0].indices = {0, 1, 2};
        ConvertToLeftHanded(doc, c.axis);
        ExpectNear(doc.nodes[0].translation, c.expectPoint);
        // Compared with sign, unlike a check of the rotation alone, so the conversion must give
        // exactly this one of the two equal quaternions.
        EXPECT_NEAR(doc.nodes[0].rotation.w, c.expectRot.w, 1e-6f);
        ExpectNear({doc.nodes[0].rotation.x, doc.nodes[0].rotation.y, doc.nodes[0].rotation.z},
                   {c.expectRot.x, c.expectRot.y, c.expectRot.z}, 1e-6f);
        // Scale stays positive and unchanged. Both the mirror and the scale are diagonal, so S D S
        // = D, and the mirror needs no negative scale.
        EXPECT_EQ(doc.nodes[0].scale, glm::vec3(1, 2, 3));
        EXPECT_EQ(doc.meshes[0].primitives[0].indices, c.expectIndices);
    }
}

// ---- malformed input ----

struct Malformed {
    const char* name;
    // Builds the input only when the case runs, so a case costs nothing in the table and its
    // failure is reported under its name.
    std::function<std::vector<uint8_t>()> make;
    // A part of the expected message, without the file name, which the loop checks separately.
    const char* error;
};

// Changes the model before it is packed, so the container around it is valid and the error must
// come from the content.
std::vector<uint8_t> Mutated(const std::function<void(Builder&)>& change) {
    Builder b = CarModel();
    change(b);
    return b.Glb();
}

// Changes the finished bytes instead, for errors in the container itself. The JSON inside is the
// unchanged working model.
std::vector<uint8_t> GlbBytes(const std::function<void(std::vector<uint8_t>&)>& change) {
    std::vector<uint8_t> g = CarModel().Glb();
    change(g);
    return g;
}

// Overwrites four bytes and does not grow g, so at + 4 must not pass its end. The cases use 4 for
// the version, 8 for the total length, 12 for the length of the first chunk and 16 for its type.
void PutU32(std::vector<uint8_t>& g, size_t at, uint32_t v) { std::memcpy(g.data() + at, &v, 4); }

TEST(GltfReader, MalformedFilesFailWithAnErrorNamingFileAndProblem) {
    // The cases rely on the numbering in CarModel. Count 4 on accessor 0 needs 4 x 12 = 48 bytes
    // of its 36; accessor 5 holds the indices, and two of them make no triangle; accessor 4 is a
    // VEC2 stream and cannot be a rotation. A cubic sampler needs three values per key, so 2
    // values do not fit 2 keys. The "cycle" case also empties the scene, as node 0 is no longer a
    // root and could be refused for that reason instead.
    const Malformed cases[] = {
        {"bad json", [] { std::string s = "{\"asset\": {"; return std::vector<uint8_t>(s.begin(), s.end()); }, "invalid JSON"},
        {"not an object", [] { std::string s = "[1,2]"; return std::vector<uint8_t>(s.begin(), s.end()); }, "top level is not an object"},
        {"deep nesting", [] { std::string s = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}"; return std::vector<uint8_t>(s.begin(), s.end()); }, "nested too deeply"},
        {"missing asset", [] { return Mutated([](Builder& b) { b.j.erase("asset"); }); }, "asset: missing required"},
        {"version 1", [] { return Mutated([](Builder& b) { b.j["asset"]["version"] = "1.0"; }); }, "unsupported glTF version"},
        {"required extension", [] { return Mutated([](Builder& b) { b.j["extensionsRequired"] = {"KHR_draco_mesh_compression"}; }); }, "unsupported extension KHR_draco_mesh_compression"},
        {"accessor out of bounds", [] { return Mutated([](Builder& b) { b.j["accessors"][0]["count"] = 4; }); }, "accessors[0]: needs 48 bytes but bufferView 0 has 36 (out of bounds)"},
        {"accessor offset", [] { return Mutated([](Builder& b) { b.j["accessors"][0]["byteOffset"] = 4000000000u; }); }, "out of bounds"},
        {"view outside buffer", [] { return Mutated([](Builder& b) { b.j["bufferViews"][0]["byteLength"] = 100000; }); }, "bufferViews[0]: range 0+100000 is outside buffer 0"},
        {"huge count", [] { return Mutated([](Builder& b) { b.j["accessors"][0]["count"] = 1000000000; }); }, "exceeds the limit"},
        {"material index", [] { return Mutated([](Builder& b) { b.j["meshes"][0]["primitives"][0]["material"] = 99; }); }, "material index 99 out of range (2 materials)"},
        {"accessor index", [] { return Mutated([](Builder& b) { b.j["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = -1; }); }, "accessor index -1 out of range"},
        {"vertex index", [] { return Mutated([](Builder& b) { uint16_t idx[] = {0, 1, 7}; b.j["meshes"][0]["primitives"][0]["indices"] = b.Accessor(idx, 6, 3, "SCALAR", USHORT); }); }, "vertex index 7 out of range (3 vertices)"},
        {"partial triangle", [] { return Mutated([](Builder& b) { b.j["accessors"][5]["count"] = 2; }); }, "do not form whole triangles"},
        {"attribute count", [] { return Mutated([](Builder& b) { b.j["accessors"][1]["count"] = 2; }); }, "attribute NORMAL has 2 elements, POSITION has 3"},
        {"wrong type", [] { return Mutated([](Builder& b) { b.j["accessors"][0]["type"] = "VEC2"; }); }, "type VEC2 cannot be used for attribute POSITION"},
        {"bad component", [] { return Mutated([](Builder& b) { b.j["accessors"][0]["componentType"] = 1234; }); }, "unknown componentType 1234"},
        {"child out of range", [] { return Mutated([](Builder& b) { b.j["nodes"][0]["children"] = {5}; }); }, "node index 5 out of range"},
        {"self child", [] { return Mutated([](Builder& b) { b.j["nodes"][1]["children"] = {1}; }); }, "cyclic node graph"},
        {"cycle", [] { return Mutated([](Builder& b) { b.j["nodes"][1]["children"] = {0}; b.j["scenes"][0]["nodes"] = json::array(); }); }, "cyclic node graph"},
        {"two parents", [] { return Mutated([](Builder& b) { b.j["nodes"].push_back({{"children", {1}}}); }); }, "more than one parent"},
        {"scene root with parent", [] { return Mutated([](Builder& b) { b.j["scenes"][0]["nodes"] = {1}; }); }, "node 1 is not a root node"},
        {"variant index", [] { return Mutated([](Builder& b) { b.j["meshes"][0]["primitives"][0]["extensions"]["KHR_materials_variants"]["mappings"][0]["variants"] = {3}; }); }, "variant index 3 out of range (3 variants)"},
        {"animation mismatch", [] { return Mutated([](Builder& b) { b.j["animations"][0]["samplers"][0]["output"] = 4; }); }, "cannot be used for animation output"},
        {"cubic key count", [] { return Mutated([](Builder& b) { b.j["animations"][0]["samplers"][0]["interpolation"] = "CUBICSPLINE"; }); }, "2 output values do not match 2 input times"},
        {"animation sampler shared", [] { return Mutated([](Builder& b) { b.j["animations"][0]["channels"][1]["sampler"] = 0; }); }, "drives different kinds of path"},
        {"texture index", [] { return Mutated([](Builder& b) { b.j["materials"][0]["normalTexture"]["index"] = 3; }); }, "materials[0].normalTexture: texture index 3 out of range"},
        {"bad alpha mode", [] { return Mutated([](Builder& b) { b.j["materials"][0]["alphaMode"] = "GLASS"; }); }, "unknown alphaMode"},
        {"wrong field type", [] { return Mutated([](Builder& b) { b.j["nodes"][0]["translation"] = "up"; }); }, "nodes[0]: \"translation\" must be an array of 3 numbers"},
        {"sparse index", [] { return Mutated([](Builder& b) {
             // The normals have three elements, so index 9 is outside. View 0, the positions,
             // serves as the values and is large enough, which leaves the index as the only
             // problem.
             const uint8_t i[] = {9}; int iv = b.View(i, 1);
             b.j["accessors"][1]["sparse"] = {{"count", 1}, {"indices", {{"bufferView", iv}, {"componentType", UBYTE}}}, {"values", {{"bufferView", 0}}}}; }); }, "sparse: index 9 out of range"},
        {"bad base64", [] { Builder b = CarModel(); json j = b.Finished("data:application/octet-stream;base64,AB$D"); return Bytes(j); }, "buffers[0]: bad base64"},
        {"short data uri", [] { Builder b = CarModel(); json j = b.Finished("data:application/octet-stream;base64,AAAA"); return Bytes(j); }, "byteLength says"},
        {"glb magic", [] { return GlbBytes([](auto& g) { g[3] = 'X'; }); }, "bad magic"},
        {"glb version", [] { return GlbBytes([](auto& g) { PutU32(g, 4, 1); }); }, "unsupported GLB version 1"},
        {"glb length", [] { return GlbBytes([](auto& g) { PutU32(g, 8, static_cast<uint32_t>(g.size() + 4)); }); }, "does not match the file size"},
        {"glb truncated", [] { return GlbBytes([](auto& g) { g.erase(g.end() - 8, g.end()); }); }, "does not match the file size"},
        {"glb chunk length", [] { return GlbBytes([](auto& g) { PutU32(g, 12, 0xFFFFFFF0u); }); }, "glb chunk 0: chunk length runs past the end"},
        {"glb first chunk", [] { return GlbBytes([](auto& g) { PutU32(g, 16, 0x004E4942); }); }, "first chunk is not JSON"},
        {"glb short", [] { return std::vector<uint8_t>{'g', 'l', 'T', 'F', 2, 0, 0, 0}; }, "too short"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        GltfDocument doc;
        doc.nodes.resize(3);  // stale content must not survive a failed read
        std::string error;
        EXPECT_FALSE(GltfReader::ReadFromMemory(c.make(), {}, doc, error, "bad.glb"));
        // rfind with position 0 matches only at the start, so the message must begin with the name
        // given to the reader.
        EXPECT_EQ(error.rfind("bad.glb: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The three nodes set above must be gone: after a failure the document is empty, not half
        // filled or left as it was.
        EXPECT_TRUE(doc.nodes.empty());
    }
}

// What a valid file may hold and we cannot show as written: it loads, with one warning saying what
// became of it. (Undecodable images and primitives without positions were refused before.)
struct Forgiving {
    const char* name;
    std::function<void(Builder&)> change;
    // Only the beginning of the warning, because some messages end in text from the image decoder.
    const char* warning;
    // Runs only after a successful read, so it can assume a loaded document.
    std::function<void(const GltfDocument&)> check;
};

TEST(GltfReader, ValidFilesWithWhatWeCannotShowLoadWithAWarning) {
    // The return type must be a reference. A plain auto would return a copy of the primitive, and
    // the changes would never reach the model.
    auto prim = [](Builder& b) -> json& { return b.j["meshes"][0]["primitives"][0]; };
    const Forgiving cases[] = {
        {"undecodable image", [](Builder& b) { b.j["images"][0]["bufferView"] = 0; },
         "car.glb: images[0]: cannot decode image (",
         [](const GltfDocument& d) {
             ASSERT_EQ(d.images.size(), 1u);
             // The image becomes one opaque white pixel and stays at index 0, so the texture that
             // refers to it remains valid. View 0 holds the positions, which no image decoder
             // accepts.
             EXPECT_TRUE(d.images[0].placeholder);
             EXPECT_EQ(d.images[0].width, 1);
             EXPECT_EQ(d.images[0].rgba, (std::vector<uint8_t>{255, 255, 255, 255}));
             EXPECT_EQ(d.textures[0].image, 0);
         }},
        {"triangle strip", [&](Builder& b) {
             const uint16_t idx[] = {0, 1, 2, 0};
             // Here all 8 bytes count, as the fourth index adds a second triangle to the strip.
             prim(b)["indices"] = b.Accessor(idx, 8, 4, "SCALAR", USHORT);
             prim(b)["mode"] = 5; },
         "car.glb: meshes[0].primitives[0]: triangle strip converted to a triangle list",
         [](const GltfDocument& d) {
             ASSERT_EQ(d.meshes[0].primitives.size(), 1u);
             // The second triangle of a strip turns the other way round.
             EXPECT_EQ(d.meshes[0].primitives[0].indices, (std::vector<uint32_t>{0, 1, 2, 1, 0, 2}));
         }},
        {"triangle fan", [&](Builder& b) {
             const uint16_t idx[] = {0, 1, 2, 1};
             prim(b)["indices"] = b.Accessor(idx, 8, 4, "SCALAR", USHORT);
             prim(b)["mode"] = 6; },
         "car.glb: meshes[0].primitives[0]: triangle fan converted to a triangle list",
         [](const GltfDocument& d) {
             ASSERT_EQ(d.meshes[0].primitives.size(), 1u);
             // Each fan triangle takes two neighbouring entries and then the centre, entry 0.
             // Entries 1, 2, 0 give 1, 2, 0 and entries 2, 3, 0 give 2, 1, 0.
             EXPECT_EQ(d.meshes[0].primitives[0].indices, (std::vector<uint32_t>{1, 2, 0, 2, 1, 0}));
         }},
        {"fan without indices", [&](Builder& b) { prim(b).erase("indices"); prim(b)["mode"] = 6; },
         "car.glb: meshes[0].primitives[0]: triangle fan converted to a triangle list",
         [](const GltfDocument& d) { EXPECT_EQ(d.meshes[0].primitives[0].indices, (std::vector<uint32_t>{1, 2, 0})); }},
        {"points", [&](Builder& b) { prim(b)["mode"] = 0; },
         "car.glb: meshes[0].primitives[0]: mode 0 is not a triangle list, primitive skipped",
         [](const GltfDocument& d) { EXPECT_TRUE(d.meshes[0].primitives.empty()); }},
        {"line loop", [&](Builder& b) { prim(b)["mode"] = 2; },
         "car.glb: meshes[0].primitives[0]: mode 2 is not a triangle list, primitive skipped",
         [](const GltfDocument& d) { EXPECT_TRUE(d.meshes[0].primitives.empty()); }},
        {"no positions", [&](Builder& b) { prim(b)["attributes"].erase("POSITION"); },
         "car.glb: meshes[0].primitives[0]: no POSITION attribute, primitive skipped",
         [](const GltfDocument& d) {
             // The mesh stays in the document without primitives, so the mesh index of node 1
             // still points at something.
             EXPECT_TRUE(d.meshes[0].primitives.empty());
             EXPECT_EQ(d.nodes[1].mesh, 0);
         }},
        {"optional Draco", [&](Builder& b) {
             // The extension is listed as used but not as required, so the file promises that it
             // can be read without it.
             b.j["extensionsUsed"].push_back("KHR_draco_mesh_compression");
             prim(b)["extensions"]["KHR_draco_mesh_compression"] = {{"bufferView", 0}, {"attributes", {{"POSITION", 0}}}}; },
         "car.glb: meshes[0].primitives[0]: Draco compression is not supported, the uncompressed streams are drawn",
         [](const GltfDocument& d) {
             ASSERT_EQ(d.meshes[0].primitives.size(), 1u);
             EXPECT_EQ(d.meshes[0].primitives[0].positions.size(), 3u);
             // This case gives two warnings: a general one for the extension list, which comes
             // first, and the one for the primitive.
             EXPECT_EQ(d.warnings[0], "car.glb: extensionsUsed: extension KHR_draco_mesh_compression is not supported, what it adds is ignored");
         }},
        {"animation pointer", [](Builder& b) {
             b.j["extensionsUsed"].push_back("KHR_animation_pointer");
             b.j["animations"][0]["channels"][0]["target"] = {{"path", "pointer"},
                 {"extensions", {{"KHR_animation_pointer", {{"pointer", "/nodes/1/rotation"}}}}}}; },
         "car.glb: animations[0].channels[0]: animation pointers are not supported, channel skipped",
         [](const GltfDocument& d) {
             ASSERT_EQ(d.animations[0].channels.size(), 3u);
             // The skipped channel leaves the list, so the former channel 1 comes first. It still
             // refers to sampler 1: the samplers are not renumbered.
             EXPECT_EQ(d.animations[0].channels[0].sampler, 1);
         }},
        {"optional extension", [](Builder& b) {
             b.j["extensionsUsed"].push_back("KHR_texture_transform");
             b.j["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["extensions"] = {{"KHR_texture_transform", {{"scale", {2, 2}}}}}; },
         "car.glb: extensionsUsed: extension KHR_texture_transform is not supported, what it adds is ignored",
         [](const GltfDocument& d) { EXPECT_EQ(d.materials[0].baseColorTexture.texture, 0); }},
        {"image only in an extension", [](Builder& b) {
             b.j["extensionsUsed"].push_back("EXT_texture_webp");
             // With the plain source removed, the image is named only inside the extension. Left
             // in place, it would serve as the fallback for readers that do not know the
             // extension.
             b.j["textures"][0].erase("source");
             b.j["textures"][0]["extensions"] = {{"EXT_texture_webp", {{"source", 0}}}}; },
         "car.glb: textures[0]: no source image the reader understands",
         [](const GltfDocument& d) {
             EXPECT_EQ(d.textures[0].image, -1);
             EXPECT_EQ(d.materials.size(), 2u);
         }},
    };
    for (const Forgiving& c : cases) {
        SCOPED_TRACE(c.name);
        Builder b = CarModel();
        c.change(b);
        GltfDocument doc;
        std::string error;
        // Every case is looked at even when one fails.
        const bool read = GltfReader::ReadFromMemory(b.Glb(), {}, doc, error, "car.glb");
        EXPECT_TRUE(read) << error;
        // Skips to the next case instead of ending the test, since the checks would index into an
        // empty document.
        if (!read) continue;
        // One matching warning is enough; others may stand beside it.
        EXPECT_TRUE(std::any_of(doc.warnings.begin(), doc.warnings.end(),
                                [&](const std::string& w) { return w.rfind(c.warning, 0) == 0; }))
            << "no warning starting \"" << c.warning << "\" among " << ::testing::PrintToString(doc.warnings);
        c.check(doc);
    }
}

TEST(GltfReader, WhatGltfForbidsStaysRefused) {
    const Malformed cases[] = {
        {"strip of two", [] { return Mutated([](Builder& b) {
             const uint16_t idx[] = {0, 1};
             // Two indices in 4 bytes. Strips convert with a warning, but one that is too short
             // for a single triangle is an error.
             b.j["meshes"][0]["primitives"][0]["indices"] = b.Accessor(idx, 4, 2, "SCALAR", USHORT);
             b.j["meshes"][0]["primitives"][0]["mode"] = 5; }); }, "2 indices do not form a triangle"},
        {"required unknown extension", [] { return Mutated([](Builder& b) {
             b.j["extensionsUsed"].push_back("EXT_meshopt_compression");
             // The first entry is an extension the reader knows, so the error must name the second
             // one. Listing an extension as required turns the warning of the previous test into a
             // refusal.
             b.j["extensionsRequired"] = {"KHR_materials_variants", "EXT_meshopt_compression"}; }); },
         "extensionsRequired: requires unsupported extension EXT_meshopt_compression"},
        {"required Draco", [] { return Mutated([](Builder& b) { b.j["extensionsRequired"] = {"KHR_draco_mesh_compression"}; }); },
         "requires unsupported extension KHR_draco_mesh_compression"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        GltfDocument doc;
        std::string error;
        EXPECT_FALSE(GltfReader::ReadFromMemory(c.make(), {}, doc, error, "bad.glb"));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(GltfReader, FileWithOnlyAnAssetLoadsEmpty) {
    // The version is the least a file must state. Missing arrays count as empty and give no
    // warning.
    GltfDocument doc = MustRead(Bytes(json{{"asset", {{"version", "2.0"}}}}));
    EXPECT_TRUE(doc.nodes.empty());
    EXPECT_TRUE(doc.warnings.empty());
}

TEST(GltfReader, DecodedDataIsBoundedByTheLimits) {
    Builder b = CarModel();
    // An accessor without a buffer view decodes to zeros from a tiny file: the budget stops it.
    b.j["accessors"].push_back({{"count", 999999}, {"type", "VEC3"}, {"componentType", FLOAT}});
    // Points at the accessor just added, the last in the list. Its positions would take 999999 x
    // 12 bytes, about 12 million, against the limit of 4 MiB set below.
    b.j["meshes"][0]["primitives"][0]["attributes"] = {{"POSITION", b.j["accessors"].size() - 1}};
    // Removes the indices, so the reader would number the vertices itself. 999999 is a multiple of
    // 3, so the triangles come out whole and the second read can succeed.
    b.j["meshes"][0]["primitives"][0].erase("indices");
    GltfReader::Limits limits;
    limits.maxDocumentBytes = 4u << 20;
    GltfDocument doc;
    std::string error;
    EXPECT_FALSE(GltfReader::ReadFromMemory(b.Glb(), {}, doc, error, "big.glb", limits));
    EXPECT_NE(error.find("more data than allowed"), std::string::npos) << error;
    // The same bytes load under the default limits, which shows that the refusal came from the
    // budget and not from the accessor.
    EXPECT_TRUE(GltfReader::ReadFromMemory(b.Glb(), {}, doc, error, "big.glb")) << error;

    // Buffers count against the same budget before they are kept.
    limits.maxDocumentBytes = 64;
    // Positions and normals alone take 72 bytes, so the buffer is over a budget of 64 before any
    // accessor is decoded.
    EXPECT_FALSE(GltfReader::ReadFromMemory(CarModel().Glb(), {}, doc, error, "car.glb", limits));
    EXPECT_EQ(error, "car.glb: buffers[0]: document decodes to more data than allowed");
}

// ---- URI confinement ----

TEST(GltfReader, UrisOutsideTheModelDirectoryAreRefused) {
    // The model directory lies inside this one, so a file beside it exists and can be read but is
    // out of bounds. A refusal is then due to the rule and not to a missing file.
    TempDir outer;
    fs::path secret = outer.Write("secret.bin", std::vector<uint8_t>(64, 7));
    fs::path modelDir = outer.path / "model";
    fs::create_directories(modelDir / "sub");
    // Both links lie inside the model directory and point out of it, one to a file and one to a
    // directory. A check of the URI text alone would accept them.
    fs::create_symlink(secret, modelDir / "link.bin");
    fs::create_directory_symlink(outer.path, modelDir / "up");
    Builder b = CarModel();
    // The one permitted file holds the real buffer, so its size fits byteLength and the model
    // loads fully. The image is in the same buffer, so no other file is opened.
    std::ofstream(modelDir / "sub" / "ok.bin", std::ios::binary).write(reinterpret_cast<const char*>(b.bin.data()), b.bin.size());

    struct Case {
        std::string uri;
        const char* error;  // nullptr: must load
    };
    // The first three spell the same permitted file; "%2F" shows that escapes are decoded before
    // the path is used. The same decoding must happen before the check, or "%2E%2E/" would pass as
    // an ordinary name. A path may go through ".." only as far as it stays inside, and
    // "missing.bin" stays inside but does not exist.
    const Case cases[] = {
        {"sub/ok.bin", nullptr},
        {"./sub/ok.bin", nullptr},
        {"sub%2Fok.bin", nullptr},
        {"../secret.bin", "leaves the model's directory"},
        {"sub/../../secret.bin", "leaves the model's directory"},
        {"%2E%2E/secret.bin", "leaves the model's directory"},
        {"/etc/passwd", "absolute uri \"/etc/passwd\" refused"},
        {secret.string(), "absolute uri"},
        {"file:///etc/passwd", "with a scheme refused"},
        {"http://example.com/x.bin", "with a scheme refused"},
        {"link.bin", "leaves the model's directory"},
        {"up/secret.bin", "leaves the model's directory"},
        {"sub\\..\\..\\secret.bin", "forbidden characters"},
        {"missing.bin", "not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        fs::path file = modelDir / "car.gltf";
        std::vector<uint8_t> text = Bytes(b.Finished(c.uri));
        // The same file is overwritten for each case, with trunc to drop the rest of a longer
        // earlier text. The temporary stream is closed before the read.
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(text.data()), text.size());
        GltfDocument doc;
        std::string error;
        bool ok = GltfReader::Read(file, doc, error);
        if (!c.error) {
            EXPECT_TRUE(ok) << error;
            continue;
        }
        EXPECT_FALSE(ok);
        // When reading from disk, the message starts with the full path of the model file and then
        // names the buffer.
        EXPECT_EQ(error.rfind(file.string() + ": buffers[0]: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }

    // In memory without a base directory nothing external is opened.
    GltfDocument doc;
    std::string error;
    EXPECT_FALSE(GltfReader::ReadFromMemory(Bytes(b.Finished("sub/ok.bin")), {}, doc, error, "mem.gltf"));
    EXPECT_NE(error.find("no base directory"), std::string::npos) << error;
    // The same bytes load once a base directory is given, so the failure above came from its
    // absence.
    EXPECT_TRUE(GltfReader::ReadFromMemory(Bytes(b.Finished("sub/ok.bin")), modelDir, doc, error, "mem.gltf")) << error;
}

TEST(GltfReader, MissingFileNamesIt) {
    GltfDocument doc;
    std::string error;
    EXPECT_FALSE(GltfReader::Read("/nonexistent/dir/car.glb", doc, error));
    // Compares the whole message, as no decoder text follows it.
    EXPECT_EQ(error, "/nonexistent/dir/car.glb: not found or not a regular file");
}

// The generated test car: front along +z and left side on +x in the file. After conversion the
// front must stay forward (+z) and the left side must be on -x, with x pointing right.
TEST(GltfReader, TestCarKeepsItsFrontForwardAndLeftSideLeft) {
    GltfDocument doc;
    std::string error;
    ASSERT_TRUE(GltfReader::Read(SHOWROOM_DATA_DIR "/cars/testcar/testcar.glb", doc, error)) << error;
    EXPECT_TRUE(doc.warnings.empty());
    // No axis is given, so this tests the default. The left side moving from +x to -x while the
    // front stays on +z is what an x mirror does; a z mirror would fail the checks below.
    ConvertToLeftHanded(doc);
    // Finds a node by name and returns a reference into doc.nodes, so the document must not change
    // while the result is in use.
    auto node = [&](const std::string& name) -> const GltfNode& {
        auto it = std::find_if(doc.nodes.begin(), doc.nodes.end(), [&](const GltfNode& n) { return n.name == name; });
        EXPECT_NE(it, doc.nodes.end()) << name;
        return *it;
    };
    const GltfNode& door = node("Door_FL");  // front left
    EXPECT_EQ(doc.nodes[door.parent].name, "TestCar");
    // Negative x is the left side and positive z the front, as the wheels below confirm from both
    // diagonal corners.
    ExpectNear(door.translation, {-0.90f, 0.0f, 0.85f}, 1e-4f);
    EXPECT_LT(node("Wheel_Sport_FL").translation.x, 0.0f);
    EXPECT_GT(node("Wheel_Sport_FL").translation.z, 0.0f);
    EXPECT_GT(node("Wheel_Sport_RR").translation.x, 0.0f);
    EXPECT_LT(node("Wheel_Sport_RR").translation.z, 0.0f);
    for (const auto& mesh : doc.meshes)
        for (const auto& p : mesh.primitives) {
            // A missing attribute leaves an empty stream, so equal sizes show that the primitives
            // have a second UV set and normals for each vertex.
            EXPECT_EQ(p.uv1.size(), p.positions.size()) << mesh.name;
            EXPECT_EQ(p.normals.size(), p.positions.size()) << mesh.name;
        }
    // Searched by name, so the order of the materials in the file does not matter.
    auto glass = std::find_if(doc.materials.begin(), doc.materials.end(), [](const GltfMaterial& m) { return m.name == "Glass"; });
    ASSERT_NE(glass, doc.materials.end());
    EXPECT_EQ(glass->alphaMode, GltfMaterial::AlphaMode::Blend);
    EXPECT_TRUE(glass->doubleSided);
    EXPECT_NEAR(glass->baseColorFactor.a, 0.35f, 1e-6f);
}
