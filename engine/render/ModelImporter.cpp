/*
 * Turns a glTF document into a ModelAsset: the data is converted to the left-handed frame, then
 * materials, meshes, nodes, variants and clips are built in that order. Nodes refer to finished
 * meshes and materials, while variants and clips find their targets in the tables filled as nodes
 * are built. What cannot be shown becomes a warning on the model, logged at the end, and the
 * import goes on. The name and index lookups of models and variants are here as well.
 */
#include "engine/render/ModelImporter.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelVariants.h"
#include "engine/render/gltf/ConvertToLeftHanded.h"
#include "engine/render/gltf/GltfReader.h"

namespace showroom {

namespace {

// Working state of one import. Its raw pointers refer to objects owned by the model, and doc is
// only a reference, so the document must outlive the builder.
struct Builder {
    explicit Builder(GltfDocument& d) : doc(d), model(std::make_shared<ModelAsset>()) {}
    GltfDocument& doc;
    std::shared_ptr<ModelAsset> model;
    // The colour space is part of the key because srgb is a flag on the texture: one glTF texture
    // used both as colour and as data becomes two Texture objects.
    std::map<std::pair<int, bool>, Texture*> textures;  // (glTF texture, sRGB) -> texture
    std::vector<Material*> materials;                   // by glTF material
    // Kept out of materials, so that list still lines up with the glTF indices.
    Material* fallback = nullptr;
    std::vector<Mesh*> meshes;                          // by glTF mesh
    std::vector<SceneObject*> nodeObjects;              // by glTF node
    std::vector<std::string> nodePaths;                 // below the model's root
    std::string source;                                 // the file, for warnings

    // As many as the reader keeps; the rest are counted in one last line.
    size_t ownWarnings = 0;
    // Counts each call but stores only up to the limit. With a limit of 3 and five calls, three
    // lines are kept and Build adds one saying 2 more. The reader's own warnings do not use up
    // this count.
    void Warn(const std::string& where, const std::string& what) {
        if (ownWarnings++ < GltfReader::Limits{}.maxWarnings) model->warnings.push_back(source + ": " + where + ": " + what);
    }

    // Returns null for a bad index or an image that gives no texture; callers then leave the
    // property unset.
    Texture* TextureFor(const GltfMaterial::TextureRef& ref, bool srgb) {
        if (ref.texture < 0 || ref.texture >= int(doc.textures.size())) return nullptr;
        auto key = std::make_pair(ref.texture, srgb);
        if (auto it = textures.find(key); it != textures.end()) return it->second;
        const GltfTexture& gt = doc.textures[size_t(ref.texture)];
        WarnAboutWrapping(ref.texture, gt);
        Texture* out = nullptr;
        if (gt.image >= 0 && gt.image < int(doc.images.size())) {
            const GltfImage& img = doc.images[size_t(gt.image)];
            auto t = std::make_shared<Texture>(img.width, img.height, img.rgba);
            if (t->width > 0) {
                t->srgb = srgb;
                // The texture's own name wins, then the image's, then a numbered one such as
                // "Texture 3".
                t->name = !gt.name.empty() ? gt.name : !img.name.empty() ? img.name : "Texture " + std::to_string(ref.texture);
                model->textures.push_back(t);
                out = t.get();
            }
        }
        // Null is stored too, so a texture that could not be made is not tried again.
        textures[key] = out;
        return out;
    }

    // A bad index answers false, which is harmless because TextureFor then returns null for the
    // same reference.
    bool PlaceholderImage(const GltfMaterial::TextureRef& ref) const {
        if (ref.texture < 0 || ref.texture >= int(doc.textures.size())) return false;
        const int image = doc.textures[size_t(ref.texture)].image;
        return image >= 0 && image < int(doc.images.size()) && doc.images[size_t(image)].placeholder;
    }

    // Textures are drawn repeating whatever their sampler asks; said once per texture.
    std::vector<bool> wrapWarned;
    void WarnAboutWrapping(int texture, const GltfTexture& gt) {
        if (gt.sampler < 0 || gt.sampler >= int(doc.samplers.size())) return;
        // The cache in TextureFor does not replace this flag: a texture used both as sRGB and as
        // linear gets here twice.
        wrapWarned.resize(doc.textures.size(), false);
        const GltfSampler& s = doc.samplers[size_t(gt.sampler)];
        if ((s.wrapS == GltfSampler::REPEAT && s.wrapT == GltfSampler::REPEAT) || wrapWarned[size_t(texture)]) return;
        wrapWarned[size_t(texture)] = true;
        auto name = [](int wrap) {
            return wrap == GltfSampler::CLAMP_TO_EDGE ? "CLAMP_TO_EDGE" : wrap == GltfSampler::MIRRORED_REPEAT ? "MIRRORED_REPEAT" : "REPEAT";
        };
        Warn("textures[" + std::to_string(texture) + "]", "sampler " + std::to_string(gt.sampler) + " wraps with " + name(s.wrapS) +
                                                             " x " + name(s.wrapT) + ", textures are drawn repeating");
    }

