/*
 * Runs the car generator into a temporary directory, reads the GLB and the pictures back and
 * checks them. Each suite generates once and its tests share the result through g: the model suite
 * skips the light-map bake, the package suite includes it. Collect flattens the node tree into
 * primitives with world matrices, and CoveredTexels maps their triangles to atlas texels through
 * UV1. That lets the bake tests pick a place on the car by normal and position and compare its
 * brightness between maps. The last package tests compare whole files byte for byte.
 */
#include "CarBuilder.h"
#include "GlbFile.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>

namespace showroom {
namespace {

namespace fs = std::filesystem;

// The maps' texel grid; UV1 overlap is judged on it.
constexpr int MAP_SIZE = 512;

// The files compared byte for byte with a second run and with the committed package. A new output
// has to be listed here to take part in either comparison.
const char* const FILES[] = {"testcar.glb",        "lm_open.png",         "lm_closed.png",      "rm_open.png",
                             "rm_closed.png",      "lm_roof_open.png",    "lm_roof_closed.png", "rm_roof_open.png",
                             "rm_roof_closed.png", "radio_off.png",       "radio_station1.png", "radio_station2.png",
                             "radio_station3.png", "README.md"};
const char* const STATION_PICTURES[] = {"radio_off.png", "radio_station1.png", "radio_station2.png", "radio_station3.png"};

// One byte per pixel, row after row, so index is y * width + x, the same numbering as
// CoveredTexel::index. At does not check the range: indices must come from a grid of this image's
// own size.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int At(int index) const { return pixels[static_cast<size_t>(index)]; }
};

// The last argument of stbi_load asks for one channel, whatever the file holds. When loading
// fails, pixels stays empty. The decoder's buffer is copied and freed here, so the returned image
// owns its data.
Image LoadGrey(const fs::path& path) {
    Image image;
    int channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &image.width, &image.height, &channels, 1);
    if (data) {
        image.pixels.assign(data, data + image.width * image.height);
        stbi_image_free(data);
    }
    return image;
}

// One drawn primitive with its node's world transform (door closed).
struct DrawnPrimitive {
    std::string node;
    std::string material;
    glm::mat4 world;
    // Attributes as stored in the GLB, in the node's local space and parallel to each other: one
    // index addresses the same vertex in each list. Two-component data such as UV1 uses x and y of
    // the vec4.
    std::vector<glm::vec4> positions, normals, uv1;
    // A triangle list, three entries to a triangle.
    std::vector<uint32_t> indices;
};

// A texel of the atlas covered by one triangle, with the triangle's world normal and centre.
struct CoveredTexel {
    int index;
    glm::vec3 normal;
    // The world point under the middle of the texel, blended from the triangle's corners. It
    // differs from texel to texel within one triangle, so tests can select part of a large face by
    // position.
    glm::vec3 centre;
};

// Rasterizes the primitive in UV1 space on a size x size grid: each triangle's bounding box is
// scanned and the texels whose middle lies inside are kept. A texel covered by two triangles
// appears twice in the result, which is what the overlap test counts. The grid is square, so size
// must be the width of a square image if the indices are used on one.
std::vector<CoveredTexel> CoveredTexels(const DrawnPrimitive& p, int size) {
    std::vector<CoveredTexel> out;
    for (size_t i = 0; i + 2 < p.indices.size(); i += 3) {
        glm::vec2 uv[3];
        glm::vec3 pos[3];
        for (int c = 0; c < 3; ++c) {
            uv[c] = glm::vec2(p.uv1[p.indices[i + c]]) * static_cast<float>(size);
            pos[c] = glm::vec3(p.world * glm::vec4(glm::vec3(p.positions[p.indices[i + c]]), 1.0f));
        }
        // The face normal from the winding of the world-space corners, not the stored vertex
        // normals, so filters such as normal.y > 0.9 judge the real direction of the face.
        glm::vec3 normal = glm::normalize(glm::cross(pos[1] - pos[0], pos[2] - pos[0]));
        // Twice the signed area in texels. Dividing the edge values by it makes inside weights
        // positive for either winding in the atlas.
        float area = (uv[1].x - uv[0].x) * (uv[2].y - uv[0].y) - (uv[2].x - uv[0].x) * (uv[1].y - uv[0].y);
        // Parts without charts have their UV1 collapsed to one point and give no texels. The check
        // has to come before edge divides by area.
        if (std::abs(area) < 1e-6f) continue;
        int x0 = std::max(0, static_cast<int>(std::min({uv[0].x, uv[1].x, uv[2].x})));
        // A UV of exactly 1 scales to size, one past the last column; the clamp brings 512 back to
        // 511.
        int x1 = std::min(size - 1, static_cast<int>(std::max({uv[0].x, uv[1].x, uv[2].x})));
        int y0 = std::max(0, static_cast<int>(std::min({uv[0].y, uv[1].y, uv[2].y})));
        int y1 = std::min(size - 1, static_cast<int>(std::max({uv[0].y, uv[1].y, uv[2].y})));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                glm::vec2 q(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                auto edge = [&](int a, int b) {
                    return ((uv[b].x - uv[a].x) * (q.y - uv[a].y) - (q.x - uv[a].x) * (uv[b].y - uv[a].y)) / area;
                };
                // Barycentric weights that sum to 1. Example with size 4 and corners (0,0), (4,0),
                // (0,4): area is 16, and the texel at x = 1, y = 0 has its middle at (1.5, 0.5),
                // giving w0 = 0.5, w1 = 0.375 and w2 = 0.125. It is inside and gets index 1.
                float w0 = edge(1, 2), w1 = edge(2, 0), w2 = edge(0, 1);
                // Strictly inside: texels on a shared edge of two triangles of one face do not count twice.
                if (w0 <= 1e-3f || w1 <= 1e-3f || w2 <= 1e-3f) continue;
                out.push_back({y * size + x, normal, pos[0] * w0 + pos[1] * w1 + pos[2] * w2});
            }
    }
    return out;
}

