/*
 * Ties the UI's steps to frame phases through hooks, keeping their ids so the destructor can
 * remove them. The loop, and the backend if given, must outlive this object, which uses both on
 * destruction.
 */
#include "UiRuntime.h"

#include "engine/core/FrameLoop.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRenderer.h"

namespace showroom {

struct UiRuntime::State {
  UiDrawList list;
};

UiRuntime::UiRuntime(FrameLoop& loop, RenderBackend* backend) : loop_(loop), backend_(backend), state_(std::make_unique<State>()) {
  hooks_.push_back(loop_.AddHook(FramePhase::Input, [] { Gui::BeginFrame(); }));
  hooks_.push_back(loop_.AddHook(FramePhase::UiEvents, [] {
    if (EventSystem* es = EventSystem::current()) es->Process();
  }));
  hooks_.push_back(loop_.AddHook(FramePhase::Layout, [this] {
    // Layout comes first because the draw list is built from the resulting rectangles. The list is
    // built without a backend too, for lastDrawList.
    LayoutRebuilder::RebuildScene(loop_.scene(), glm::vec2(float(Screen::width), float(Screen::height)));
    UiRenderer::Build(loop_.scene(), state_->list);
    if (backend_) state_->list.Submit(*backend_);
  }));
  hooks_.push_back(loop_.AddHook(FramePhase::Gui, [] { Gui::EndFrame(); }));
  if (backend_) backend_->SetGuiCallback([b = backend_] { Gui::Draw(*b); });
}

UiRuntime::~UiRuntime() {
  // The layout hook captures this object and uses state_, so it must be gone before the members
  // are destroyed.
  for (int id : hooks_) loop_.RemoveHook(id);
  if (backend_) backend_->SetGuiCallback({});
}

const UiDrawList& UiRuntime::lastDrawList() const { return state_->list; }

}  // namespace showroom