    void BuildMaterials() {
        // Materials read by a primitive with a second UV set get the baked-light shader.
        std::vector<bool> baked(doc.materials.size(), false);
        for (const GltfMesh& m : doc.meshes)
            for (const GltfPrimitive& p : m.primitives) {
                // Variant materials count as well, since a variant puts them on the same
                // primitive. One primitive with uv1 is enough to give the material the baked
                // shader wherever it is used.
                auto mark = [&](int i) {
                    if (i >= 0 && i < int(baked.size()) && !p.uv1.empty()) baked[size_t(i)] = true;
                };
                mark(p.material);
                for (const auto& vm : p.variantMappings) mark(vm.material);
            }
        // Built in document order, one for one, so a glTF material index is also an index into
        // materials.
        for (size_t i = 0; i < doc.materials.size(); ++i) {
            const GltfMaterial& g = doc.materials[i];
            bool blend = g.alphaMode == GltfMaterial::AlphaMode::Blend;
            // For example, a blended material on a primitive with uv1 gets
            // Showroom/BakedLitTransparent, while a masked one without uv1 gets Showroom/Lit.
            const char* shaderName = baked[i] ? (blend ? "Showroom/BakedLitTransparent" : "Showroom/BakedLit")
                                              : (blend ? "Showroom/Transparent" : "Showroom/Lit");
            auto m = std::make_shared<Material>(Shader::Find(shaderName), g.name);
            m->SetColor("_Color", Color(g.baseColorFactor.x, g.baseColorFactor.y, g.baseColorFactor.z, g.baseColorFactor.w));
            m->SetFloat("_Metallic", g.metallicFactor);
            m->SetFloat("_Roughness", g.roughnessFactor);
            m->SetFloat("_BumpScale", g.normalScale);
            // Strength is folded into the colour, so components may exceed 1: a factor of (1, 0.5,
            // 0) with strength 4 is stored as (4, 2, 0).
            glm::vec3 e = g.emissiveFactor * g.emissiveStrength;
            m->SetColor("_EmissionColor", Color(e.x, e.y, e.z, 1.0f));
            const std::string where = "materials[" + std::to_string(i) + "]";
            // What the shaders cannot show is said, the material is still drawn.
            if (g.alphaMode == GltfMaterial::AlphaMode::Mask) Warn(where, "alphaMode MASK is drawn opaque, without cut-outs");
            // Without a texture the property is not set at all, which leaves the shader's default
            // in force.
            auto tex = [&](const char* property, const char* key, const GltfMaterial::TextureRef& ref, bool srgb) {
                Texture* t = TextureFor(ref, srgb);
                if (!t) return;
                m->SetTexture(property, t);
                // Every map is sampled with the first UV set; the reader warned about sets past 1.
                if (ref.texCoord == 1) Warn(where + "." + key, "texCoord 1, the shader reads this map with UV set 0");
            };
            // Base colour and emission are colours and are marked sRGB; the metallic-roughness,
            // normal and occlusion maps hold plain numbers and stay linear.
            tex("_MainTex", "baseColorTexture", g.baseColorTexture, true);
            tex("_MetallicGlossMap", "metallicRoughnessTexture", g.metallicRoughnessTexture, false);
            // A white placeholder would tilt every normal: no normal map is the neutral one.
            if (!PlaceholderImage(g.normalTexture)) tex("_BumpMap", "normalTexture", g.normalTexture, false);
            tex("_EmissionMap", "emissiveTexture", g.emissiveTexture, true);
            // When the shader does not read this map, skipping the call also avoids building a
            // texture and warning about it for nothing.
            if (m->HasProperty("_OcclusionMap")) tex("_OcclusionMap", "occlusionTexture", g.occlusionTexture, false);
            model->materials.push_back(m);
            materials.push_back(m.get());
        }
    }

