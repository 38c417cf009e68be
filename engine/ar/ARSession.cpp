/*
 * Holds the process-wide AR state and moves it from the availability check to a running session.
 * CheckAvailability starts the check, polling its operation advances it, and once the state is
 * Ready an enabled component begins the session and polls it until it tracks. AdvanceFrame then
 * gives the provider its time step, at most once per frame. A generation number ties each
 * operation to its check, so replacing the provider releases older waiters. Provider selection by
 * name and type registration are here too.
 */
#include "ARSession.h"

#include "ARCameraManager.h"
#include "ARPlaneManager.h"
#include "ARRaycastManager.h"
#include "SimulatedARProvider.h"
#include "UnsupportedARProvider.h"
#include "engine/core/Log.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RegisterRenderTypes.h"

namespace showroom {

const char* ARSessionStateName(ARSessionState s) {
  switch (s) {
    case ARSessionState::None: return "None";
    case ARSessionState::Unsupported: return "Unsupported";
    case ARSessionState::CheckingAvailability: return "CheckingAvailability";
    case ARSessionState::NeedsInstall: return "NeedsInstall";
    case ARSessionState::Installing: return "Installing";
    case ARSessionState::Ready: return "Ready";
    case ARSessionState::SessionInitializing: return "SessionInitializing";
    case ARSessionState::SessionTracking: return "SessionTracking";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

bool ARSessionCanRun(ARSessionState s) {
  return s == ARSessionState::Ready || s == ARSessionState::SessionInitializing || s == ARSessionState::SessionTracking;
}

namespace {
std::unique_ptr<ARProvider>& ProviderSlot() {
  // Created on first use, and SetProvider puts a default in place of null, so dereferencing the
  // slot always finds a provider.
  static std::unique_ptr<ARProvider> p = std::make_unique<UnsupportedARProvider>();
  return p;
}
}  // namespace

// Done once the availability check it belongs to has ended. A provider swap or reset in between
// ends it too, so a waiting routine never hangs on a check nobody runs any more.
class ARAvailabilityOperation : public AsyncOperation {
 public:
  explicit ARAvailabilityOperation(int generation) : generation_(generation) {}
  // Asking is what drives the check forward: without someone polling an operation, the state stays
  // at CheckingAvailability.
  bool IsDone() const override {
    if (generation_ != ARSession::checkGeneration_) return true;
    ARSession::PollCheck();
    return ARSession::state_ != ARSessionState::CheckingAvailability;
  }
  // Goes through IsDone, so reading the progress polls the check as well.
  float Progress() const override { return IsDone() ? 1.f : 0.f; }

 private:
  int generation_;
};

ARProvider& ARSession::Provider() { return *ProviderSlot(); }

void ARSession::SetProvider(std::unique_ptr<ARProvider> provider) {
  ProviderSlot() = provider ? std::move(provider) : std::make_unique<UnsupportedARProvider>();
  state_ = ARSessionState::None;
  // Operations handed out earlier now hold an old number and report done, even if a new check
  // starts afterwards.
  ++checkGeneration_;
  lastAdvanceFrame_ = -1;
}

void ARSession::Reset() { SetProvider(nullptr); }

std::shared_ptr<AsyncOperation> ARSession::CheckAvailability() {
  // While a check runs, further callers skip this block and get an operation with the same
  // generation, so they all wait for one check.
  if (state_ == ARSessionState::None) {
    state_ = ARSessionState::CheckingAvailability;
    ++checkGeneration_;
    // Counts the current frame as polled, so the provider is first asked in a later frame.
    lastPollFrame_ = Time::frameCount;
    Provider().BeginAvailabilityCheck();
  }
  return std::make_shared<ARAvailabilityOperation>(checkGeneration_);
}

void ARSession::PollCheck() {
  if (state_ != ARSessionState::CheckingAvailability) return;
  // Several waiters may ask within one frame; the check advances once per frame.
  if (Time::frameCount == lastPollFrame_) return;
  lastPollFrame_ = Time::frameCount;
  ARSessionState s = Provider().PollAvailability();
  if (s != ARSessionState::CheckingAvailability) state_ = s;
}

void ARSession::OnEnable() {
  // In any other state enabling does nothing yet; Update tries again once the check has reached
  // Ready.
  if (state_ == ARSessionState::Ready) {
    state_ = ARSessionState::SessionInitializing;
    Provider().BeginSession();
  }
}

void ARSession::OnDisable() {
  if (state_ == ARSessionState::SessionInitializing || state_ == ARSessionState::SessionTracking) {
    // Back to Ready rather than None, so enabling again starts a session without another check.
    state_ = ARSessionState::Ready;
    Provider().EndSession();
  }
}

void ARSession::AdvanceFrame() {
  if (Time::frameCount == lastAdvanceFrame_) return;
  // The frame is marked even when nothing tracks. If another component asked earlier in the frame
  // in which tracking begins, the provider's first Update comes in the next frame.
  lastAdvanceFrame_ = Time::frameCount;
  if (state_ == ARSessionState::SessionTracking) Provider().Update(Time::deltaTime);
}

void ARSession::Update() {
  // A check that finished after this component was enabled starts the session now.
  if (state_ == ARSessionState::Ready) OnEnable();
  // Also reached by a session begun just above, which is therefore polled in the same frame.
  if (state_ == ARSessionState::SessionInitializing) {
    ARSessionState s = Provider().PollSession();
    // Any other answer from the provider is ignored and initialising goes on.
    if (s == ARSessionState::SessionTracking || s == ARSessionState::SessionInitializing) state_ = s;
  }
  AdvanceFrame();
}

bool SetArProvider(const std::string& name) {
  if (name == UnsupportedARProvider::NAME) {
    ARSession::SetProvider(std::make_unique<UnsupportedARProvider>());
    return true;
  }
  if (name == SimulatedARProvider::NAME) {
    ARSession::SetProvider(std::make_unique<SimulatedARProvider>());
    return true;
  }
  Log::Error("Unknown AR provider '" + name + "' (expected unsupported or simulated)");
  return false;
}

void RegisterArTypes() {
  RegisterCoreTypes();
  RegisterRenderTypes();
  auto& reg = TypeRegistry::Get();
  // ARSession stands for the whole group: once it is registered, a repeated call adds none of the
  // types below again.
  if (reg.Find<ARSession>()) return;
  reg.Register<ARSession>("ARSession").Base<Component>();
  reg.Register<ARRaycastManager>("ARRaycastManager").Base<Component>();
  reg.Register<ARPlaneManager>("ARPlaneManager")
      .Base<Component>()
      .Field("showPlanes", &ARPlaneManager::showPlanes)
      .Field("planeColor", &ARPlaneManager::planeColor)
      .Field("showFeaturePoints", &ARPlaneManager::showFeaturePoints)
      .Field("featurePointColor", &ARPlaneManager::featurePointColor);
  reg.Register<ARCameraManager>("ARCameraManager")
      .Base<Component>()
      .Field("showCameraImage", &ARCameraManager::showCameraImage);
}

}  // namespace showroom
