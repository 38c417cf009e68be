/*
 * Imports glTF models and compares the resulting objects, meshes, materials, variants, clips and
 * warnings with expected values. The test car is loaded a single time for its suite and shared by
 * the tests there; the other tests build a document in memory or write a small file and import
 * that. Documents enter through FromDocument and files through Import, and what the import drops
 * shows up both in the fixture's captured log and in the model's own warning list. Small helpers
 * look objects up by path and turn renderer slots into names, so expectations can be written as
 * plain strings.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelImporter.h"
#include "engine/render/ModelVariants.h"
#include "engine/render/gltf/GltfDocument.h"
#include "engine/render/gltf/GltfReader.h"

namespace showroom {
namespace {

using test::RenderTest;

std::vector<std::string> SlotNames(const SceneObject* o) {
    std::vector<std::string> out;
    auto* r = o ? o->GetComponent<MeshRenderer>() : nullptr;
    if (!r) return out;
    for (auto& m : r->sharedMaterials()) out.push_back(m ? m->name : "<none>");
    return out;
}

// The path starts below the model's root, so it is "TestCar/Body" and not "testcar/TestCar/Body".
// An unknown path gives null, which tests that go on to dereference the result have to rule out
// first.
SceneObject* Node(const ModelAsset& model, const std::string& path) {
    Transform* t = model.Root()->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// The tolerance applies to each axis separately, not to the distance. A failure is reported at the
// lines in here, so the values in the message are the clue to which call went wrong.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TestCarImport : public RenderTest {
protected:
    static void SetUpTestSuite() {
        // Runs before the first fixture object of the suite exists, so the registration in the
        // RenderTest constructor has not happened yet and the import needs its own.
        RegisterRenderTypes();
        std::string error;
        model_ = ModelImporter::Import(std::string(SHOWROOM_DATA_DIR) + "/cars/testcar/testcar.glb", error);
        // Kept for SetUp, which prints it in every test of the suite when the import gave no
        // model.
        error_ = error;
    }
    static void TearDownTestSuite() { model_.reset(); }
    // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests below
    // use model_ without checking it.
    void SetUp() override { ASSERT_TRUE(model_) << error_; }
    static std::shared_ptr<ModelAsset> model_;
    static std::string error_;
};
std::shared_ptr<ModelAsset> TestCarImport::model_;
std::string TestCarImport::error_;

TEST_F(TestCarImport, NodesBecomeNamedObjectsWithOneSlotPerPrimitive) {
    EXPECT_EQ(model_->Root()->name, "testcar");
    struct Case {
        const char* path;
        std::vector<std::string> slots;
    };
    // Slots are listed in primitive order, so a swapped pair fails as well as a missing name.
    // Body, for example, must give Body_Paint at 0 and Chrome at 1.
    const Case cases[] = {
        {"TestCar/Body", {"Body_Paint", "Chrome"}},
        {"TestCar/Windows", {"Glass"}},
        {"TestCar/Dashboard", {"Panel"}},
        {"TestCar/Dashboard/SteeringWheel", {"Interior", "Chrome"}},
        {"TestCar/Door_FL", {"Body_Paint", "Interior", "Glass", "Chrome"}},
        {"TestCar/Wheels_Sport/Wheel_Sport_RR", {"Tyre", "Rim_Sport"}},
        {"TestCar/Wheels_Classic/Wheel_Classic_FL", {"Tyre", "Rim_Classic"}},
        {"TestCar/Wheels_Sport", {}},  // a group without a mesh has no renderer
    };
    for (const Case& c : cases) {
        SceneObject* o = Node(*model_, c.path);
        ASSERT_NE(o, nullptr) << c.path;
        EXPECT_EQ(SlotNames(o), c.slots) << c.path;
        // Submeshes and material slots have to match one to one, or part of the mesh would have no
        // material. The group without a renderer skips this check.
        if (auto* r = o->GetComponent<MeshRenderer>()) {
          EXPECT_EQ(r->mesh->SubMeshCount(), c.slots.size()) << c.path;
        }
    }
    // Counts direct children only: the four-slot door counts as one, and the steering wheel, which
    // sits under Dashboard, is not included.
    EXPECT_EQ(Node(*model_, "TestCar")->transform()->childCount(), 15);
}

TEST_F(TestCarImport, MaterialsAreSharedAssetsNamedAsInTheFile) {
    // The same glTF material is one asset wherever it is used.
    auto* body = Node(*model_, "TestCar/Body")->GetComponent<MeshRenderer>();
    auto* door = Node(*model_, "TestCar/Door_FL")->GetComponent<MeshRenderer>();
    // Compares addresses, not names: two equal copies of Body_Paint would pass a name check, yet a
    // colour change on one would not reach the other.
    EXPECT_EQ(body->sharedMaterials()[0].Get(), door->sharedMaterials()[0].Get());
    Material* paint = model_->FindMaterial("Body_Paint");
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint, body->sharedMaterials()[0].Get());
    // Every primitive carries the light-map UVs, so car materials take the baked-light shader.
    EXPECT_EQ(paint->shader().name(), "Showroom/BakedLit");
    EXPECT_TRUE(paint->HasProperty("_LMLerp"));
    Color c = paint->GetColor("_Color");
    EXPECT_NEAR(c.r, 0.60f, 1e-4f);
    EXPECT_NEAR(c.g, 0.05f, 1e-4f);
    EXPECT_NEAR(paint->GetFloat("_Metallic"), 0.60f, 1e-4f);
    EXPECT_NEAR(paint->GetFloat("_Roughness"), 0.35f, 1e-4f);
    Material* glass = model_->FindMaterial("Glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_TRUE(glass->shader().transparent());
    EXPECT_NEAR(glass->GetColor("_Color").a, 0.35f, 1e-4f);
    // Wheels share one mesh.
    auto mesh = [&](const char* p) { return Node(*model_, p)->GetComponent<MeshRenderer>()->mesh.Get(); };
    // Front left and rear right of one set are the same mesh object, placed by their nodes. The
    // two sets need different meshes, as one carries Rim_Sport and the other Rim_Classic.
    EXPECT_EQ(mesh("TestCar/Wheels_Sport/Wheel_Sport_FL"), mesh("TestCar/Wheels_Sport/Wheel_Sport_RR"));
    EXPECT_NE(mesh("TestCar/Wheels_Sport/Wheel_Sport_FL"), mesh("TestCar/Wheels_Classic/Wheel_Classic_FL"));
    EXPECT_FALSE(mesh("TestCar/Body")->uv1.empty());
}

TEST_F(TestCarImport, FrameConversionMirrorsX) {
    // The door hinge sits on the car's left at +x in the file; our x points to the car's right.
    SceneObject* door = Node(*model_, "TestCar/Door_FL");
    // Only x changes sign: the hinge at (0.90, 0, 0.85) in the file ends up at (-0.90, 0, 0.85).
    ExpectNear(door->transform()->position(), {-0.90f, 0.0f, 0.85f});
    // The car's front stays on +z and the wheels stand on y = 0.
    Bounds b;
    for (auto* r : model_->Root()->GetComponentsInChildren<MeshRenderer>(true)) b.Encapsulate(r->bounds());
    EXPECT_NEAR(b.min.y, 0.0f, 0.02f);
    // More than 4 long in z and less than 2 wide in x: a conversion that swapped the two axes
    // would fail both checks, while a plain mirror in x leaves the sizes alone.
    EXPECT_GT(b.size().z, 4.0f);
    EXPECT_LT(b.size().x, 2.0f);
    SceneObject* front = Node(*model_, "TestCar/Wheels_Sport/Wheel_Sport_FL");
    SceneObject* rear = Node(*model_, "TestCar/Wheels_Sport/Wheel_Sport_RL");
    EXPECT_GT(front->transform()->position().z, rear->transform()->position().z);
    EXPECT_LT(front->transform()->position().x, 0.0f);  // front left
}

TEST_F(TestCarImport, InstantiatedCopySharesTheModelsAssets) {
    SceneObject* car = scene().Instantiate(*model_->Root());
    ASSERT_NE(car, nullptr);
    auto* door = car->transform()->Find("TestCar/Door_FL")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(door, nullptr);
    // Slot 1 of the door is Interior, as in the slot table of the first test. The address must be
    // that of the model's material, so instantiating has not duplicated it.
    EXPECT_EQ(door->sharedMaterials()[1].Get(), model_->FindMaterial("Interior"));
    EXPECT_TRUE(door->mesh);
    // The active list holds as many renderers as the model has, which are those of the copy. If
    // the model's own renderers were listed too, the count would be twice as high.
    EXPECT_EQ(MeshRenderer::Active().size(), model_->Root()->GetComponentsInChildren<MeshRenderer>(true).size());
}

// A hand-made document: one rotated node with a child, a two-primitive mesh, variants, a clip.
GltfDocument SmallDocument() {
    // The parts refer to each other by index, so the order of the lists matters: material 0 is Red
    // and 1 is Blue, node 0 is Parent and 1 is Child, and the only mesh and variant are both 0.
    GltfDocument d;
    GltfMaterial red, blue;
    red.name = "Red";
    red.baseColorFactor = {1, 0, 0, 1};
    blue.name = "Blue";
    d.materials = {red, blue};
    GltfPrimitive p;
    p.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    p.indices = {0, 1, 2};
    p.material = 0;
    // Reads as material 1 for variant 0, so choosing "Blue car" turns this primitive from Red to
    // Blue.
    p.variantMappings = {{1, {0}}};
    // Copies the geometry, so both primitives have three vertices and the indices 0, 1, 2. The
    // imported mesh then has to shift the second set. The mapping is cleared below so that only
    // slot 0 takes part in the variant.
    GltfPrimitive q = p;
    q.material = -1;  // no material: a default one
    q.variantMappings.clear();
    d.meshes.push_back({"Tri", {p, q}});
    GltfNode parent;
    parent.name = "Parent";
    parent.translation = {1, 2, 3};
    parent.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    parent.children = {1};
    GltfNode child;
    child.name = "Child";
    // The link is stored on both sides and has to agree: the parent lists node 1 as its child and
    // this names node 0 as the parent.
    child.parent = 0;
    child.translation = {0, 0, 1};
    child.mesh = 0;
    d.nodes = {parent, child};
    d.defaultSceneRoots = {0};
    d.variants = {"Blue car"};
    GltfAnimation a;
    a.name = "Open";
    // Two keys at 0 and 2.5 seconds with three components each: (0,0,0), then (1,0,0). The last
    // key time gives the clip length expected later.
    a.samplers.push_back({{0.0f, 2.5f}, {0, 0, 0, 1, 0, 0}, 3, GltfAnimation::Interpolation::Linear});
    // Sampler 0 drives the translation of node 1, which the importer turns into the path
    // "Parent/Child" and the property "localPosition".
    a.channels.push_back({0, 1, GltfAnimation::Path::Translation});
    d.animations.push_back(a);
    return d;
}

TEST_F(RenderTest, SmallDocumentHierarchyFrameVariantsAndClips) {
    auto model = ModelImporter::FromDocument(SmallDocument(), "small");
    SceneObject* parent = Node(*model, "Parent");
    SceneObject* child = Node(*model, "Parent/Child");
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    // In the file the child sits at parent + R(90 about y) * (0,0,1) = (2, 2, 3); mirrored: (-2, 2, 3).
    ExpectNear(parent->transform()->position(), {-1, 2, 3});
    ExpectNear(child->transform()->position(), {-2, 2, 3});
    EXPECT_EQ(SlotNames(child), (std::vector<std::string>{"Red", "Default"}));
    // Triangle winding is reversed with the mirror, so the computed normal faces the same way.
    const Mesh& mesh = *child->GetComponent<MeshRenderer>()->mesh;
    // Two primitives of three vertices are joined without sharing, although their positions are
    // equal.
    ASSERT_EQ(mesh.normals.size(), 6u);
    ExpectNear(mesh.normals[0], {0, 0, 1});
    ASSERT_EQ(mesh.subMeshes.size(), 2u);
    // The first submesh uses indices 0 to 2, so the second starts at offset 3. Its own first index
    // 0 is moved past the three vertices before it and becomes 3.
    EXPECT_EQ(mesh.subMeshes[1].indexOffset, 3u);
    EXPECT_EQ(mesh.indices[3], 3u);

    auto* variants = model->Root()->GetComponent<ModelVariants>();
    ASSERT_NE(variants, nullptr);
    EXPECT_EQ(variants->IndexOf("Blue car"), 0);
    EXPECT_EQ(variants->IndexOf("Green"), -1);
    auto bound = variants->BindingsOf(0);
    // Only the first primitive maps the variant, so there is one binding, for slot 0. The slot
    // with the default material stays out of it.
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0]->renderer.Get(), child->GetComponent<MeshRenderer>());
    EXPECT_EQ(bound[0]->slot, 0);
    EXPECT_EQ(bound[0]->material->name, "Blue");

    AnimationClip* clip = model->FindClip("Open");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 2.5f);
    ASSERT_EQ(clip->curves.size(), 1u);
    EXPECT_EQ(clip->curves[0].path, "Parent/Child");
    EXPECT_EQ(clip->curves[0].property, "localPosition");
    // Values are stored flat, three per key, so index 3 is the x of the second key. Curves need
    // the same mirror as the nodes, or the animated child would move to the wrong side.
    EXPECT_FLOAT_EQ(clip->curves[0].values[3], -1.0f);  // key (1,0,0) mirrored

    // The variant table follows an instantiated copy.
    SceneObject* copy = scene().Instantiate(*model->Root());
    auto* copiedVariants = copy->GetComponent<ModelVariants>();
    ASSERT_NE(copiedVariants, nullptr);
    // The binding must point at the copy's renderer. If it still held the model's, choosing a
    // variant on the copy would recolour the model instead.
    EXPECT_EQ(copiedVariants->bindings[0].renderer.Get(),
              copy->transform()->Find("Parent/Child")->gameObject()->GetComponent<MeshRenderer>());
}

TEST_F(RenderTest, BrokenFilesGiveErrorsNamingTheFile) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    auto dir = std::filesystem::temp_directory_path() / ("showroom_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* file;
        const char* content;
    };
    // Each file fails at a different stage: the first is no glTF at all, the second is JSON that
    // ends early, and the third parses but refers to mesh 7 in a file without meshes.
    const Case cases[] = {
        {"garbage.glb", "not a glb at all"},
        {"truncated.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": ["},
        {"badindex.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [{\"mesh\": 7}]}"},
    };
    for (const Case& c : cases) {
        // The stream is a temporary and closes at the end of this statement, so the content is on
        // disk before the import opens the file.
        std::ofstream(dir / c.file) << c.content;
        std::string error;
        auto model = ModelImporter::Import(dir / c.file, error);
        EXPECT_EQ(model, nullptr) << c.file;
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(LoadModelFile((dir / "missing.glb").string(), error), nullptr);
    EXPECT_NE(error.find("missing.glb"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

// A .gltf with a triangle and a line primitive, its buffer inline.
const char* const LINE_AND_TRIANGLE_GLTF = R"({
  "asset": {"version": "2.0"},
  "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "accessors": [{"bufferView": 0, "count": 3, "type": "VEC3", "componentType": 5126}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}, {"attributes": {"POSITION": 0}, "mode": 1}]}],
  "nodes": [{"name": "Tri", "mesh": 0}]
})";

TEST_F(RenderTest, ImportPrintsWhatTheReaderSkippedWithTheFileName) {
    auto dir = std::filesystem::temp_directory_path() / ("showroom_render_warn_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "lines.gltf") << LINE_AND_TRIANGLE_GLTF;
    std::string error;
    auto model = ModelImporter::Import(dir / "lines.gltf", error);
    ASSERT_TRUE(model) << error;
    // Index 1 is the second primitive. The first one names no mode and is therefore a triangle
    // list, the glTF default.
    const std::string line = (dir / "lines.gltf").string() + ": meshes[0].primitives[1]: mode 1 is not a triangle list, primitive skipped";
    // Comparing the whole list also proves that nothing else was warned about. The model keeps the
    // same text, file name included.
    EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{line});
    EXPECT_EQ(model->warnings, std::vector<std::string>{line});
    EXPECT_EQ(SlotNames(Node(*model, "Tri")).size(), 1u);
    std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, NodeChainsDeeperThanTheLimitAreCutWithAWarning) {
    GltfDocument d;
    d.source = "deep.glb";
    const int count = ModelImporter::MAX_NODE_DEPTH + 40;
    d.nodes.resize(size_t(count));
    // Builds one chain N0, N1, N2 and so on. Node 0 gets parent -1, which marks it as a root, and
    // the last node gets no child.
    for (int i = 0; i < count; ++i) {
        d.nodes[size_t(i)].name = "N" + std::to_string(i);
        d.nodes[size_t(i)].parent = i - 1;
        if (i + 1 < count) d.nodes[size_t(i)].children = {i + 1};
    }
    d.defaultSceneRoots = {0};
    auto model = ModelImporter::FromDocument(std::move(d), "deep");
    int depth = 0;
    // Follows the first child down and counts the steps, which equals the number of nodes kept
    // below the model's root.
    for (Transform* t = model->Root()->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
    EXPECT_EQ(depth, ModelImporter::MAX_NODE_DEPTH + 1);  // nodes 0..MAX below the model's root
    // The last node kept, not the first one lost. The 39 nodes after it are covered by a single
    // warning.
    const std::string cut = "N" + std::to_string(ModelImporter::MAX_NODE_DEPTH);
    const std::string line = "deep.glb: nodes[" + std::to_string(ModelImporter::MAX_NODE_DEPTH) + "]: node chain deeper than " +
                             std::to_string(ModelImporter::MAX_NODE_DEPTH) + " levels, the nodes below \"" + cut + "\" are left out";
    EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{line});
}

TEST_F(RenderTest, MaterialFeaturesTheShadersLackAreReported) {
    GltfDocument d = SmallDocument();
    d.source = "small.glb";
    GltfImage image;
    image.width = image.height = 1;
    image.rgba = {255, 255, 255, 255};
    d.images = {image};
    d.textures = {GltfTexture{}};
    d.textures[0].image = 0;
    d.textures[0].sampler = 0;
    GltfSampler clamp;
    // Only wrapS is changed; wrapT keeps its default, hence "CLAMP_TO_EDGE x REPEAT" in the
    // expected text.
    clamp.wrapS = GltfSampler::CLAMP_TO_EDGE;
    d.samplers = {clamp};
    d.materials[0].alphaMode = GltfMaterial::AlphaMode::Mask;
    // Texture 0 read with UV set 1. Both maps use the same texture, so its sampler warning must
    // appear once while the UV set warning appears for each map.
    d.materials[1].baseColorTexture = {0, 1};
    d.materials[1].occlusionTexture = {0, 1};  // Lit reads occlusion from set 0 as well
    auto model = ModelImporter::FromDocument(std::move(d), "small");
    const std::vector<std::string> expected = {
        "small.glb: materials[0]: alphaMode MASK is drawn opaque, without cut-outs",
        "small.glb: textures[0]: sampler 0 wraps with CLAMP_TO_EDGE x REPEAT, textures are drawn repeating",  // once
        "small.glb: materials[1].baseColorTexture: texCoord 1, the shader reads this map with UV set 0",
        "small.glb: materials[1].occlusionTexture: texCoord 1, the shader reads this map with UV set 0",
    };
    // The order counts too: the texture is reported after material 0 and before the two maps of
    // material 1 that use it.
    EXPECT_EQ(log.Lines(LogLevel::Warning), expected);
    EXPECT_TRUE(model->FindMaterial("Blue")->mainTexture());  // still drawn with the texture
}

// An image the reader could not decode stands in as white: neutral as colour, left out as normals.
TEST_F(RenderTest, PlaceholderImageIsNoNormalMap) {
    GltfDocument d = SmallDocument();
    GltfImage image;
    image.width = image.height = 1;
    image.rgba = {255, 255, 255, 255};
    image.placeholder = true;
    d.images = {image};
    d.textures = {GltfTexture{}};
    d.textures[0].image = 0;
    d.materials[1].baseColorTexture = {0, 0};
    d.materials[1].normalTexture = {0, 0};
    // Passed without a move because the same document is changed and imported again below.
    auto model = ModelImporter::FromDocument(d, "small");
    Material* m = model->FindMaterial("Blue");
    ASSERT_TRUE(m && m->mainTexture());
    EXPECT_EQ(m->mainTexture()->pixels, (std::vector<uint8_t>{255, 255, 255, 255}));
    // White read as a normal would mean the direction (1, 1, 1), which tilts the lighting
    // everywhere, so having no map is the neutral choice.
    EXPECT_FALSE(m->GetTexture("_BumpMap"));

    d.images[0].placeholder = false;  // the same picture decoded from the file is used as given
    auto decoded = ModelImporter::FromDocument(d, "small");
    EXPECT_TRUE(decoded->FindMaterial("Blue")->GetTexture("_BumpMap"));
}

TEST_F(RenderTest, ImportWarningsPastTheLimitAreCountedInOneLine) {
    GltfDocument d = SmallDocument();
    d.source = "many.glb";
    const size_t limit = GltfReader::Limits{}.maxWarnings;
    // Fills the list with copies of the first material up to limit + 7. Each gives one alpha mode
    // warning, so the first ones up to the limit are listed and the other 7 become one closing
    // line: limit + 1 in total.
    d.materials.resize(limit + 7, d.materials[0]);
    for (GltfMaterial& m : d.materials) m.alphaMode = GltfMaterial::AlphaMode::Mask;
    auto model = ModelImporter::FromDocument(std::move(d), "many");
    auto lines = log.Lines(LogLevel::Warning);
    ASSERT_EQ(lines.size(), limit + 1);
    EXPECT_EQ(lines.back(), "many.glb: 7 more warnings not listed");
    EXPECT_EQ(model->warnings, lines);
}

// The fuzz seed holding every value the reader forgives still imports, and shows what is left.
TEST_F(RenderTest, ForgivenFileImportsWhatRemainsAndPrintsEveryWarning) {
    const std::filesystem::path file = std::filesystem::path(SHOWROOM_TEST_DIR) / "../../../engine/render/gltf/fuzz/seeds/forgiven.glb";
    std::string error;
    auto model = ModelImporter::Import(file, error);
    ASSERT_TRUE(model) << error;
    SceneObject* node = Node(*model, "Root/Node 1");
    ASSERT_NE(node, nullptr);
    auto* r = node->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMaterials().size(), 1u);  // two of three primitives had positions that are not finite
    const Mesh& mesh = *r->mesh;
    EXPECT_TRUE(mesh.IsValid());
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size());  // computed in place of the dropped ones
    EXPECT_TRUE(mesh.uv1.empty());
    EXPECT_EQ(model->materials[0]->shader().name(), "Showroom/Lit");  // no baked-light set left
    for (const glm::vec3& p : mesh.positions) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    ASSERT_EQ(model->clips.size(), 1u);
    // The clip itself survives with its curves dropped, so code that plays clips has to cope with
    // an empty one.
    EXPECT_TRUE(model->clips[0]->curves.empty());
    EXPECT_EQ(log.Lines(LogLevel::Warning), model->warnings);
    // A lower bound, so a new kind of warning does not break the test.
    EXPECT_GE(model->warnings.size(), 19u);
    // rfind with position 0 matches only at the start, so this asks whether the warning begins
    // with the file's path.
    for (const std::string& w : model->warnings) EXPECT_EQ(w.rfind(file.string() + ": ", 0), 0u) << w;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string() + ": materials[0]: alphaMode MASK is drawn opaque, without cut-outs"));
}

}  // namespace
}  // namespace showroom