    // An index outside the list, such as -1, gets one default material shared by the whole model.
    // It is made on first need and appended after the file's own materials.
    Material* MaterialAt(int index) {
        if (index >= 0 && index < int(materials.size())) return materials[size_t(index)];
        if (!fallback) {
            auto m = std::make_shared<Material>(&Shader::Default(), "Default");
            model->materials.push_back(m);
            fallback = m.get();
        }
        return fallback;
    }

    // Appends one normal per position, so the stream stays in step with the vertices. Faces are
    // averaged only across shared indices; vertices duplicated at the same place keep a hard edge.
    static void SmoothNormals(const GltfPrimitive& p, std::vector<glm::vec3>& out) {
        std::vector<glm::vec3> n(p.positions.size(), glm::vec3(0.0f));
        // Leftover indices that do not fill a triangle are ignored: with 7 indices, triangles
        // start at 0 and 3 only.
        for (size_t i = 0; i + 2 < p.indices.size(); i += 3) {
            uint32_t a = p.indices[i], b = p.indices[i + 1], c = p.indices[i + 2];
            if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
            // Counter-clockwise front faces in a left-handed frame: the normal is (c-a) x (b-a).
            glm::vec3 f = glm::cross(p.positions[c] - p.positions[a], p.positions[b] - p.positions[a]);
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // large faces weigh more in the average.
            n[a] += f;
            n[b] += f;
            n[c] += f;
        }
        for (glm::vec3& v : n) {
            float len = glm::length(v);
            // A vertex that no triangle uses, or whose faces cancel out, has length zero; it gets
            // straight up rather than a division by zero.
            out.push_back(len > 0.0f ? v / len : glm::vec3(0.0f, 1.0f, 0.0f));
        }
    }

    // Joins the primitives of each glTF mesh into one Mesh with a sub-mesh per primitive.
    // BuildNode fills the material slots in the same primitive order, which is what pairs sub-mesh
    // i with slot i.
    void BuildMeshes() {
        for (size_t mi = 0; mi < doc.meshes.size(); ++mi) {
            const GltfMesh& g = doc.meshes[mi];
            auto mesh = std::make_shared<Mesh>();
            mesh->name = g.name.empty() ? "Mesh " + std::to_string(mi) : g.name;
            // Tangents are kept only if all primitives bring them. Nothing fills in missing ones
            // here, and a partial stream would fail Mesh::IsValid.
            bool allTangents = !g.primitives.empty();
            for (const GltfPrimitive& p : g.primitives) allTangents = allTangents && !p.tangents.empty();
            for (const GltfPrimitive& p : g.primitives) {
                // Indices count from 0 within each primitive and must be shifted: after a first
                // primitive of 24 vertices, index 0 of the second becomes 24.
                const uint32_t base = uint32_t(mesh->positions.size());
                const size_t n = p.positions.size();
                mesh->positions.insert(mesh->positions.end(), p.positions.begin(), p.positions.end());
                if (p.normals.size() == n) mesh->normals.insert(mesh->normals.end(), p.normals.begin(), p.normals.end());
                else SmoothNormals(p, mesh->normals);
                if (allTangents) mesh->tangents.insert(mesh->tangents.end(), p.tangents.begin(), p.tangents.end());
                // A primitive lacking this set is padded with zeros, because a stream must have
                // one entry per position.
                auto uv = [&](std::vector<glm::vec2>& dst, const std::vector<glm::vec2>& src) {
                    if (src.size() == n) dst.insert(dst.end(), src.begin(), src.end());
                    else dst.insert(dst.end(), n, glm::vec2(0.0f));
                };
                uv(mesh->uv0, p.uv0);
                uv(mesh->uv1, p.uv1);
                SubMesh sub{uint32_t(mesh->indices.size()), uint32_t(p.indices.size())};
                for (uint32_t i : p.indices) mesh->indices.push_back(base + i);
                mesh->subMeshes.push_back(sub);
            }
            // A stream that no primitive had stays empty.
            auto anyOf = [&](auto member) {
                return std::any_of(g.primitives.begin(), g.primitives.end(), [&](const GltfPrimitive& p) { return !(p.*member).empty(); });
            };
            // Otherwise the padding zeros would pass for real UVs.
            if (!anyOf(&GltfPrimitive::uv0)) mesh->uv0.clear();
            if (!anyOf(&GltfPrimitive::uv1)) mesh->uv1.clear();
            mesh->RecalculateBounds();
            model->meshes.push_back(mesh);
            meshes.push_back(mesh.get());
        }
    }

