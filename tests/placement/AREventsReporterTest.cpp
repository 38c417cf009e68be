/*
 * Checks that AREventsReporter raises its event once, at the first plane added while somebody
 * listens, and stays silent afterwards. Planes put into the provider reach the reporter through
 * the plane manager's change notification when the harness steps; one test calls the handler
 * directly instead. A counter component hooked to the event shows how often it fired, and the
 * reporter's own flag is read beside it.
 */
#include <gtest/gtest.h>

#include "ARWorldFixture.h"
#include "placement/AREventsReporter.h"

namespace showroom {
namespace {

// A component rather than a plain int, since the listener is bound to an object and one of its
// methods.
class Counter : public Component {
 public:
  int count = 0;
  void Add() { ++count; }
};

// The reporter beside the plane detection service of the rig; planes come and change as the
// test puts them into the provider.
class AREventsReporterTest : public test::ARWorldFixture {
 protected:
  // The base fixture is constructed first, so the rig and the harness already exist here. The
  // counter sits on an object of its own, apart from the rig.
  AREventsReporterTest() {
    planes = rig->AddComponent<ARPlaneManager>();
    planes->showPlanes = false;
    reporter = rig->AddComponent<AREventsReporter>();
    counter = h.scene().CreateObject("Counter")->AddComponent<Counter>();
  }
  // Left out of the constructor so that a test can subscribe late or not at all.
  void Listen() { reporter->onPlaneDetected.AddListener(Action<>::Of(counter, &Counter::Add)); }

  ARPlaneManager* planes = nullptr;
  AREventsReporter* reporter = nullptr;
  Counter* counter = nullptr;
};

TEST_F(AREventsReporterTest, FiresOnceAtTheFirstAddedPlaneNotForUpdatesOrLaterPlanes) {
  Listen();
  rig->SetActive(true);
  h.Step(3);
  EXPECT_EQ(counter->count, 0) << "no plane yet";
  provider->planes = {test::TestFloorProvider::Floor(1, 0.5f)};
  h.Step();
  EXPECT_EQ(counter->count, 1);
  EXPECT_TRUE(reporter->Reported());
  provider->planes[0].extents = {0.8f, 0.8f};  // grows: an update
  h.Step();
  // A new id makes this an addition, unlike the changed extents above. Clearing the list and
  // adding id 3 then covers a removal and an addition after no plane was left.
  provider->planes.push_back(test::TestFloorProvider::Floor(2, 0.3f));
  h.Step();
  provider->planes.clear();
  h.Step();
  provider->planes = {test::TestFloorProvider::Floor(3, 0.5f)};
  h.Step();
  EXPECT_EQ(counter->count, 1) << "once for the reporter's whole life";
}

TEST_F(AREventsReporterTest, NotificationsWithOnlyUpdatedOrRemovedPlanesAreIgnored) {
  Listen();
  ARPlanesChangedArgs onlyUpdates;
  onlyUpdates.updated = {test::TestFloorProvider::Floor(1, 0.5f)};
  ARPlanesChangedArgs onlyRemovals;
  onlyRemovals.removed = {test::TestFloorProvider::Floor(1, 0.5f)};
  // The handler is called directly, so each argument carries exactly one kind of change.
  reporter->OnPlaneDetected(onlyUpdates);
  reporter->OnPlaneDetected(onlyRemovals);
  EXPECT_EQ(counter->count, 0);
  EXPECT_FALSE(reporter->Reported());
  ARPlanesChangedArgs added;
  added.added = {test::TestFloorProvider::Floor(1, 0.5f)};
  reporter->OnPlaneDetected(added);
  EXPECT_EQ(counter->count, 1);
}

TEST_F(AREventsReporterTest, WithoutListenersItNeverMarksItselfReported) {
  rig->SetActive(true);
  provider->planes = {test::TestFloorProvider::Floor(1, 0.5f)};
  h.Step(2);
  EXPECT_FALSE(reporter->Reported());
  // A listener added later still gets the next plane that is added.
  Listen();
  // Plane 1 was already announced while nobody listened, so it takes a new id to produce another
  // addition.
  provider->planes.push_back(test::TestFloorProvider::Floor(2, 0.3f));
  h.Step();
  EXPECT_EQ(counter->count, 1);
  EXPECT_TRUE(reporter->Reported());
}

TEST_F(AREventsReporterTest, ListensOnlyWhileEnabledAndStaysReportedAcrossDisable) {
  Listen();
  rig->SetActive(true);
  EXPECT_EQ(planes->planesChanged.ListenerCount(), 1u);
  reporter->SetEnabled(false);
  EXPECT_EQ(planes->planesChanged.ListenerCount(), 0u);
  provider->planes = {test::TestFloorProvider::Floor(1, 0.5f)};
  h.Step();
  EXPECT_EQ(counter->count, 0) << "not listening while disabled";
  reporter->SetEnabled(true);
  EXPECT_EQ(planes->planesChanged.ListenerCount(), 1u) << "subscribed once, not twice";
  // Plane 1 arrived while the reporter was disabled; plane 2 is the addition that comes with it
  // listening again.
  provider->planes.push_back(test::TestFloorProvider::Floor(2, 0.3f));
  h.Step();
  EXPECT_EQ(counter->count, 1);
  reporter->SetEnabled(false);
  reporter->SetEnabled(true);
  provider->planes.push_back(test::TestFloorProvider::Floor(3, 0.3f));
  h.Step();
  EXPECT_EQ(counter->count, 1) << "the flag survives disable and enable";
}

}  // namespace
}  // namespace showroom
