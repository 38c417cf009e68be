#include "CoreFixture.h"

using namespace showroom;
using namespace showroom::test;
using ::testing::ElementsAre;

namespace {

struct IProvider {
  virtual ~IProvider() = default;
  virtual std::string Who() const = 0;
};
struct IOther {
  virtual ~IOther() = default;
};

class ProviderB : public Component, public IProvider {
 public:
  std::string Who() const override { return "B:" + gameObject()->name; }
};
class ProviderA : public Component, public IOther, public IProvider {
 public:
  std::string Who() const override { return "A:" + gameObject()->name; }
};
class ProviderA2 : public ProviderA {
 public:
  std::string Who() const override { return "A2:" + gameObject()->name; }
};

enum class Mode { Simple, Ar };

struct Fields : Component {
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  glm::vec3 v{0};
  glm::quat q{1, 0, 0, 0};
  Color c;
  Mode mode = Mode::Simple;
  std::array<int, 3> arr{};
  std::vector<float> list;
  StringEvent onText;
};

class TypeRegistryTest : public CoreTest {
 protected:
  TypeRegistryTest() {
    auto& reg = TypeRegistry::Get();
    if (reg.Find<ProviderB>()) return;
    // Registry order: B before A, A2 after A.
    reg.Register<ProviderB>("ProviderB").Base<Component>().Interface<IProvider>();
    reg.Register<ProviderA>("ProviderA").Base<Component>().Interface<IProvider>().Interface<IOther>();
    reg.Register<ProviderA2>("ProviderA2").Base<ProviderA>();
    reg.RegisterEnum<Mode>("Mode", {{"Simple", Mode::Simple}, {"Ar", Mode::Ar}});
    reg.Register<Fields>("Fields")
        .Base<Component>()
        .Field("b", &Fields::b).Field("i", &Fields::i).Field("f", &Fields::f).Field("s", &Fields::s)
        .Field("v", &Fields::v).Field("q", &Fields::q).Field("c", &Fields::c).Field("mode", &Fields::mode)
        .Field("arr", &Fields::arr).Field("list", &Fields::list).Field("onText", &Fields::onText);
  }
};

TEST_F(TypeRegistryTest, InterfaceLookupGoesClassByClassInRegistryOrderActiveOnly) {
  scene().CreateObject("a1")->AddComponent<ProviderA>();
  scene().CreateObject("b1")->AddComponent<ProviderB>();
  scene().CreateObject("a2")->AddComponent<ProviderA2>();
  scene().CreateObject("b2")->AddComponent<ProviderB>();
  SceneObject* off = scene().CreateObject("off");
  off->AddComponent<ProviderB>();
  off->SetActive(false);
  std::vector<std::string> who;
  for (IProvider* p : scene().FindInterfaces<IProvider>()) who.push_back(p->Who());
  EXPECT_THAT(who, ElementsAre("B:b1", "B:b2", "A:a1", "A2:a2"));
  EXPECT_EQ(scene().FindInterfaces<IOther>().size(), 2u);
}

TEST_F(TypeRegistryTest, FieldKindsAreDeducedFromMemberTypes) {
  const TypeDesc* t = TypeRegistry::Get().Find("Fields");
  ASSERT_NE(t, nullptr);
  std::vector<std::pair<std::string, FieldKind>> want = {
      {"b", FieldKind::Bool},  {"i", FieldKind::Int},   {"f", FieldKind::Float},   {"s", FieldKind::String},
      {"v", FieldKind::Vec3},  {"q", FieldKind::Quat},  {"c", FieldKind::Color},   {"mode", FieldKind::Enum},
      {"arr", FieldKind::List}, {"list", FieldKind::List}, {"onText", FieldKind::EventList}};
  for (auto& [name, kind] : want) {
    const FieldDesc* f = t->FindField(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->type.kind, kind) << name;
  }
  EXPECT_EQ(t->FindField("arr")->type.fixedSize, 3u);
  EXPECT_EQ(t->FindField("onText")->type.eventArg, ArgKind::String);
  EXPECT_EQ(t->FindField("mode")->type.TargetName(), "Mode");
  // Inherited lookups see the base's registrations.
  EXPECT_TRUE(TypeRegistry::Get().Find("ProviderA2")->Implements(typeid(IProvider)));
  EXPECT_TRUE(TypeRegistry::Get().Find("ProviderA2")->IsA(TypeRegistry::Get().Find("Component")));
}

TEST_F(TypeRegistryTest, FindByClassSubclassExactAndInactive) {
  SceneObject* off = scene().CreateObject("off");
  off->AddComponent<ProviderA>();
  off->SetActive(false);
  SceneObject* on = scene().CreateObject("on");
  auto* a2 = on->AddComponent<ProviderA2>();
  EXPECT_EQ(scene().FindObjectOfType<ProviderA>(), a2);  // subclass counts
  EXPECT_EQ(scene().FindObjectOfExactType<ProviderA>(), nullptr);
  EXPECT_EQ(scene().FindObjectOfExactType<ProviderA>(true), off->GetComponent<ProviderA>());
  EXPECT_EQ(scene().FindObjectOfType<ProviderA>(true), off->GetComponent<ProviderA>());
  EXPECT_EQ(scene().FindObjectsOfType<ProviderA>().size(), 1u);
  EXPECT_EQ(scene().FindObjectsOfType<ProviderA>(true).size(), 2u);
  SceneObject* child = scene().CreateObject("child", on->transform());
  auto* b = child->AddComponent<ProviderB>();
  EXPECT_EQ(on->GetComponentInChildren<ProviderB>(), b);
  EXPECT_EQ(child->GetComponentInParent<ProviderA>(), a2);
  EXPECT_EQ(on->GetComponentsInChildren<Component>().size(), 4u);  // two transforms, two behaviours
  EXPECT_EQ(scene().Find("on/child"), child);
  EXPECT_EQ(scene().Find("child"), child);
  EXPECT_EQ(scene().Find("off"), nullptr);
}

}  // namespace