    // Builds a node and everything below it, depth first, and hands ownership to the caller, who
    // attaches it. The index must be in range and both node tables already sized.
    std::unique_ptr<SceneObject> BuildNode(int index, const std::string& parentPath, int depth) {
        const GltfNode& n = doc.nodes[size_t(index)];
        auto obj = std::make_unique<SceneObject>(n.name);
        Transform* t = obj->transform();
        t->SetLocalPosition(n.translation);
        t->SetLocalRotation(n.rotation);
        t->SetLocalScale(n.scale);
        // Paths start below the model's root: a node "Door" under a scene root "Body" gets
        // "Body/Door". Clips use these paths to name their targets.
        std::string path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
        // Recorded before the children are visited, because a filled entry marks the node as
        // taken; a node listed under two parents goes to the first one reached.
        nodeObjects[size_t(index)] = obj.get();
        nodePaths[size_t(index)] = path;
        if (n.mesh >= 0 && n.mesh < int(meshes.size())) {
            auto* r = obj->AddComponent<MeshRenderer>();
            r->mesh = meshes[size_t(n.mesh)];
            std::vector<Ref<Material>> slots;
            for (const GltfPrimitive& p : doc.meshes[size_t(n.mesh)].primitives) slots.push_back(MaterialAt(p.material));
            r->SetSharedMaterials(std::move(slots));
        }
        // The reader validated the hierarchy (no cycles); the depth bound keeps recursion and
        // every later walk of the hierarchy shallow.
        if (depth >= ModelImporter::MAX_NODE_DEPTH && !n.children.empty()) {
            Warn("nodes[" + std::to_string(index) + "]", "node chain deeper than " + std::to_string(ModelImporter::MAX_NODE_DEPTH) +
                                                             " levels, the nodes below \"" + n.name + "\" are left out");
            return obj;
        }
        for (int c : n.children)
            if (c >= 0 && c < int(doc.nodes.size()) && !nodeObjects[size_t(c)])
                Scene::AppendDetachedChild(*obj, BuildNode(c, path, depth + 1));
        return obj;
    }

    // Flattens the variant mappings into one binding per node, slot and variant. A primitive that
    // maps one material to variants 0 and 1 gives two bindings on each built node using that mesh.
    void BuildVariants() {
        if (doc.variants.empty()) return;
        auto* v = model->root->AddComponent<ModelVariants>();
        v->variants = doc.variants;
        for (size_t ni = 0; ni < doc.nodes.size(); ++ni) {
            SceneObject* o = nodeObjects[ni];
            int mesh = doc.nodes[ni].mesh;
            if (!o || mesh < 0 || mesh >= int(doc.meshes.size())) continue;
            // BuildNode added a renderer under the same range test, as meshes has one entry per
            // document mesh, so a built node that gets this far has one.
            auto* r = o->GetComponent<MeshRenderer>();
            const auto& prims = doc.meshes[size_t(mesh)].primitives;
            for (size_t slot = 0; slot < prims.size(); ++slot)
                for (const auto& vm : prims[slot].variantMappings)
                    for (int variant : vm.variants)
                        v->bindings.push_back({r, int(slot), variant, MaterialAt(vm.material)});
        }
    }

    void BuildClips() {
        // Both tables are indexed by enum values of the document, so their order has to follow
        // those enums.
        static const char* PROPERTIES[] = {"localPosition", "localRotation", "localScale", "weights"};
        static const char* INTERPOLATIONS[] = {"linear", "step", "cubic"};
        for (size_t ai = 0; ai < doc.animations.size(); ++ai) {
            const GltfAnimation& a = doc.animations[ai];
            auto clip = std::make_shared<AnimationClip>();
            clip->name = a.name.empty() ? "Animation " + std::to_string(ai) : a.name;
            for (const auto& ch : a.channels) {
                // A node that was not built has no path to animate, for instance one outside the
                // default scene, so its channel is dropped.
                if (ch.node < 0 || ch.node >= int(doc.nodes.size()) || !nodeObjects[size_t(ch.node)]) continue;
                if (ch.sampler < 0 || ch.sampler >= int(a.samplers.size())) continue;
                const auto& s = a.samplers[size_t(ch.sampler)];
                AnimationCurve c;
                c.path = nodePaths[size_t(ch.node)];
                c.property = PROPERTIES[int(ch.path)];
                c.interpolation = INTERPOLATIONS[int(s.interpolation)];
                c.components = s.componentsPerValue;
                c.times = s.input;
                c.values = s.output;
                // The clip lasts until the latest final key: curves ending at 1.5 and 2 seconds
                // raise it to 2. This takes the times to be in ascending order.
                if (!c.times.empty()) clip->length = std::max(clip->length, c.times.back());
                clip->curves.push_back(std::move(c));
            }
            // Added even if all its channels were dropped, so clips keep the order and count of
            // the document's animations.
            model->clips.push_back(clip);
        }
    }

