/*
 * Covers the run-time table through which classes, interfaces, enums, fields and methods are
 * looked up. The fixtures register sample classes once, and the tests then read descriptors,
 * search a scene by class or interface, and call methods by name with a value whose kind picks the
 * overload. Registration order is part of the behaviour: interface searches group their results by
 * class in that order, and of two methods with the same name and argument kind the first one
 * stays.
 */
#include "CoreFixture.h"

using namespace showroom;
using namespace showroom::test;
using ::testing::ElementsAre;

namespace {

// Has no relation to Component, so a search by interface has to get from a component to this
// separate base.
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
// The additional base means IProvider usually sits at another offset than in ProviderB. A search
// that reused the component's address unadjusted would call the wrong thing.
class ProviderA : public Component, public IOther, public IProvider {
 public:
  std::string Who() const override { return "A:" + gameObject()->name; }
};
// Gets both interfaces through ProviderA alone, which tests that lookups follow the base class.
class ProviderA2 : public ProviderA {
 public:
  std::string Who() const override { return "A2:" + gameObject()->name; }
};

enum class Mode { Simple, Ar };

// Holds a member for each field kind under test; the registry has to work out the kind from the
// C++ type alone.
struct Fields : Component {
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  glm::vec3 v{0};
  // The constructor takes w first, so this is the identity rotation.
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
    // ProviderB stands for the whole set: once it is found, everything below is already registered
    // and is skipped together.
    if (reg.Find<ProviderB>()) return;
    // Registry order: B before A, A2 after A.
    reg.Register<ProviderB>("ProviderB").Base<Component>().Interface<IProvider>();
    reg.Register<ProviderA>("ProviderA").Base<Component>().Interface<IProvider>().Interface<IOther>();
    // No interface is listed here; both are inherited through the registered base.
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
  // Objects are created in mixed order on purpose. The result still lists both ProviderB objects
  // first, in creation order, then ProviderA, then ProviderA2, and leaves out the inactive one.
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
  // ProviderA names this interface and ProviderA2 inherits it, so a1 and a2 are the two matches.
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
  // A std::array and a std::vector are both lists; the array also records its length of 3 as a
  // fixed size.
  EXPECT_EQ(t->FindField("arr")->type.fixedSize, 3u);
  EXPECT_EQ(t->FindField("onText")->type.eventArg, ArgKind::String);
  // The name comes from the RegisterEnum call, not from the field.
  EXPECT_EQ(t->FindField("mode")->type.TargetName(), "Mode");
  // Inherited lookups see the base's registrations.
  EXPECT_TRUE(TypeRegistry::Get().Find("ProviderA2")->Implements(typeid(IProvider)));
  // The chain runs from ProviderA2 through ProviderA to Component.
  EXPECT_TRUE(TypeRegistry::Get().Find("ProviderA2")->IsA(TypeRegistry::Get().Find("Component")));
}

TEST_F(TypeRegistryTest, FindByClassSubclassExactAndInactive) {
  SceneObject* off = scene().CreateObject("off");
  off->AddComponent<ProviderA>();
  off->SetActive(false);
  SceneObject* on = scene().CreateObject("on");
  auto* a2 = on->AddComponent<ProviderA2>();
  // The only plain ProviderA is on an inactive object, so the default search is left with the
  // subclass. The exact search rejects that as well and returns null until inactive objects are
  // included.
  EXPECT_EQ(scene().FindObjectOfType<ProviderA>(), a2);  // subclass counts
  EXPECT_EQ(scene().FindObjectOfExactType<ProviderA>(), nullptr);
  EXPECT_EQ(scene().FindObjectOfExactType<ProviderA>(true), off->GetComponent<ProviderA>());
  EXPECT_EQ(scene().FindObjectOfType<ProviderA>(true), off->GetComponent<ProviderA>());
  EXPECT_EQ(scene().FindObjectsOfType<ProviderA>().size(), 1u);
  EXPECT_EQ(scene().FindObjectsOfType<ProviderA>(true).size(), 2u);
  SceneObject* child = scene().CreateObject("child", on->transform());
  auto* b = child->AddComponent<ProviderB>();
  EXPECT_EQ(on->GetComponentInChildren<ProviderB>(), b);
  // The upward search also accepts a subclass, here on the parent.
  EXPECT_EQ(child->GetComponentInParent<ProviderA>(), a2);
  EXPECT_EQ(on->GetComponentsInChildren<Component>().size(), 4u);  // two transforms, two behaviours
  // An object can be found by its path from the root or by its bare name, but not while it is
  // inactive.
  EXPECT_EQ(scene().Find("on/child"), child);
  EXPECT_EQ(scene().Find("child"), child);
  EXPECT_EQ(scene().Find("off"), nullptr);
}

// One operation name for several argument kinds, and operations that take a class of object.
class Overloaded : public Component {
 public:
  std::vector<std::string> got;
  void Set(int n) { got.push_back("int " + std::to_string(n)); }
  void Set(std::string s) { got.push_back("string " + s); }
  // Registered under "Set" as well. An "again" entry in the log would mean that the duplicate had
  // replaced the first method.
  void SetAgain(int n) { got.push_back("again " + std::to_string(n)); }
  // Take receives a raw pointer and Keep a Ref, so both ways of declaring an object parameter go
  // through the same checks.
  void Take(Recorder* r) { got.push_back(r ? "take " + r->tagName : "take null"); }
  void Keep(Ref<Recorder> r) { got.push_back(r ? "keep " + r->tagName : "keep null"); }
};

class OperationTest : public CoreTest {
 protected:
  OperationTest() {
    if (TypeRegistry::Get().Find<Overloaded>()) return;
    Register<Overloaded>("Overloaded")
        .Base<Component>()
        .Method("Set", static_cast<void (Overloaded::*)(int)>(&Overloaded::Set))
        .Method("Set", static_cast<void (Overloaded::*)(std::string)>(&Overloaded::Set))
        .Method("Set", &Overloaded::SetAgain)  // same name and kind again: the first stays
        .Method("Take", &Overloaded::Take)
        .Method("Keep", &Overloaded::Keep);
  }
  Overloaded* Make() { return scene().CreateObject("o")->AddComponent<Overloaded>(); }
};

TEST_F(OperationTest, OneNameHoldsSeveralArgumentKindsChosenByTheArgument) {
  const TypeDesc* t = TypeRegistry::Get().Find<Overloaded>();
  ASSERT_NE(t->FindMethod("Set", ArgKind::Int), nullptr);
  ASSERT_NE(t->FindMethod("Set", ArgKind::String), nullptr);
  EXPECT_EQ(t->FindMethod("Set", ArgKind::Int)->arg, ArgKind::Int);
  EXPECT_EQ(t->FindMethod("Set", ArgKind::String)->arg, ArgKind::String);
  EXPECT_EQ(t->FindMethod("Set", ArgKind::Float)->arg, ArgKind::Int);  // numbers convert
  // Three registrations under this name leave two overloads, which shows that the duplicate was
  // dropped.
  EXPECT_EQ(t->OverloadsOf("Set").size(), 2u);

  Overloaded* o = Make();
  auto& reg = TypeRegistry::Get();
  reg.InvokeOperation(o, "Set", Value{3});
  reg.InvokeOperation(o, "Set", Value{std::string("x")});
  // There is no float overload, so 2.0 is converted and reaches the int one, without anything
  // being logged.
  reg.InvokeOperation(o, "Set", Value{2.f});
  EXPECT_THAT(o->got, ElementsAre("int 3", "string x", "int 2"));
  EXPECT_TRUE(log.Entries().empty());
  // No overload for a bool: an error, nothing runs.
  reg.InvokeOperation(o, "Set", Value{true});
  EXPECT_EQ(o->got.size(), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Overloaded.Set")) << ::testing::PrintToString(log.Lines());

  // Persistent listeners pick by their fixed argument, else by the list's own argument.
  o->got.clear();
  IntEvent ints;
  ints.AddPersistentListener(o, "Set");
  // A listener with a fixed value ignores the event's own argument, so Invoke(7) sends 7 to the
  // first listener and "fixed" to this one.
  ints.AddPersistentListener(o, "Set", Value{std::string("fixed")});
  ints.Invoke(7);
  StringEvent strings;
  strings.AddPersistentListener(o, "Set");
  strings.Invoke("s");
  EXPECT_THAT(o->got, ElementsAre("int 7", "string fixed", "string s"));
}

TEST_F(OperationTest, AnObjectArgumentOfTheWrongClassIsRefusedNotPassedAsNull) {
  Overloaded* o = Make();
  Recorder* r = MakeRecorder("r", "rec");
  auto& reg = TypeRegistry::Get();
  // RefBase does not state the class in its type, so whether the object fits has to be checked at
  // the call.
  reg.InvokeOperation(o, "Take", Value{RefBase(r)});
  reg.InvokeOperation(o, "Keep", Value{RefBase(r)});
  reg.InvokeOperation(o, "Take", Value{RefBase()});  // an explicit none stays none
  EXPECT_THAT(o->got, ElementsAre("take rec", "keep rec", "take null"));
  EXPECT_TRUE(log.Entries().empty());
  Overloaded* stranger = Make();
  // An Overloaded object where a Recorder is expected stops the call altogether. Had it been
  // turned into null, "take null" would be logged and the count would pass 3.
  reg.InvokeOperation(o, "Take", Value{RefBase(stranger)});
  reg.InvokeOperation(o, "Keep", Value{RefBase(stranger)});
  EXPECT_EQ(o->got.size(), 3u);
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Recorder")) << ::testing::PrintToString(log.Lines());
  // What the registry knows of the class, for loaders to check against.
  const MethodDesc* take = reg.Find<Overloaded>()->FindMethod("Take", ArgKind::ObjectRef);
  ASSERT_NE(take, nullptr);
  // Accepts answers the same question without making the call, so a mismatch can be found
  // beforehand.
  EXPECT_TRUE(take->Accepts(r));
  EXPECT_FALSE(take->Accepts(stranger));
  EXPECT_EQ(take->ArgClassName(), "Recorder");
}

}  // namespace