// Tells real charts from the single UV1 point shared by parts without them, by looking at the
// spread along u. The list must not be empty, because both iterators are dereferenced.
bool HasAtlasUv(const DrawnPrimitive& p) {
    auto [lo, hi] = std::minmax_element(p.uv1.begin(), p.uv1.end(), [](auto a, auto b) { return a.x < b.x; });
    return hi->x - lo->x > 1e-4f;
}

// One generator run and what the tests read back from it.
struct Generated {
    fs::path out;
    bool ok = false;
    std::string error, loadError;
    GlbFile glb;
    std::vector<DrawnPrimitive> drawn;
    // World matrix by node name. A repeated name would overwrite the earlier entry, so lookups
    // rely on the names being unique, which the hierarchy test checks.
    std::map<std::string, glm::mat4> worlds;

    // Empties the directory first, so files left by an earlier run cannot stand in for output that
    // was not written. If the GLB does not load or has no nodes, drawn and worlds stay empty; the
    // errors are kept for SetUp to report.
    void Generate(const fs::path& dir, const CarBuilder::Options& options) {
        out = dir;
        fs::remove_all(out);
        ok = CarBuilder::Run(out, error, options);
        glb = GlbFile::Load((out / "testcar.glb").string(), loadError);
        if (!loadError.empty() || !glb.json.contains("nodes")) return;
        const auto& scene = glb.json["scenes"][glb.json.value("scene", 0)];
        for (int root : scene["nodes"]) Collect(root, glm::mat4(1.0f));
    }

    // Depth-first walk that multiplies the parent's world matrix by the node's local one, so a
    // child moves with its ancestors: the Radio's matrix already contains the Dashboard's.
    // Material, normals, UV1 and indices are read without a check, so each primitive must have
    // them.
    void Collect(int node, const glm::mat4& parent) {
        glm::mat4 world = parent * glb.LocalMatrix(node);
        const auto& n = glb.json["nodes"][node];
        worlds[n["name"]] = world;
        if (n.contains("mesh"))
            for (const auto& prim : glb.json["meshes"][n["mesh"].get<int>()]["primitives"]) {
                DrawnPrimitive d;
                d.node = n["name"];
                d.material = glb.json["materials"][prim["material"].get<int>()]["name"];
                d.world = world;
                d.positions = glb.ReadFloats(prim["attributes"]["POSITION"]);
                d.normals = glb.ReadFloats(prim["attributes"]["NORMAL"]);
                d.uv1 = glb.ReadFloats(prim["attributes"]["TEXCOORD_1"]);
                d.indices = glb.ReadIndices(prim["indices"]);
                drawn.push_back(std::move(d));
            }
        for (int child : n.value("children", std::vector<int>{})) Collect(child, world);
    }

    // The first primitive with this node and material, or nullptr. The pointer leads into drawn
    // and holds only as long as that vector is not changed.
    const DrawnPrimitive* Find(const std::string& node, const std::string& material) const {
        for (const auto& d : drawn)
            if (d.node == node && d.material == material) return &d;
        return nullptr;
    }
};

// Mean value of the texels of `p` whose triangle passes `keep`, in an image.
template <typename Keep>
double Mean(const Image& image, const DrawnPrimitive& p, Keep keep, size_t* count = nullptr) {
    double sum = 0.0;
    size_t n = 0;
    for (const auto& t : CoveredTexels(p, image.width))
        if (keep(t)) {
            sum += image.At(t.index);
            ++n;
        }
    if (count) *count = n;
    // Grey values run from 0 to 255, so -1 can only mean that no texel passed the filter. Where a
    // test asks for one mean to exceed another by a margin, two empty selections fail it: -1 is
    // not above -1 + 20.
    return n ? sum / static_cast<double>(n) : -1.0;
}

// The model checks need only the GLB; the baked maps cost a few seconds per test process.
template <bool BAKE>
class GeneratedOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g = std::make_unique<Generated>();
        CarBuilder::Options options;
        options.bakeLightMaps = BAKE;
        // The process id keeps test processes that run at the same time out of each other's
        // directories, and the prefix separates the two suites within one process.
        g->Generate(fs::path(::testing::TempDir()) /
                        ((BAKE ? "carbuilder_package_" : "carbuilder_model_") + std::to_string(getpid())),
                    options);
    }
    static void TearDownTestSuite() {
        fs::remove_all(g->out);
        g.reset();
    }
    // Repeated before each test, because a failed assertion here skips the test body, which would
    // otherwise read a model that is not there.
    void SetUp() override {
        ASSERT_TRUE(g->ok) << g->error;
        ASSERT_TRUE(g->loadError.empty()) << g->loadError;
    }
    // Each instantiation of the template has its own g, so the model and package suites never see
    // each other's run.
    static inline std::unique_ptr<Generated> g;
};

