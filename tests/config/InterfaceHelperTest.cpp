/*
 * Checks how components in the scene are found by the interface they implement, first with small
 * probe classes and then with the car's own class. SetUp registers the probes, declares two
 * interfaces for lookup and resets the table afterwards, so that lookups go by the current
 * registrations. FindObjects gives a list of the active implementers, or nothing and a logged
 * error when the interface has no entry.
 */
#include <gtest/gtest.h>

#include "config/CarObject.h"
#include "config/IConfigurationChangedListener.h"
#include "config/InterfaceHelper.h"
#include "config/RegisterConfigTypes.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/platform/TestHarness.h"

namespace showroom {
namespace {

class IProbe {
 public:
  virtual ~IProbe() = default;
  virtual int Which() const = 0;
};
class IUnused {
 public:
  virtual ~IUnused() = default;
};
// Stands for an engine or library interface: implemented by a component, never declared.
class IPlatformProbe {
 public:
  virtual ~IPlatformProbe() = default;
};

class ProbeBase : public Component, public IProbe {
 public:
  int Which() const override { return 1; }
};
class ProbeDerived : public ProbeBase {
 public:
  int Which() const override { return 2; }
};
class PlatformProbe : public Component, public IPlatformProbe {};

class InterfaceHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCoreTypes();
    auto& reg = TypeRegistry::Get();
    // The registry outlives a single test while SetUp runs before each one, so the probes are
    // registered the first time only.
    if (!reg.Find<ProbeBase>()) {
      reg.Register<ProbeBase>("InterfaceHelperTest.ProbeBase").Base<Component>().Interface<IProbe>();
      // Names no interface of its own; it is found as an IProbe through its base class.
      reg.Register<ProbeDerived>("InterfaceHelperTest.ProbeDerived").Base<ProbeBase>();
      reg.Register<PlatformProbe>("InterfaceHelperTest.PlatformProbe").Base<Component>().Interface<IPlatformProbe>();
    }
    InterfaceHelper::DeclareSystemInterface<IProbe>();
    InterfaceHelper::DeclareSystemInterface<IUnused>();
    InterfaceHelper::ResetTable();
    Scene::SetActive(&h.scene());
  }
  TestHarness h;
};

TEST_F(InterfaceHelperTest, GathersClassByClassAndADerivedOneOncePerMatchingClass) {
  auto* a = h.scene().CreateObject("a")->AddComponent<ProbeDerived>();
  auto* b = h.scene().CreateObject("b")->AddComponent<ProbeBase>();
  auto* hidden = h.scene().CreateObject("hidden");
  hidden->AddComponent<ProbeBase>();
  // An inactive object is not gathered, so its ProbeBase is missing from the three results.
  hidden->SetActive(false);
  auto found = InterfaceHelper::FindObjects<IProbe>("IProbe");
  ASSERT_TRUE(found);
  // ProbeBase's entry finds both (a derives from it), ProbeDerived's finds a again.
  ASSERT_EQ(found->size(), 3u);
  EXPECT_EQ((*found)[0], static_cast<IProbe*>(a));
  EXPECT_EQ((*found)[1], static_cast<IProbe*>(b));
  EXPECT_EQ((*found)[2], static_cast<IProbe*>(a));
}

TEST_F(InterfaceHelperTest, InterfacesWithoutAnEntryFailWithAnError) {
  h.scene().CreateObject("p")->AddComponent<PlatformProbe>();
  // Declared but implemented by no component class; implemented but not one of the system's.
  EXPECT_FALSE(InterfaceHelper::FindObjects<IUnused>("IUnused"));
  // The log keeps growing during the test: one error after the first lookup, two after the second.
  EXPECT_EQ(h.log().Lines(LogLevel::Error).size(), 1u);
  EXPECT_FALSE(InterfaceHelper::FindObjects<IPlatformProbe>("IPlatformProbe"));
  EXPECT_EQ(h.log().Lines(LogLevel::Error).size(), 2u);
}

TEST_F(InterfaceHelperTest, TheCarsOwnContractsAreLookedUp) {
  RegisterConfigTypes();
  // More classes were registered after the reset in SetUp, so the table is reset again before the
  // lookup.
  InterfaceHelper::ResetTable();
  auto* car = h.scene().CreateObject("car")->AddComponent<CarObject>();
  auto found = InterfaceHelper::FindObjects<ICarConfigurator>("ICarConfigurator");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (std::vector<ICarConfigurator*>{car}));
}

TEST_F(InterfaceHelperTest, CarListenersStayNoneWhenNoClassListens) {
  RegisterConfigTypes();
  InterfaceHelper::ResetTable();
  auto* car = h.scene().CreateObject("car")->AddComponent<CarObject>();
  car->LocateListeners();
  // The member stays unset instead of holding an empty list, and the failed lookup leaves its
  // error in the log.
  EXPECT_FALSE(car->listeners);
  EXPECT_FALSE(h.log().Lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace showroom
