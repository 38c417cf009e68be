/*
 * Checks shaders, materials, the per-renderer copies of materials and the loading of material
 * files. A Material takes its property set and defaults from a shader found by name and stores its
 * own values on top. MeshRenderer keeps slots that start out pointing at shared materials; asking
 * for materials() swaps in copies the renderer owns, so edits stay local to it. The file tests
 * feed JSON through DataAssetFile and compare the start of the error text, which gives the file
 * and the place of the mistake.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "engine/io/DataAssetFile.h"
#include "engine/io/LoadError.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLoaders.h"

namespace showroom {
namespace {

using test::RenderTest;

// The light map properties belong to the two baked shaders, and the rows for the other shaders
// check that they are absent there. Callers can therefore use HasProperty("_LMLerp") to tell a
// baked material from a plain one.
TEST(Shader, HasPropertyPerShader) {
    struct Case {
        const char* shader;
        const char* property;
        bool has;
    };
    const Case cases[] = {
        {"Showroom/BakedLit", "_LMOpen", true},     {"Showroom/BakedLit", "_LMClose", true},
        {"Showroom/BakedLit", "_RMOpen", true},     {"Showroom/BakedLit", "_RMClosed", true},
        {"Showroom/BakedLit", "_LMLerp", true},     {"Showroom/BakedLit", "_MainTex", true},
        {"Showroom/BakedLit", "_Color", true},      {"Showroom/BakedLit", "_OcclusionMap", false},
        {"Showroom/Lit", "_LMOpen", false},         {"Showroom/Lit", "_LMClose", false},
        {"Showroom/Lit", "_RMOpen", false},         {"Showroom/Lit", "_RMClosed", false},
        {"Showroom/Lit", "_LMLerp", false},         {"Showroom/Lit", "_Color", true},
        {"Showroom/Lit", "_OcclusionMap", true},    {"Showroom/Transparent", "_LMLerp", false},
        {"Showroom/BakedLitTransparent", "_LMLerp", true},
        {"Showroom/Unlit", "_MainTex", true},       {"Showroom/Unlit", "_Color", true},
        {"Showroom/Unlit", "_LMLerp", false},       {"Showroom/Unlit", "_Metallic", false},
        {"Showroom/Lit", "_lmlerp", false},  // names are case-sensitive
    };
    for (const Case& c : cases) {
        const Shader* s = Shader::Find(c.shader);
        ASSERT_NE(s, nullptr) << c.shader;
        // Nothing is set on this material, so the answer comes from the shader alone.
        Material m(s);
        EXPECT_EQ(m.HasProperty(c.property), c.has) << c.shader << " " << c.property;
    }
    // Find returns null for an unknown name and does not fall back. The fallback to Showroom/Lit
    // happens only when a material resolves its shaderName, as tested further down.
    EXPECT_EQ(Shader::Find("Standard"), nullptr);
    // Every property maps to a backend parameter with a plain name.
    for (const Shader* s : Shader::All())
        for (const ShaderProperty& p : s->properties()) {
            EXPECT_FALSE(p.deviceName.empty());
            EXPECT_NE(p.deviceName[0], '_') << s->name() << " " << p.name;
        }
}

TEST(Material, ValuesDefaultsCopiesAndVersions) {
    Material m(Shader::Find("Showroom/BakedLit"), "Paint");
    EXPECT_FLOAT_EQ(m.GetFloat("_LMLerp"), 1.0f);  // shader default: closed
    EXPECT_EQ(m.GetColor("_Color"), Color::White());
    // The version is read before the three writes, so a later comparison can show that changes to
    // a material are detectable without comparing its values.
    uint64_t v0 = m.Version();
    m.SetFloat("_LMLerp", 0.25f);
    m.SetColor("_Color", Color(0.5f, 0.f, 0.f));
    Texture tex(1, 1, {1, 2, 3, 4});
    m.SetTexture("_LMOpen", &tex);
    EXPECT_GT(m.Version(), v0);
    EXPECT_FLOAT_EQ(m.GetFloat("_LMLerp"), 0.25f);
    EXPECT_EQ(m.GetTexture("_LMOpen").Get(), &tex);
    // A texture property that was never set gives an empty reference.
    EXPECT_FALSE(m.GetTexture("_LMClose"));
    // A property the shader lacks is still kept and read back, and ignored when drawing.
    m.SetFloat("_Custom", 3.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Custom"), 3.0f);
    EXPECT_FALSE(m.HasProperty("_Custom"));

    Material copy(m);
    EXPECT_EQ(copy.name, "Paint");
    // A copy takes over name, values and texture references but gets an instance id of its own, so
    // anything keyed by id treats the two as different materials.
    EXPECT_NE(copy.InstanceId(), m.InstanceId());
    copy.SetFloat("_LMLerp", 0.75f);
    EXPECT_FLOAT_EQ(m.GetFloat("_LMLerp"), 0.25f);
    EXPECT_EQ(copy.GetTexture("_LMOpen").Get(), &tex);
    // A loader may write the shader's name; an unknown one falls back to Lit.
    copy.shaderName = "Showroom/Unlit";
    // Assigning shaderName is enough: the shader is resolved from the name afterwards, without a
    // further call.
    EXPECT_TRUE(copy.HasProperty("_MainTex"));
    EXPECT_FALSE(copy.HasProperty("_LMLerp"));
    copy.shaderName = "Nope";
    EXPECT_EQ(copy.shader().name(), "Showroom/Lit");
}

// Two renderers share one baked paint material, and the first also has a chrome one in slot 1. An
// edit that leaks out of one renderer would show up in the shared material or in the other
// renderer.
class PerInstanceMaterials : public RenderTest {
protected:
    void SetUp() override {
        shared = std::make_shared<Material>(Shader::Find("Showroom/BakedLit"), "Body_Paint");
        chrome = std::make_shared<Material>(Shader::Find("Showroom/Lit"), "Chrome");
        a = scene().CreateObject("a")->AddComponent<MeshRenderer>();
        b = scene().CreateObject("b")->AddComponent<MeshRenderer>();
        a->SetSharedMaterials({shared.get(), chrome.get()});
        b->SetSharedMaterials({shared.get()});
    }
    // These pointers own the materials. The renderers receive raw pointers, so the fixture keeps
    // the originals alive for the length of a test.
    std::shared_ptr<Material> shared, chrome;
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

TEST_F(PerInstanceMaterials, ReadingMakesOwnCopiesThatKeepTheName) {
    // This first call is what creates the copies, one per slot. Before it, the slots still refer
    // to the shared materials.
    std::vector<Ref<Material>> slots = a->materials();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_NE(slots[0].Get(), shared.get());
    EXPECT_NE(slots[1].Get(), chrome.get());
    EXPECT_EQ(slots[0]->name, "Body_Paint");
    EXPECT_EQ(slots[1]->name, "Chrome");
    EXPECT_TRUE(a->OwnsMaterial(slots[0].Get()));
    // Reading again returns the same copies.
    EXPECT_EQ(a->materials()[0].Get(), slots[0].Get());
    EXPECT_EQ(a->material().Get(), slots[0].Get());

    slots[0]->SetFloat("_LMLerp", 0.0f);
    // Writing back copies the renderer already owns keeps them as they are, so the 0 set above
    // survives instead of being lost in a fresh copy.
    a->SetMaterials(slots);
    EXPECT_FLOAT_EQ(a->materials()[0]->GetFloat("_LMLerp"), 0.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_LMLerp"), 1.0f);
    EXPECT_EQ(b->sharedMaterials()[0].Get(), shared.get());
    // The second renderer makes its copy only now, from the untouched shared material, and so
    // still reads the default of 1.
    EXPECT_FLOAT_EQ(b->materials()[0]->GetFloat("_LMLerp"), 1.0f);
    EXPECT_NE(b->materials()[0].Get(), a->materials()[0].Get());
}

TEST_F(PerInstanceMaterials, WritingASharedMaterialBackCopiesItAgainAndReleasesTheOldCopy) {
    auto slots = a->materials();
    // A Ref does not keep its material alive. It turns empty once the material is destroyed, which
    // lets the test see the release.
    Ref<Material> oldCopy = slots[0];
    auto preset = std::make_shared<Material>(Shader::Find("Showroom/BakedLit"), "Blue");
    slots[0] = preset.get();
    a->SetMaterials(slots);
    EXPECT_FALSE(oldCopy);  // the replaced copy is gone
    EXPECT_EQ(a->sharedMaterials()[0].Get(), preset.get());
    auto again = a->materials();
    // The preset is not owned by the renderer, so the next read copies it just as it did the first
    // shared material. Without that copy the blue set below would end up in the preset itself.
    EXPECT_NE(again[0].Get(), preset.get());
    EXPECT_EQ(again[0]->name, "Blue");
    EXPECT_EQ(again[1].Get(), slots[1].Get());  // the kept copy stays
    again[0]->SetColor("_Color", Color(0, 0, 1));
    EXPECT_EQ(preset->GetColor("_Color"), Color::White());
}

// Covers the hand-over of ownership when a scene object is cloned: the clone first shares the
// original's copies, must survive the original's destruction, and takes its own copies at its
// first read.
TEST_F(PerInstanceMaterials, InstantiatedRendererMakesItsOwnCopies) {
    auto slots = a->materials();
    slots[0]->SetFloat("_LMLerp", 0.5f);
    SceneObject* clone = scene().Instantiate(*a->gameObject());
    auto* c = clone->GetComponent<MeshRenderer>();
    ASSERT_NE(c, nullptr);
    // The copy starts from the original's slots and keeps them alive...
    EXPECT_EQ(c->sharedMaterials()[0].Get(), slots[0].Get());
    scene().DestroyImmediate(a->gameObject());
    ASSERT_TRUE(c->sharedMaterials()[0]);
    // ...but edits go to copies of its own.
    const Material* original = slots[0].Get();
    auto mine = c->materials();
    EXPECT_NE(mine[0].Get(), original);
    EXPECT_TRUE(c->OwnsMaterial(mine[0].Get()));
    EXPECT_FLOAT_EQ(mine[0]->GetFloat("_LMLerp"), 0.5f);
    EXPECT_FALSE(slots[0]);  // nobody holds the destroyed renderer's copy any more
}

// The active list must hold exactly the renderers that are enabled, on an active object and not
// destroyed, since a stale entry would be a dangling pointer.
TEST_F(PerInstanceMaterials, ActiveListFollowsEnableAndDestroy) {
    auto has = [](MeshRenderer* r) {
        auto& l = MeshRenderer::Active();
        return std::find(l.begin(), l.end(), r) != l.end();
    };
    EXPECT_TRUE(has(a));
    a->SetEnabled(false);
    EXPECT_FALSE(has(a));
    a->SetEnabled(true);
    b->gameObject()->SetActive(false);
    EXPECT_TRUE(has(a));
    EXPECT_FALSE(has(b));
    scene().DestroyImmediate(a->gameObject());
    // One renderer is destroyed and the other sits on an inactive object, so nothing is left in
    // the list.
    EXPECT_EQ(MeshRenderer::Active().size(), 0u);
}

TEST_F(PerInstanceMaterials, RegisteredFieldsReachTheMaterials) {
    const TypeDesc* d = TypeRegistry::Get().Find("MeshRenderer");
    ASSERT_NE(d, nullptr);
    for (const char* f : {"materials", "sharedMaterials", "mesh", "castShadows"}) EXPECT_NE(d->FindField(f), nullptr) << f;
    std::vector<const Object*> seen;
    // materials() has not been called in this test, so the slots visited still refer to the shared
    // originals, and those are the addresses to look for.
    VisitReferences(*a, [&](RefBase& r, const FieldType&) { seen.push_back(r.GetObject()); });
    EXPECT_NE(std::find(seen.begin(), seen.end(), shared.get()), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), chrome.get()), seen.end());
    ASSERT_NE(TypeRegistry::Get().Find("Camera"), nullptr);
    EXPECT_NE(TypeRegistry::Get().Find("Camera")->FindField("fieldOfView"), nullptr);
    ASSERT_NE(TypeRegistry::Get().Find("Light"), nullptr);
    EXPECT_NE(TypeRegistry::Get().Find("Material")->FindField("values"), nullptr);
}

// Material data files: an authored typo is refused with the file and the place, never drawn
// with a stand-in.
class MaterialFile : public RenderTest {
protected:
    // The loaders are registered before a test uses the store, which needs them to load a Material
    // by path.
    MaterialFile() : store(SHOWROOM_DATA_DIR) { RegisterRenderLoaders(store); }
    // The load error of a material file with these fields; empty when it loads.
    std::string ErrorOf(const nlohmann::json& fields) {
        // Only LoadError is turned into text. Another exception type passes through and fails the
        // test, so a crash in parsing cannot look like a proper refusal. The file name given to
        // Build is the prefix of the expected messages.
        try {
            DataAssetFile::Build({{"type", "Material"}, {"fields", fields}}, "paint.asset.json", &store);
            return {};
        } catch (const LoadError& e) {
            return e.what();
        }
    }
    AssetStore store;
};

TEST_F(MaterialFile, ShaderPropertiesAndValueKindsAreChecked) {
    using nlohmann::json;
    // Valid entries shared by several cases. The same light map entry loads under the baked shader
    // and is refused under Showroom/Lit, so the shader decides, not the entry.
    const json color = {{"name", "_Color"}, {"value", {1, 0, 0, 1}}};
    const json lightMap = {{"name", "_LMOpen"}, {"texture", "cars/testcar/lm_open.png"}, {"isTexture", true}};
    struct Case {
        const char* what;
        json fields;
        const char* error;  // the whole line up to the list of choices; empty: loads
    };
    // In these braces a list of pairs that start with a string becomes a JSON object and other
    // lists become arrays, hence the extra pair around a single entry of values. The number in an
    // expected path is the position in that array, from 0: a bad second entry is reported at
    // /fields/values/1.
    const Case cases[] = {
        {"baked shader with its maps", {{"shader", "Showroom/BakedLit"}, {"values", {color, lightMap}}}, ""},
        {"no texture on purpose", {{"shader", "Showroom/Unlit"}, {"values", {{{"name", "_MainTex"}, {"isTexture", true}}}}}, ""},
        {"no shader", {{"values", {color}}}, "paint.asset.json: at /fields/shader: expected a shader name, one of"},
        {"empty shader", {{"shader", ""}}, "paint.asset.json: at /fields/shader: expected a shader name, one of"},
        {"unknown shader", {{"shader", "Standard"}}, "paint.asset.json: at /fields/shader: expected one of the shaders"},
        {"unknown property", {{"shader", "Showroom/Lit"}, {"values", {color, {{"name", "_Colour"}, {"value", {1, 1, 1, 1}}}}}},
         "paint.asset.json: at /fields/values/1/name: expected a property of Showroom/Lit"},
        {"property of another shader", {{"shader", "Showroom/Lit"}, {"values", {lightMap}}},
         "paint.asset.json: at /fields/values/0/name: expected a property of Showroom/Lit"},
        {"empty property name", {{"shader", "Showroom/Unlit"}, {"values", {{{"value", {1, 1, 1, 1}}}}}},
         "paint.asset.json: at /fields/values/0/name: expected a property of Showroom/Unlit"},
        {"property set twice", {{"shader", "Showroom/Lit"}, {"values", {color, color}}},
         "paint.asset.json: at /fields/values/1/name: expected each property once, \"_Color\" is also set at /values/0"},
        {"value for a texture", {{"shader", "Showroom/Unlit"}, {"values", {{{"name", "_MainTex"}, {"value", {1, 0, 0, 0}}}}}},
         "paint.asset.json: at /fields/values/0: expected a texture for \"_MainTex\", got a value"},
        {"texture for a value", {{"shader", "Showroom/Lit"}, {"values", {{{"name", "_Metallic"}, {"texture", "cars/testcar/lm_open.png"}}}}},
         "paint.asset.json: at /fields/values/0: expected a value for \"_Metallic\", got a texture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error = ErrorOf(c.fields);
        if (*c.error == 0) {
            EXPECT_EQ(error, "");
        } else {
            // rfind with position 0 matches only at the start of the text, so this is a prefix
            // test. The list of choices that follows may change without breaking the case.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
    // The choices are named, so the fix is in the message.
    EXPECT_NE(ErrorOf({{"shader", "Standard"}}).find("\"Showroom/BakedLit\""), std::string::npos);
    // Only the properties of the named shader are offered, so Showroom/Unlit lists its two.
    EXPECT_NE(ErrorOf({{"shader", "Showroom/Unlit"}, {"values", {{{"name", "_Colour"}}}}}).find("\"_Color\", \"_MainTex\""),
              std::string::npos);
}

// Loads two material files from the data folder through the store, by path. Having _LMLerp also
// shows that they kept a baked shader, because Showroom/Lit, the fallback for unknown names, lacks
// that property.
TEST_F(MaterialFile, ShippedMaterialsLoad) {
    for (const char* path : {"materials/testcar/paint_red.asset.json", "materials/testcar/panel_blue.asset.json"}) {
        std::string error;
        auto m = store.Load<Material>(path, error);
        ASSERT_TRUE(m) << error;
        EXPECT_TRUE(m->HasProperty("_LMLerp")) << path;
    }
}

}  // namespace
}  // namespace showroom