using CarModelOutput = GeneratedOutput<false>;
using CarPackageOutput = GeneratedOutput<true>;

TEST_F(CarModelOutput, GlbHeaderAndChunksAreConsistent) {
    EXPECT_EQ(g->glb.magic, 0x46546C67u);
    EXPECT_EQ(g->glb.version, 2u);
    EXPECT_EQ(g->glb.length, g->glb.bytes.size());
    EXPECT_EQ(g->glb.jsonType, 0x4E4F534Au);
    EXPECT_EQ(g->glb.binType, 0x004E4942u);
    EXPECT_EQ(g->glb.json["asset"]["version"], "2.0");
    ASSERT_EQ(g->glb.json["buffers"].size(), 1u);
    EXPECT_EQ(g->glb.json["buffers"][0]["byteLength"].get<size_t>(), g->glb.bin.size());
    // Each view must end inside the binary chunk. A missing byteOffset counts as 0.
    for (const auto& view : g->glb.json["bufferViews"])
        EXPECT_LE(view.value("byteOffset", size_t{0}) + view["byteLength"].get<size_t>(), g->glb.bin.size());
}

TEST_F(CarModelOutput, NodesAreUniqueAndFormTheDocumentedHierarchy) {
    // Pairs of node and parent; an empty parent marks the root.
    const std::pair<const char*, const char*> expected[] = {
        {"TestCar", ""},           {"Body", "TestCar"},        {"Windows", "TestCar"},
        {"Interior", "TestCar"},   {"Dashboard", "TestCar"},   {"SteeringWheel", "Dashboard"},
        {"Headlights", "TestCar"}, {"Taillights", "TestCar"},  {"Door_FL", "TestCar"},
        {"Wheels_Sport", "TestCar"}, {"Wheels_Classic", "TestCar"},
        {"Wheel_Sport_FL", "Wheels_Sport"},     {"Wheel_Sport_FR", "Wheels_Sport"},
        {"Wheel_Sport_RL", "Wheels_Sport"},     {"Wheel_Sport_RR", "Wheels_Sport"},
        {"Wheel_Classic_FL", "Wheels_Classic"}, {"Wheel_Classic_FR", "Wheels_Classic"},
        {"Wheel_Classic_RL", "Wheels_Classic"}, {"Wheel_Classic_RR", "Wheels_Classic"},
        {"Seats", "TestCar"},      {"Radio", "Dashboard"},     {"RadioScreen", "Radio"},
        {"EngineButton", "Dashboard"}, {"LightSwitch", "Dashboard"}, {"WiperStalk", "Dashboard"},
        {"ThrottlePedal", "TestCar"}, {"Roof", "TestCar"},     {"Wiper", "TestCar"}, {"WiperArm", "Wiper"},
        {"Headlights_Glow", "TestCar"}, {"Taillights_Glow", "TestCar"},
    };
    const auto& nodes = g->glb.json["nodes"];
    std::set<std::string> names;
    // Nodes list their children only, so the links are turned round here: child index to parent
    // index. A child met twice is reported, since the hierarchy must be a tree.
    std::map<int, int> parentOf;
    for (size_t i = 0; i < nodes.size(); ++i) {
        names.insert(nodes[i].value("name", ""));
        for (int child : nodes[i].value("children", std::vector<int>{})) {
            EXPECT_EQ(parentOf.count(child), 0u) << "node " << child << " has two parents";
            parentOf[child] = static_cast<int>(i);
        }
    }
    EXPECT_EQ(names.size(), nodes.size()) << "node names are not unique";
    // Together with the lookup of each expected name below, equal counts rule out additional
    // nodes.
    EXPECT_EQ(nodes.size(), std::size(expected));
    for (auto [name, parent] : expected) {
        int index = g->glb.NodeIndex(name);
        ASSERT_GE(index, 0) << name;
        if (*parent == '\0') {
            EXPECT_EQ(parentOf.count(index), 0u) << name;
            EXPECT_EQ(g->glb.json["scenes"][0]["nodes"], nlohmann::json::array({index}));
        } else {
            ASSERT_EQ(parentOf.count(index), 1u) << name;
            EXPECT_EQ(nodes[parentOf[index]]["name"], parent) << name;
        }
    }
}

