#pragma once
// A car seen only through its provider, for tests of the option panels and the menu's marks.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config/BasicCarPreset.h"
#include "config/ICarInfoProvider.h"
#include "engine/render/Sprite.h"

namespace showroom::test {

// A car seen through its provider: presets by group, the active one per group, and a log of
// what is asked and applied.
class FakeProvider : public ICarInfoProvider {
 public:
  std::vector<std::shared_ptr<BasicCarPreset>> presets;
  std::vector<BasicCarPreset*> active;  // one per group
  std::vector<std::string> regions{"EU"};  // answered in turn, the last one repeated
  mutable int regionAsks = 0;
  std::vector<std::string> applied;

  BasicCarPreset* Add(const std::string& id, const std::string& group, const std::string& regionsText = "*") {
    auto p = std::make_shared<BasicCarPreset>();
    p->partId = id;
    p->groupId = group;
    p->availableRegions = regionsText;
    sprites.push_back(std::make_shared<Sprite>());
    p->partSprite = sprites.back().get();
    presets.push_back(p);
    return p.get();
  }
  BasicCarPreset* GetCurrentConfigurationItem(const std::string& g) const override {
    for (BasicCarPreset* p : active)
      if (p->groupId == g) return p;
    return nullptr;
  }
  std::vector<BasicCarPreset*> GetCarPartsPreset(const std::string& g) const override {
    std::vector<BasicCarPreset*> out;
    for (auto& p : presets)
      if (p->groupId == g) out.push_back(p.get());
    return out;
  }
  std::string GetRegion() const override {
    const size_t i = std::min<size_t>(size_t(regionAsks), regions.size() - 1);
    ++regionAsks;
    return regions[i];
  }
  bool IsPresetActive(const BasicCarPreset* b) const override {
    for (BasicCarPreset* p : active)
      if (p == b) return true;
    return false;
  }
  void ActivatePreset(BasicCarPreset* b) override {
    applied.push_back(b->partId);
    std::erase_if(active, [&](BasicCarPreset* p) { return p->groupId == b->groupId; });
    active.push_back(b);
  }

 private:
  std::vector<std::shared_ptr<Sprite>> sprites;
};

}  // namespace showroom::test
