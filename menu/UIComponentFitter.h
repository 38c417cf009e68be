#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/io/Template.h"

namespace showroom {

class BasicCarPreset;
class ICarInfoProvider;

// An option panel: one image button per preset of a configuration group offered in the current
// region, rebuilt from pooled entries at every enable, the active preset's entry marked. A click
// applies the entry's preset.
class UIComponentFitter : public Component {
 public:
  static constexpr const char* EXTERIOR_COLOR_GROUP = "CAR_EXTERIOR_COLOR";
  static constexpr const char* PANEL_COLOR_GROUP = "PANEL_COLOR";

  Ref<Transform> componentsRoot;
  // Must carry an Image and a ButtonGroupItem.
  Ref<Template> componentPrefab;
  // Entries whose option needs another one are dimmed; with this on they also carry the note
  // naming what it needs (off where the entries are too small to read it).
  bool dependencyNotes = true;

  UIComponentFitter() = default;
  // Settings and group only: a copy finds its own provider and runs its own fill.
  UIComponentFitter(const UIComponentFitter& o)
      : Component(o),
        componentsRoot(o.componentsRoot),
        componentPrefab(o.componentPrefab),
        dependencyNotes(o.dependencyNotes),
        groupId(o.groupId) {}

  virtual void SetGroupId(const std::string& newGroupId) { groupId = newGroupId; }
  const std::string& GroupId() const { return groupId; }

  void Awake() override { OnCreated(); }
  void OnEnable() override;
  // The fill routine: frees the old entries, waits for the car to report an active preset of
  // the group, then takes one entry per preset offered in the region.
  virtual Routine OnEnableCoroutine(ICarInfoProvider* cip);

  bool IsFilling() const { return fill_.IsRunning(); }

 protected:
  // The creation step: the provider is the application controller.
  virtual void OnCreated();
  void OnEntryClicked(ICarInfoProvider* cip, BasicCarPreset* preset);

  ICarInfoProvider* carInfoProvider = nullptr;
  std::string groupId;

 private:
  RoutineHandle fill_;
};

}  // namespace showroom