TEST_F(CarModelOutput, DoorOriginIsAtTheHingeSoTurningItSwingsItOpen) {
    int door = g->glb.NodeIndex("Door_FL");
    ASSERT_GE(door, 0);
    // Column 3 of a world matrix is its translation, here the point the door turns about.
    glm::vec3 hinge(g->worlds["Door_FL"][3]);
    EXPECT_NEAR(hinge.x, 0.9f, 0.02f);
    EXPECT_NEAR(hinge.y, 0.0f, 1e-4f);
    EXPECT_GT(hinge.z, 0.5f) << "the driver door is a front door";

    // Taken from the raw positions without the world matrix, so these bounds are relative to the
    // hinge.
    glm::vec3 lo(1e9f), hi(-1e9f);
    std::set<std::string> materials;
    for (const auto& d : g->drawn)
        if (d.node == "Door_FL") {
            materials.insert(d.material);
            for (const auto& p : d.positions) {
                lo = glm::min(lo, glm::vec3(p));
                hi = glm::max(hi, glm::vec3(p));
            }
        }
    EXPECT_TRUE(materials.count("Body_Paint") && materials.count("Glass"));
    // Local frame: the front edge at z = 0, the door reaching back about a metre, outer skin at x = 0.
    EXPECT_NEAR(hi.z, 0.0f, 0.01f);
    EXPECT_LT(lo.z, -0.9f);
    EXPECT_NEAR(hi.x, 0.0f, 0.02f);
    EXPECT_GT(lo.y, 0.2f);

    // Opened by 60 degrees about y, the rear edge stands well outside the body.
    glm::mat4 open = g->worlds["Door_FL"] * glm::rotate(glm::mat4(1.0f), glm::radians(-60.0f), glm::vec3(0, 1, 0));
    // Turning by -60 degrees about y carries a point at local z = -0.9 outwards by 0.9 * sin 60 =
    // 0.78. With the hinge at x = 0.9 the rear edge ends near x = 1.68, beyond the 1.5 asked for.
    glm::vec3 rearEdge(open * glm::vec4(0.0f, 0.5f, lo.z, 1.0f));
    EXPECT_GT(rearEdge.x, 1.5f);
}

TEST_F(CarModelOutput, WheelSetsHaveFourWheelsEachStandingOnTheGround) {
    for (std::string set : {"Sport", "Classic"}) {
        std::string rim = "Rim_" + set, otherRim = set == "Sport" ? "Rim_Classic" : "Rim_Sport";
        const auto& node = g->glb.json["nodes"][g->glb.NodeIndex("Wheels_" + set)];
        ASSERT_EQ(node["children"].size(), 4u) << set;
        for (std::string corner : {"FL", "FR", "RL", "RR"}) {
            std::string name = "Wheel_" + set + "_" + corner;
            SCOPED_TRACE(name);
            glm::vec3 centre(g->worlds[name][3]);
            // The corner's first letter gives front or rear and the second left or right, so FL
            // must have both x and z positive and RR neither.
            EXPECT_EQ(centre.x > 0.0f, corner[1] == 'L') << "left wheels are on +x";
            EXPECT_EQ(centre.z > 0.0f, corner[0] == 'F') << "front wheels are on +z";
            // The starting values make a wheel without geometry fail: lowest would stay at 1e9 and
            // outermost at 0.
            float lowest = 1e9f, outermost = 0.0f;
            std::set<std::string> materials;
            for (const auto& d : g->drawn)
                if (d.node == name) {
                    materials.insert(d.material);
                    for (const auto& p : d.positions) {
                        glm::vec3 w(d.world * glm::vec4(glm::vec3(p), 1.0f));
                        lowest = std::min(lowest, w.y);
                        outermost = std::max(outermost, std::abs(w.x));
                    }
                }
            EXPECT_NEAR(lowest, 0.0f, 0.005f);
            EXPECT_GT(outermost, 0.8f);
            EXPECT_TRUE(materials.count("Tyre") && materials.count(rim));
            EXPECT_EQ(materials.count(otherRim), 0u);
        }
    }
}

TEST_F(CarModelOutput, MaterialsCarryTheNamesThatPresetsReferTo) {
    std::set<std::string> expected = {"Body_Paint", "Glass",     "Tyre",      "Rim_Sport",   "Rim_Classic",
                                      "Panel",      "Interior",  "Chrome",    "Headlight",   "Taillight",
                                      "RadioScreen", "Button",   "HeadlightGlow", "TaillightGlow"};
    std::set<std::string> names, used;
    for (const auto& m : g->glb.json["materials"]) names.insert(m["name"]);
    EXPECT_EQ(names, expected);
    for (const auto& d : g->drawn) used.insert(d.material);
    // The two comparisons cover both directions: a material that no primitive draws with fails
    // here, and one missing from the expected list fails above.
    EXPECT_EQ(used, expected) << "every material is used by some primitive";

    const auto& paint = g->glb.json["materials"][0];
    // The paint must be the first material in the file; the two factors are read through that
    // position.
    ASSERT_EQ(paint["name"], "Body_Paint");
    EXPECT_NEAR(paint["pbrMetallicRoughness"]["metallicFactor"].get<double>(), 0.6, 1e-6);
    EXPECT_NEAR(paint["pbrMetallicRoughness"]["roughnessFactor"].get<double>(), 0.35, 1e-6);
    for (const auto& m : g->glb.json["materials"])
        if (m["name"] == "Glass") {
            EXPECT_EQ(m.value("alphaMode", ""), "BLEND");
        }
    // The lamp glows light up on their own.
    for (const auto& m : g->glb.json["materials"])
        if (m["name"] == "HeadlightGlow" || m["name"] == "TaillightGlow") {
            ASSERT_TRUE(m.contains("emissiveFactor")) << m["name"];
            EXPECT_GT(m["emissiveFactor"][0].get<double>(), 0.9) << m["name"];
        } else {
            // A missing emissiveFactor counts as not glowing, and a faint glow of up to 0.5 is let
            // through. Only the red component is looked at.
            EXPECT_FALSE(m.contains("emissiveFactor") && m["emissiveFactor"][0].get<double>() > 0.5) << m["name"];
        }
}

