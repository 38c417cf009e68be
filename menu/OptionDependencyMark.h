#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "config/BasicCarPreset.h"
#include "engine/core/Ref.h"

namespace showroom {

class BasicCarPreset;
class ICarInfoProvider;
class SceneObject;
class Text;

// Marks an option button whose preset needs another option the car does not have on: the
// button's picture is dimmed and a short note names what it needs ("Needs Aero wheels"). It
// only marks; a tap still applies the option. Checked every frame against the car's active
// presets, so the mark follows every change of the configuration, from any menu.
class OptionDependencyMark : public Component {
 public:
  static constexpr const char* NOTE_NAME = "DependencyNote";
  // The picture's colour is multiplied by this while the dependencies are not met.
  static constexpr float DIM = 0.45f;
  static constexpr float DIM_ALPHA = 0.7f;
  // Opacity of the note's dark band.
  static constexpr float NOTE_ALPHA = 0.65f;

  // Where the active presets come from; answers none while there is no car to ask.
  using ProviderSource = std::function<ICarInfoProvider*()>;

  // Off: the picture is only dimmed, without the note.
  bool showNote = true;

  OptionDependencyMark() = default;
  // The copy marks nothing until it is given a preset; its note is found again by name.
  OptionDependencyMark(const OptionDependencyMark& o) : Component(o), showNote(o.showNote) {}

  // The preset shown on this button, and the source of the car's configuration; checks at once.
  void SetPreset(BasicCarPreset* preset, ProviderSource source);
  BasicCarPreset* Preset() const { return preset_.Get(); }

  // False while the preset's dependencies are not met by the active presets.
  bool IsMet() const { return met_; }
  // The note's line ("Needs ..."); empty while met.
  const std::string& NeedsText() const { return needs_; }
  SceneObject* Note() const;

  // Checks again and updates the picture and the note when the answer changed.
  void Refresh();
  void Update() override;

  // "aero_wheels" -> "Aero wheels": how an option's asset name reads on the note.
  static std::string ReadableName(const std::string& assetName);

 private:
  SceneObject* MakeNote();
  void FollowFade();
  static Text* NoteText(SceneObject* note);
  void Show(bool met, const std::string& needs);
  std::string NeedsLine(ICarInfoProvider& cip) const;

  Ref<BasicCarPreset> preset_;
  ProviderSource source_;
  bool met_ = true;
  std::string needs_;
  // The active part ids the last answer was worked out for.
  std::vector<std::string> checkedParts_;
  bool checked_ = false;
  // The picture's own colour, given back once the dependencies are met.
  Color pictureColor_ = Color::White();
};

}  // namespace showroom
