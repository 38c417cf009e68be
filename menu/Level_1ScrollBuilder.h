#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/io/Template.h"

namespace showroom {

class BasicCarPreset;
class HorizontalOrVerticalLayoutGroup;
class ScrollRectEx;
class ScrollRectSnap;

// The two-level configuration menu. Once the car exists it makes one option button per preset
// offered in the stored region, in the list of the preset's group; then it switches between the
// levels on the named events "SetMenuLevelOne" and "SetMenuLevelZero": level 0 is a vertical
// list of horizontal snapping rows, level 1 a horizontal snapping strip of vertical columns.
// The re-layout follows a request by 0.5 s so the "HideActive" animation can cover it.
class Level_1ScrollBuilder : public Component {
 public:
  Ref<Template> buttonPrefab;
  // Entry i is the list of group i of the group ids below.
  std::vector<Ref<ScrollRectEx>> scrollList;
  Ref<ScrollRectEx> mainScroll;

  Level_1ScrollBuilder();
  Level_1ScrollBuilder(const Level_1ScrollBuilder& o);

  int CurrentLevel() const { return currentLevel; }
  void SetCurrentLevel(int level) { currentLevel = level; }
  const std::vector<std::string>& ConfigGroups() const { return configGroups; }
  glm::vec2 PreferredSize() const { return _preferredSize; }
  // The build routine has made the buttons.
  bool IsBuilt() const { return built_; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // Named-event listeners.
  void SetMenuLevelOne();
  void SetMenuLevelZero();

  // Delayed-call targets of a level switch.
  void PreparePanlesForLevelOne();
  void PreparePanlesForLevelZero();
  void CallHideActive();

  Routine BuildScrolls();

  // The group list a group's buttons go into: the main list, with index -1, when the group has
  // no list.
  ScrollRectEx* ResolveParentScroll(int& groupIndex, const std::string& groupID) const;

 private:
  void SetFlagsForScRollRect(ScrollRectEx* scr, bool asHorizontal);
  void InitSpacingPaddingEtc(HorizontalOrVerticalLayoutGroup* lg, int spacing);
  void SetMaskActive(ScrollRectEx* scr, bool b);
  void SetUpButton(BasicCarPreset* bcp);
  void SetUpScrollList(ScrollRectEx* sre, int counter);
  void ScrollToCurrentConfig(const std::string& groupID);
  void TriggerHideActive();

  int currentLevel = 0;
  glm::vec2 _preferredSize{400.f, 1440.f};
  std::vector<std::string> configGroups;
  bool built_ = false;
};

}  // namespace showroom