// World-space bounds of a node's own primitives.
std::pair<glm::vec3, glm::vec3> BoundsOf(const Generated& g, const std::string& node, const glm::mat4* world = nullptr) {
    // If world is given it replaces the primitives' own matrix, which lets a test measure the node
    // in another pose. An unknown node returns the starting values, with lo above hi.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& d : g.drawn)
        if (d.node == node)
            for (const auto& p : d.positions) {
                glm::vec3 w(*(world ? world : &d.world) * glm::vec4(glm::vec3(p), 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
    return {lo, hi};
}

TEST_F(CarModelOutput, RoofPanelFillsTheOpeningClosedAndClearsItSlidBack) {
    const glm::vec3 closed(g->worlds["Roof"][3]);
    EXPECT_NEAR(closed.y, 1.40f, 1e-4f);
    auto [lo, hi] = BoundsOf(*g, "Roof");
    // Closed it covers the opening (x within 0.45, z -0.46 .. 0.14) and sits flush with the roof.
    EXPECT_LT(lo.x, -0.45f);
    EXPECT_GT(hi.x, 0.45f);
    EXPECT_LT(lo.z, -0.46f);
    EXPECT_GT(hi.z, 0.14f);
    EXPECT_NEAR(hi.y, 1.405f, 0.01f);
    // The body's roof has the opening: no body triangle crosses the middle of the roof's top.
    for (const auto& d : g->drawn) {
        if (d.node != "Body") continue;
        for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
            // A triangle is judged by its centroid, the mean of its three corners. The tested box
            // (x within 0.3, z from -0.4 to 0.1) is smaller than the opening, so geometry along
            // the rim does not trip it.
            glm::vec3 c(0.0f);
            for (int k = 0; k < 3; ++k) c += glm::vec3(d.world * glm::vec4(glm::vec3(d.positions[d.indices[i + k]]), 1.0f));
            c /= 3.0f;
            EXPECT_FALSE(c.y > 1.3f && std::abs(c.x) < 0.3f && c.z > -0.4f && c.z < 0.1f) << "body over the opening";
        }
    }
    // Slid back, as the README documents, the panel stays above the roof and clears the opening.
    glm::mat4 open = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.46f, -0.78f));
    auto [openLo, openHi] = BoundsOf(*g, "Roof", &open);
    // The panel's origin moves to z = -0.78, so its front edge may lie at most 0.32 ahead of the
    // origin to stop at -0.46, the rear edge of the opening.
    EXPECT_LE(openHi.z, -0.46f + 1e-4f);
    // With the origin at 1.46, the panel may reach less than 0.06 below it and still clear the
    // roof.
    EXPECT_GT(openLo.y, 1.40f);
}

TEST_F(CarModelOutput, InteractivePartsSitInTheCabinAndOnTheDashboard) {
    struct Case {
        const char* node;
        glm::vec3 lo, hi;  // the box the part must lie in
    };
    const Case cases[] = {
        {"Radio", {-0.15f, 0.70f, 0.55f}, {0.15f, 0.90f, 0.62f}},
        {"RadioScreen", {-0.08f, 0.74f, 0.56f}, {0.08f, 0.84f, 0.575f}},
        {"EngineButton", {0.12f, 0.75f, 0.57f}, {0.22f, 0.85f, 0.62f}},
        {"LightSwitch", {0.60f, 0.75f, 0.57f}, {0.75f, 0.85f, 0.63f}},
        {"WiperStalk", {0.18f, 0.90f, 0.57f}, {0.40f, 0.96f, 0.63f}},
        {"ThrottlePedal", {0.20f, 0.38f, 0.65f}, {0.36f, 0.64f, 0.82f}},
        {"WiperArm", {-0.25f, 0.84f, 0.85f}, {0.46f, 0.95f, 0.95f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        auto [lo, hi] = BoundsOf(*g, c.node);
        // Needed before the box checks: a node without geometry has lo = 1e9 and hi = -1e9, and
        // those values would pass each comparison below.
        ASSERT_LT(lo.x, hi.x) << "has geometry";
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(lo[k], c.lo[k]) << k;
            EXPECT_LE(hi[k], c.hi[k]) << k;
        }
    }
    // The screen shows a picture once over its face.
    int screen = g->glb.NodeIndex("RadioScreen");
    ASSERT_GE(screen, 0);
    const auto& prim = g->glb.json["meshes"][g->glb.json["nodes"][screen]["mesh"].get<int>()]["primitives"][0];
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& uv : g->glb.ReadFloats(prim["attributes"]["TEXCOORD_0"])) {
        lo = glm::min(lo, glm::vec2(uv));
        hi = glm::max(hi, glm::vec2(uv));
    }
    EXPECT_NEAR(lo.x, 0.0f, 1e-5f);
    EXPECT_NEAR(lo.y, 0.0f, 1e-5f);
    EXPECT_NEAR(hi.x, 1.0f, 1e-5f);
    EXPECT_NEAR(hi.y, 1.0f, 1e-5f);
    // Glows cover their lamps from the outside.
    auto [headLo, headHi] = BoundsOf(*g, "Headlights");
    auto [glowLo, glowHi] = BoundsOf(*g, "Headlights_Glow");
    EXPECT_LE(glowLo.x, headLo.x);
    EXPECT_GE(glowHi.x, headHi.x);
    // Strictly in front, unlike the sides: a glow level with the lamp's face would not cover it
    // from the outside.
    EXPECT_GT(glowHi.z, headHi.z);
}

