#pragma once
#include <vector>

#include "ARPlanesChangedArgs.h"
#include "engine/core/Action.h"

namespace showroom {

// The planes-changed notification: run-time listeners only (nothing is wired in data). A
// listener's identity is its target together with its operation, as in event lists, so
//   manager.planesChanged.AddListener(Action<const ARPlanesChangedArgs&>::Of(this, &Me::OnPlanes));
//   manager.planesChanged.RemoveListener(Action<const ARPlanesChangedArgs&>::Of(this, &Me::OnPlanes));
// subscribe and unsubscribe the same listener.
class ARPlanesChangedEvent {
 public:
  using Listener = Action<const ARPlanesChangedArgs&>;
  void AddListener(Listener a) { listeners_.push_back(std::move(a)); }
  void RemoveListener(const Listener& a) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.SameAs(a); });
  }
  size_t ListenerCount() const { return listeners_.size(); }
  void Invoke(const ARPlanesChangedArgs& args) const {
    auto copy = listeners_;  // listeners may unsubscribe while it runs
    for (auto& l : copy) l(args);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace showroom
