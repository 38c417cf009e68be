/*
 * Passes named notifications from senders to listeners through three maps held by one component in
 * the scene. Starting to listen and triggering both go through instance(), which finds that
 * component when needed and has Init create the maps before they are used. Stopping works only on
 * the instance already stored. A trigger invokes the event list of its name and argument kind, and
 * a name without a list is passed over silently.
 */
#include "EventManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace showroom {

EventManager* EventManager::instance() {
  // A stored instance that is no longer alive fails this test, so the active scene is searched
  // again.
  if (eventManager) return eventManager.Get();
  Scene* scene = Scene::Active();
  eventManager = scene ? scene->FindObjectOfType<EventManager>() : nullptr;
  if (!eventManager) {
    Log::Error("There needs to be one active EventManger component on a scene object in your scene.");
    return nullptr;
  }
  eventManager->Init();
  return eventManager.Get();
}

void EventManager::Init() {
  // The maps are created together, so the first stands for all three, and a repeated call keeps
  // the registered listeners.
  if (eventDictionary) return;
  eventDictionary.emplace();
  eventBoolDictionary.emplace();
  eventStringDictionary.emplace();
}

namespace {

template <typename Map, typename A> void AddTo(Map& map, const std::string& name, const A& listener) {
  map[name].AddListener(listener);  // a new name gets a new event list
}

template <typename Map, typename A> void RemoveFrom(Map& map, const std::string& name, const A& listener) {
  // Uses find, not the index operator, so that stopping an unknown name does not leave an empty
  // list behind.
  auto it = map.find(name);
  if (it != map.end()) it->second.RemoveListener(listener);
}

}  // namespace

// With no instance the error line has been written; there is nowhere to register.
void EventManager::StartListening(const std::string& n, const Action<>& l) {
  if (auto* m = instance()) AddTo(*m->eventDictionary, n, l);
}
void EventManager::StartListening(const std::string& n, const Action<bool>& l) {
  if (auto* m = instance()) AddTo(*m->eventBoolDictionary, n, l);
}
void EventManager::StartListening(const std::string& n, const Action<std::string>& l) {
  if (auto* m = instance()) AddTo(*m->eventStringDictionary, n, l);
}

// Reads the stored instance only: no search, no error while a scene is torn down.
void EventManager::StopListening(const std::string& n, const Action<>& l) {
  if (eventManager && eventManager->eventDictionary) RemoveFrom(*eventManager->eventDictionary, n, l);
}
void EventManager::StopListening(const std::string& n, const Action<bool>& l) {
  if (eventManager && eventManager->eventBoolDictionary) RemoveFrom(*eventManager->eventBoolDictionary, n, l);
}
void EventManager::StopListening(const std::string& n, const Action<std::string>& l) {
  if (eventManager && eventManager->eventStringDictionary) RemoveFrom(*eventManager->eventStringDictionary, n, l);
}

void EventManager::TriggerEvent(const std::string& n) {
  auto* m = instance();
  if (!m) return;
  // Looked up without inserting: triggering a name nobody has listened to adds nothing to the map.
  auto it = m->eventDictionary->find(n);
  if (it != m->eventDictionary->end()) it->second.Invoke();
}
void EventManager::TriggerEvent(const std::string& n, bool value) {
  auto* m = instance();
  if (!m) return;
  auto it = m->eventBoolDictionary->find(n);
  if (it != m->eventBoolDictionary->end()) it->second.Invoke(value);
}
void EventManager::TriggerEvent(const std::string& n, const std::string& value) {
  auto* m = instance();
  if (!m) return;
  auto it = m->eventStringDictionary->find(n);
  if (it != m->eventStringDictionary->end()) it->second.Invoke(value);
}

}  // namespace showroom
