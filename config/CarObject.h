#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/BasicCarPreset.h"
#include "config/ConfigurationCategory.h"
#include "config/ICarConfigurator.h"
#include "config/IConfigurationChangedListener.h"
#include "config/InterfaceRef.h"
#include "engine/core/Component.h"

namespace showroom {

class LightmapController;

// The configuration of one car instance: the presets it offers, the active one per group, and
// how a preset is put onto the car (materials on renderers, objects on or off).
class CarObject : public Component, public ICarConfigurator {
 public:
  std::vector<ConfigurationCategory> configurationGroups;
  std::vector<Ref<BasicCarPreset>> configurationPresets;
  std::vector<Ref<BasicCarPreset>> defaultConfigurationPresets;
  std::string titleShareMessage;
  std::string shareMessage;

  // Collected on creation.
  std::vector<Ref<LightmapController>> lmControllers;
  // Group id -> active preset. Held weakly: presets are shared assets.
  std::map<std::string, Ref<BasicCarPreset>> currentActiveParts;
  // None until LocateListeners finds some. Held weakly: a listener may be destroyed before the
  // next activation, and is then skipped.
  std::optional<std::vector<InterfaceRef<IConfigurationChangedListener>>> listeners;

  CarObject() = default;
  // Settings only: a copy is a fresh car that applies its defaults on creation.
  CarObject(const CarObject& o);

  void Awake() override;
  void OnDisable() override;

  bool IsPresetActive(const BasicCarPreset* preset) const override;
  std::vector<BasicCarPreset*> GetCarPartsPreset(const std::string& groupId) const override;
  virtual void ActivatePreset(BasicCarPreset* presetObject) override;
  BasicCarPreset* GetCurrentConfigurationItem(const std::string& groupId) const override;

  // Applies without recording the preset as active. False when a category needing materials
  // got none from the preset (logged); categories before it keep their changes.
  bool SetConfigurationPreset(BasicCarPreset* presetObject);
  void LocateListeners();
  void TrunkEvent(bool) {}
  void WipersEvent(bool) {}
  std::string GetShareTitle() const { return titleShareMessage; }
  std::string GetShareMessage() const { return shareMessage; }

 private:
  void ReportDataSlips() const;
};

}  // namespace showroom