TEST_F(CarModelOutput, EveryPrimitiveHasConsistentAttributesAndUv1InTheUnitSquare) {
    const auto& accessors = g->glb.json["accessors"];
    size_t primitives = 0;
    for (const auto& mesh : g->glb.json["meshes"])
        for (const auto& prim : mesh["primitives"]) {
            SCOPED_TRACE(mesh["name"].get<std::string>());
            ++primitives;
            const auto& attributes = prim["attributes"];
            for (const char* name : {"POSITION", "NORMAL", "TEXCOORD_0", "TEXCOORD_1"})
                ASSERT_TRUE(attributes.contains(name)) << name;
            size_t count = accessors[attributes["POSITION"].get<int>()]["count"];
            ASSERT_GT(count, 0u);
            // One index picks a vertex from each attribute, so the lists must be equally long.
            for (const char* name : {"NORMAL", "TEXCOORD_0", "TEXCOORD_1"})
                EXPECT_EQ(accessors[attributes[name].get<int>()]["count"].get<size_t>(), count) << name;

            auto indices = g->glb.ReadIndices(prim["indices"]);
            EXPECT_EQ(indices.size() % 3, 0u);
            // Indices start at 0: a primitive with 24 vertices may use 0 to 23.
            EXPECT_LT(*std::max_element(indices.begin(), indices.end()), count);

            for (const auto& uv : g->glb.ReadFloats(attributes["TEXCOORD_1"])) {
                ASSERT_GE(std::min(uv.x, uv.y), 0.0f);
                ASSERT_LE(std::max(uv.x, uv.y), 1.0f);
            }
            for (const auto& n : g->glb.ReadFloats(attributes["NORMAL"])) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);

            // The declared bounds are the data's bounds (readers use them for culling).
            const auto& position = accessors[attributes["POSITION"].get<int>()];
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (const auto& p : g->glb.ReadFloats(attributes["POSITION"])) {
                lo = glm::min(lo, glm::vec3(p));
                hi = glm::max(hi, glm::vec3(p));
            }
            for (int c = 0; c < 3; ++c) {
                EXPECT_FLOAT_EQ(position["min"][c].get<float>(), lo[c]);
                EXPECT_FLOAT_EQ(position["max"][c].get<float>(), hi[c]);
            }
        }
    EXPECT_GE(primitives, 15u);
}

