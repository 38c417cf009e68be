#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace showroom {

// An element the user interacts with, tinting its target graphic by state.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;  // the graphic on the same object when absent

  Selectable();
  const ColorBlock& colors() const { return colors_; }
  // Takes the new block into use at once (with its fade duration).
  void SetColors(const ColorBlock& block);

  // Interactable itself and not below a canvas group that forbids interaction.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

 protected:
  void DoStateTransition(SelectionState state, bool instant);
  Graphic* Target() const;
  bool pointerInside_ = false;
  bool pointerDown_ = false;

 private:
  friend void RegisterUiTypes();
  ColorBlock colors_ = ColorBlock::defaultColorBlock();
  SelectionState shown_ = SelectionState::Normal;
  bool shownOnce_ = false;
};

}  // namespace showroom
