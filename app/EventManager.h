#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace showroom {

// Named notifications between components that do not know each other. Three kinds, each with
// its own name space: no argument, one bool, one string. A listener is its target together
// with its operation (Action::Of), so stopping needs the same pair, not the same callable.
class EventManager : public Component {
 public:
  EventManager() = default;
  // Settings only: the maps belong to the live instance.
  EventManager(const EventManager& o) : Component(o) {}

  // The instance once found; checked for liveness at every use.
  static inline Ref<EventManager> eventManager;

  // Created by Init, not by the constructor.
  std::optional<std::map<std::string, VoidEvent>> eventDictionary;
  std::optional<std::map<std::string, BoolEvent>> eventBoolDictionary;
  std::optional<std::map<std::string, StringEvent>> eventStringDictionary;

  // The live instance, searched in the active scene when none is stored; logs an error and
  // answers null when the scene has no active one.
  static EventManager* instance();
  void Init();

  static void StartListening(const std::string& eventName, const Action<>& listener);
  static void StartListening(const std::string& eventName, const Action<bool>& listener);
  static void StartListening(const std::string& eventName, const Action<std::string>& listener);
  static void StopListening(const std::string& eventName, const Action<>& listener);
  static void StopListening(const std::string& eventName, const Action<bool>& listener);
  static void StopListening(const std::string& eventName, const Action<std::string>& listener);
  static void TriggerEvent(const std::string& eventName);
  static void TriggerEvent(const std::string& eventName, bool value);
  static void TriggerEvent(const std::string& eventName, const std::string& value);
  // Keeps a string literal from picking the bool overload.
  static void TriggerEvent(const std::string& eventName, const char* value) {
    TriggerEvent(eventName, std::string(value));
  }
};

}  // namespace showroom