TEST_F(CarModelOutput, CarHasTheSizeOfASmallCarWithWheelsOnTheGround) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& d : g->drawn)
        for (const auto& p : d.positions) {
            glm::vec3 w(d.world * glm::vec4(glm::vec3(p), 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    EXPECT_NEAR(hi.x - lo.x, 1.8f, 0.03f);
    EXPECT_NEAR(hi.y, 1.4f, 0.03f);
    EXPECT_NEAR(lo.y, 0.0f, 0.005f);
    EXPECT_NEAR(hi.z - lo.z, 4.4f, 0.03f);
    // The sum of the two ends is twice the distance of the centre from 0: ends at -0.90 and 0.91
    // give 0.01, a centre 0.005 off.
    EXPECT_NEAR(hi.x + lo.x, 0.0f, 0.02f) << "centred across (the door handle stands out a little)";
    EXPECT_NEAR(hi.z + lo.z, 0.0f, 0.01f) << "centred along";
    // The front (+z) carries the headlights, the rear the taillights.
    for (const auto& d : g->drawn) {
        if (d.material != "Headlight" && d.material != "Taillight") continue;
        for (const auto& p : d.positions) {
            float z = glm::vec3(d.world * glm::vec4(glm::vec3(p), 1.0f)).z;
            // The equality checks both lamps at once: headlight vertices must lie beyond z = 1.5,
            // and taillight vertices must not.
            EXPECT_EQ(z > 1.5f, d.material == "Headlight");
        }
    }
}

TEST_F(CarModelOutput, LightMappedChartsDoNotOverlapInTheAtlas) {
    // One entry per atlas texel: -1 while free, then the index of the last primitive that covered
    // it. Two triangles of the same primitive on one texel count as an overlap too.
    std::vector<int> owner(static_cast<size_t>(MAP_SIZE * MAP_SIZE), -1);
    size_t overlaps = 0, covered = 0;
    for (size_t i = 0; i < g->drawn.size(); ++i) {
        const auto& d = g->drawn[i];
        // The painted surfaces and the door's parts other than glass and chrome must have charts
        // of their own. Other primitives may have them, and then take part in the overlap check as
        // well.
        bool lightMapped = d.material == "Body_Paint" || (d.node == "Door_FL" && d.material != "Glass" && d.material != "Chrome");
        if (lightMapped) {
            EXPECT_TRUE(HasAtlasUv(d)) << d.node << " " << d.material << " needs its own atlas charts";
        }
        if (!HasAtlasUv(d)) continue;
        for (const auto& t : CoveredTexels(d, MAP_SIZE)) {
            ++covered;
            if (owner[t.index] >= 0) ++overlaps;
            owner[t.index] = static_cast<int>(i);
        }
    }
    // Keeps the overlap check from passing on an almost empty atlas: 20000 of the 512 x 512 =
    // 262144 texels is about 8 percent.
    EXPECT_GT(covered, 20000u);
    EXPECT_EQ(overlaps, 0u);
}

TEST_F(CarPackageOutput, BakedMapsAreSquareGreyImagesOfOneSize) {
    for (const char* name : {"lm_open.png", "lm_closed.png", "rm_open.png", "rm_closed.png"}) {
        int w = 0, h = 0, channels = 0;
        // Reads the header without decoding the picture, so channels is the count stored in the
        // file, before any conversion.
        ASSERT_TRUE(stbi_info((g->out / name).string().c_str(), &w, &h, &channels)) << name;
        EXPECT_EQ(w, h) << name;
        EXPECT_EQ(w, MAP_SIZE) << name;
        EXPECT_EQ(channels, 1) << name;
    }
}

TEST_F(CarPackageOutput, BakeLightsOpenSurfacesAndShadesHiddenOnes) {
    Image lm = LoadGrey(g->out / "lm_closed.png");
    const DrawnPrimitive* body = g->Find("Body", "Body_Paint");
    ASSERT_NE(body, nullptr);
    size_t roofTexels = 0, underTexels = 0;
    // The body's roof surface lies at about 1.40, so an upward normal and a height above 1.39
    // select the roof and leave out lower faces such as the bonnet.
    double roof = Mean(lm, *body, [](const CoveredTexel& t) { return t.normal.y > 0.9f && t.centre.y > 1.39f; }, &roofTexels);
    double under = Mean(lm, *body, [](const CoveredTexel& t) { return t.normal.y < -0.9f && t.centre.y < 0.26f; }, &underTexels);
    // The sample counts come before the means, since a handful of stray texels would make an
    // average meaningless.
    ASSERT_GT(roofTexels, 100u);
    ASSERT_GT(underTexels, 100u);
    EXPECT_GT(roof, 200.0) << "the roof sees the open sky";
    EXPECT_LT(under, 90.0) << "the floor pan faces the ground";

    // Parts without light-map charts share one UV1 point, which must read as unshaded.
    Image open = LoadGrey(g->out / "lm_open.png");
    for (const auto& d : g->drawn) {
        if (HasAtlasUv(d)) continue;
        glm::vec2 uv(d.uv1[0]);
        // Row times width plus column: UV (0.5, 0.25) is column 256 in row 128, index 128 * 512 +
        // 256 = 65792. Both coordinates must stay below 1 for the index to hit the right row.
        int texel = static_cast<int>(uv.y * MAP_SIZE) * MAP_SIZE + static_cast<int>(uv.x * MAP_SIZE);
        EXPECT_EQ(lm.At(texel), 255) << d.node << " " << d.material;
        EXPECT_EQ(open.At(texel), 255) << d.node << " " << d.material;
    }
}

TEST_F(CarPackageOutput, OpeningTheDoorChangesTheBakedLightAroundIt) {
    Image lmOpen = LoadGrey(g->out / "lm_open.png"), lmClosed = LoadGrey(g->out / "lm_closed.png");
    Image rmOpen = LoadGrey(g->out / "rm_open.png"), rmClosed = LoadGrey(g->out / "rm_closed.png");
    const DrawnPrimitive* door = g->Find("Door_FL", "Body_Paint");
    const DrawnPrimitive* carpet = g->Find("Interior", "Interior");
    ASSERT_TRUE(door && carpet);

    // Averages absolute differences, so texels that brighten and others that darken do not cancel
    // out. Without any texels the result is 0, which fails the checks below.
    auto meanDifference = [&](const Image& a, const Image& b) {
        double sum = 0.0;
        auto texels = CoveredTexels(*door, a.width);
        for (const auto& t : texels) sum += std::abs(a.At(t.index) - b.At(t.index));
        return texels.empty() ? 0.0 : sum / static_cast<double>(texels.size());
    };
    EXPECT_GT(meanDifference(lmOpen, lmClosed), 8.0);
    EXPECT_GT(meanDifference(rmOpen, rmClosed), 8.0);

    // The door's inner face looks into the cabin when closed and out into the open when open.
    auto inner = [](const CoveredTexel& t) { return t.normal.x < -0.9f; };
    // The door sits on the +x side, so its inner face is the one whose normal points to -x in the
    // closed pose. That pose serves both maps, as a texel belongs to the same spot on the door
    // wherever the door stands.
    EXPECT_GT(Mean(lmOpen, *door, inner), Mean(lmClosed, *door, inner) + 20.0);
    // Light reaches the driver's footwell through the opening.
    auto floor = [](const CoveredTexel& t) {
        // Upward faces within a centimetre of height 0.38, close to the driver's side: the strip
        // of floor next to the door opening.
        return t.normal.y > 0.9f && std::abs(t.centre.y - 0.38f) < 0.01f && t.centre.x > 0.6f && t.centre.z > -0.2f &&
               t.centre.z < 0.8f;
    };
    EXPECT_GT(Mean(lmOpen, *carpet, floor), Mean(lmClosed, *carpet, floor) + 20.0);
}

TEST_F(CarPackageOutput, OpeningTheRoofLightsTheSeatsAndOnlyTheRoofMapsChange) {
    Image open = LoadGrey(g->out / "lm_roof_open.png"), closed = LoadGrey(g->out / "lm_roof_closed.png");
    const DrawnPrimitive* seats = g->Find("Seats", "Interior");
    ASSERT_NE(seats, nullptr);
    ASSERT_TRUE(HasAtlasUv(*seats));
    // Cushions and the tops of the backrests face the sky through the opening.
    auto up = [](const CoveredTexel& t) { return t.normal.y > 0.9f && t.centre.z > -0.5f && t.centre.z < 0.5f; };
    size_t count = 0;
    // Both means use the same triangles and filter, so one count vouches for both.
    double openMean = Mean(open, *seats, up, &count), closedMean = Mean(closed, *seats, up, &count);
    ASSERT_GT(count, 50u);
    EXPECT_GT(openMean, closedMean + 15.0);
    // The closed roof's maps are the closed bake, the door's too.
    EXPECT_EQ(GlbFile::ReadBytes((g->out / "lm_roof_closed.png").string()), GlbFile::ReadBytes((g->out / "lm_closed.png").string()));
    EXPECT_EQ(GlbFile::ReadBytes((g->out / "rm_roof_closed.png").string()), GlbFile::ReadBytes((g->out / "rm_closed.png").string()));
}

TEST_F(CarModelOutput, StationPicturesAreDistinctColourImagesOfOneSize) {
    std::set<std::vector<uint8_t>> seen;
    for (const char* name : STATION_PICTURES) {
        int w = 0, h = 0, channels = 0;
        // The last argument delivers three bytes per pixel in any case, which the w * h * 3 copy
        // relies on, while channels still reports what the file itself contains.
        unsigned char* data = stbi_load((g->out / name).string().c_str(), &w, &h, &channels, 3);
        ASSERT_NE(data, nullptr) << name;
        std::vector<uint8_t> pixels(data, data + w * h * 3);
        stbi_image_free(data);
        EXPECT_EQ(w, 128) << name;
        EXPECT_EQ(h, 64) << name;
        EXPECT_EQ(channels, 3) << name;
        seen.insert(pixels);
    }
    // A set drops equal entries, so two identical pictures would leave fewer than four.
    EXPECT_EQ(seen.size(), std::size(STATION_PICTURES));
}

TEST_F(CarModelOutput, ReadmeNamesEveryNodeAndMaterial) {
    std::ifstream in(g->out / "README.md");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The backquotes make the match exact: without them a mention of RadioScreen would also
    // satisfy Radio. A README that cannot be opened gives an empty text and fails here too.
    for (const auto& n : g->glb.json["nodes"]) EXPECT_NE(text.find("`" + n["name"].get<std::string>() + "`"), std::string::npos);
    for (const auto& m : g->glb.json["materials"]) EXPECT_NE(text.find("`" + m["name"].get<std::string>() + "`"), std::string::npos);
    EXPECT_NE(text.find("--out data/cars/testcar"), std::string::npos);
}

TEST_F(CarPackageOutput, RepeatedRunsWriteIdenticalBytes) {
    fs::path again = g->out.string() + "_again";
    std::string error;
    // Called with the default options, yet the result must equal the suite's run with
    // bakeLightMaps on, so the defaults have to include the bake. Anything that varies between
    // runs, such as a time or an unseeded random number, would show up here.
    ASSERT_TRUE(CarBuilder::Run(again, error)) << error;
    for (const char* name : FILES) EXPECT_EQ(GlbFile::ReadBytes((g->out / name).string()), GlbFile::ReadBytes((again / name).string())) << name;
    fs::remove_all(again);
}

TEST_F(CarPackageOutput, CommittedPackageIsTheGeneratorsCurrentOutput) {
    fs::path committed = fs::path(SHOWROOM_DATA_DIR) / "cars" / "testcar";
    uintmax_t total = 0;
    for (const char* name : FILES) {
        ASSERT_TRUE(fs::exists(committed / name)) << name;
        total += fs::file_size(committed / name);
        // A change to the generator that alters even one byte of a listed file needs the package
        // to be regenerated and committed with it.
        EXPECT_EQ(GlbFile::ReadBytes((g->out / name).string()), GlbFile::ReadBytes((committed / name).string()))
            << name << " is stale: regenerate with carbuilder --out data/cars/testcar";
    }
    // The listed files together must stay below 2 MiB, 2097152 bytes.
    EXPECT_LT(total, 2u * 1024u * 1024u);
}

TEST(CarBuilder, RefusesAnOutputPathThatIsAFile) {
    fs::path file = fs::path(::testing::TempDir()) / ("carbuilder_file_" + std::to_string(getpid()));
    { std::ofstream(file) << "x"; }
    std::string error;
    EXPECT_FALSE(CarBuilder::Run(file, error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // The refusal must leave the existing file as it was, with its single byte.
    EXPECT_EQ(GlbFile::ReadBytes(file.string()), std::vector<uint8_t>{'x'});
    fs::remove(file);
}

}  // namespace
}  // namespace showroom