    void Build(const std::string& name) {
        model->name = name;
        model->warnings = doc.warnings;
        source = doc.source.empty() ? name : doc.source;
        model->variants = doc.variants;
        BuildMaterials();
        BuildMeshes();
        // Sized before the first BuildNode call, which writes by index; null means not built.
        nodeObjects.assign(doc.nodes.size(), nullptr);
        nodePaths.assign(doc.nodes.size(), "");
        // An extra object on top, named after the model, gathers the scene's roots, so a file with
        // several roots still gives one hierarchy.
        model->root = std::make_unique<SceneObject>(name);
        for (int r : doc.defaultSceneRoots)
            if (r >= 0 && r < int(doc.nodes.size()) && !nodeObjects[size_t(r)])
                Scene::AppendDetachedChild(*model->root, BuildNode(r, "", 0));
        BuildVariants();
        BuildClips();
        // The closing line is added directly, since Warn would drop it once the limit is reached.
        const size_t kept = GltfReader::Limits{}.maxWarnings;
        if (ownWarnings > kept) model->warnings.push_back(source + ": " + std::to_string(ownWarnings - kept) + " more warnings not listed");
        // Anything holding a mesh, material, texture or clip of the model keeps the model.
        for (auto& m : model->meshes) m->owner = model.get();
        // This has to wait until nodes and variants are done, because MaterialAt may add the
        // default material to the list while they are built.
        for (auto& m : model->materials) m->owner = model.get();
        for (auto& t : model->textures) t->owner = model.get();
        for (auto& c : model->clips) c->owner = model.get();
    }
};

}  // namespace

// Takes its own document because the conversion changes it in place. Converting comes first:
// SmoothNormals counts on the left-handed frame.
std::shared_ptr<ModelAsset> ModelImporter::FromDocument(GltfDocument document, const std::string& name) {
    ConvertToLeftHanded(document);
    Builder b(document);
    b.Build(name);
    // Each line begins with the file it is about.
    for (const std::string& w : b.model->warnings) Log::Warning(w);
    return b.model;
}

// Returns null when the reader fails, with the reader's message in error. The model is named after
// the file without its last extension, so "roadster.glb" gives "roadster".
std::shared_ptr<ModelAsset> ModelImporter::Import(const std::filesystem::path& file, std::string& error) {
    GltfDocument doc;
    if (!GltfReader::Read(file, doc, error)) return nullptr;
    auto model = FromDocument(std::move(doc), file.stem().string());
    model->path = file.string();
    return model;
}

std::shared_ptr<ModelAsset> LoadModelFile(const std::string& path, std::string& error) {
    return ModelImporter::Import(path, error);
}

// The first match wins when names repeat. The fallback material can be found too, under "Default".
Material* ModelAsset::FindMaterial(const std::string& n) const {
    for (auto& m : materials)
        if (m->name == n) return m.get();
    return nullptr;
}

std::string ModelAsset::CheckFields(std::string& field) const {
    if (root) return {};
    return "expected a model with objects, got none (models come from .glb and .gltf files)";
}

AnimationClip* ModelAsset::FindClip(const std::string& n) const {
    for (auto& c : clips)
        if (c->name == n) return c.get();
    return nullptr;
}

// Compares names exactly, case included, and returns -1 when there is no match. The result is the
// number BindingsOf expects.
int ModelVariants::IndexOf(const std::string& variant) const {
    for (size_t i = 0; i < variants.size(); ++i)
        if (variants[i] == variant) return int(i);
    return -1;
}

// The pointers lead into bindings, so they hold only until that list is changed. A variant without
// bindings gives an empty list.
std::vector<const VariantBinding*> ModelVariants::BindingsOf(int variant) const {
    std::vector<const VariantBinding*> out;
    for (const VariantBinding& b : bindings)
        if (b.variant == variant) out.push_back(&b);
    return out;
}

}  // namespace showroom
