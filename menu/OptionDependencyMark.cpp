/*
 * Keeps an option button's look in step with whether its preset's dependencies are met. Refresh
 * runs each frame and on SetPreset; it collects the active part ids and works out a new answer
 * only when they differ from the last set. Show then applies a changed answer, dimming or
 * restoring the picture and filling the note, which is made on first need and afterwards hidden or
 * shown. FollowFade runs on each successful check, since the button's fade can change while the
 * answer does not.
 */
#include "menu/OptionDependencyMark.h"

#include <cctype>

#include "config/BasicCarPreset.h"
#include "config/ICarInfoProvider.h"
#include "config/PresetGroups.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace showroom {

namespace {

// Ids come in the fixed order of PresetGroups::ALL, so two lists can be compared directly; a group
// without an active preset adds nothing.
std::vector<std::string> ActiveParts(ICarInfoProvider& cip) {
  std::vector<std::string> parts;
  for (const char* group : PresetGroups::ALL)
    if (BasicCarPreset* p = cip.GetCurrentConfigurationItem(group)) parts.push_back(p->partId);
  return parts;
}

}  // namespace

// Only the first letter is raised, the rest stay as they are: "carbon_GT_seat" becomes "Carbon GT
// seat". The cast to unsigned char is needed because toupper is undefined for negative char
// values.
std::string OptionDependencyMark::ReadableName(const std::string& assetName) {
  std::string out = assetName;
  for (char& c : out)
    if (c == '_') c = ' ';
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

void OptionDependencyMark::SetPreset(BasicCarPreset* preset, ProviderSource source) {
  preset_ = preset;
  source_ = std::move(source);
  // Forces a new answer even when the active parts are unchanged, because the preset is a
  // different one.
  checked_ = false;
  // A reused button may have been dimmed for its previous option.
  if (!met_) Show(true, "");
  Refresh();
}

SceneObject* OptionDependencyMark::Note() const {
  Transform* t = transform() ? transform()->Find(NOTE_NAME) : nullptr;
  return t ? t->gameObject() : nullptr;
}

void OptionDependencyMark::Update() { Refresh(); }

void OptionDependencyMark::Refresh() {
  BasicCarPreset* preset = preset_.Get();
  ICarInfoProvider* cip = source_ ? source_() : nullptr;
  // Nothing to check against: no mark rather than a wrong one.
  if (!preset || !cip) {
    if (!met_) Show(true, "");
    checked_ = false;
    return;
  }
  std::vector<std::string> parts = ActiveParts(*cip);
  if (!checked_ || parts != checkedParts_) {
    checkedParts_ = std::move(parts);
    checked_ = true;
    const bool met = preset->IsPartAvailable(checkedParts_);
    std::string needs = met ? "" : NeedsLine(*cip);
    // The text is compared as well: a reused button can stay unmet and yet need something else.
    if (met != met_ || needs != needs_) Show(met, needs);
  }
  FollowFade();
}

void OptionDependencyMark::FollowFade() {
  // The note fades with the button, so it does not stand out of a faded row.
  SceneObject* note = met_ ? nullptr : Note();
  if (!note) return;
  const Image* picture = GetComponent<Image>();
  const float a = picture ? picture->tint().a : 1.f;
  // Scaled from the constant, not from the current colour, so the fade does not build up over
  // frames. At a picture alpha of 0.5 the band gets 0.325 and the text 0.5.
  if (auto* back = note->GetComponent<Image>()) back->color.a = NOTE_ALPHA * a;
  if (Text* text = NoteText(note)) text->color.a = a;
}

Text* OptionDependencyMark::NoteText(SceneObject* note) {
  Transform* t = note ? note->transform() : nullptr;
  return t && t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<Text>() : nullptr;
}

// Empty pieces are dropped first, so they are not counted. Three needed parts give the first one's
// name followed by "or 2 more"; none gives an empty line.
std::string OptionDependencyMark::NeedsLine(ICarInfoProvider& cip) const {
  std::vector<std::string> needed;
  for (const std::string& piece : SplitPresetList(preset_->partDependencies))
    if (!piece.empty()) needed.push_back(piece);
  if (needed.empty()) return "";
  // The first needed option by its name (its part id when the car offers no such option); the
  // others only counted, so the line stays short enough for the button.
  auto nameOf = [&cip](const std::string& partId) {
    for (const char* group : PresetGroups::ALL)
      for (BasicCarPreset* p : cip.GetCarPartsPreset(group))
        if (p && p->partId == partId) return ReadableName(p->name.empty() ? partId : p->name);
    return partId;
  };
  std::string line = "Needs " + nameOf(needed[0]);
  if (needed.size() > 1) line += " or " + std::to_string(needed.size() - 1) + " more";
  return line;
}

// Builds the band with its label as the first child, which is where NoteText looks for it. Neither
// takes raycasts, so a tap on the note still reaches the button.
SceneObject* OptionDependencyMark::MakeNote() {
  SceneObject* note = scene()->CreateObject(NOTE_NAME, transform());
  note->SetLayer(gameObject()->layer());
  auto* rt = note->AddComponent<RectTransform>();
  // A band across the foot of the button.
  rt->SetAnchors({0.f, 0.f}, {1.f, 0.f});
  rt->SetPivot({0.5f, 0.f});
  rt->SetSizeDelta({0.f, 64.f});
  rt->SetAnchoredPosition({0.f, 8.f});
  auto* back = note->AddComponent<Image>();
  back->color = Color(0.f, 0.f, 0.f, NOTE_ALPHA);
  back->raycastTarget = false;

  SceneObject* label = scene()->CreateObject("Text", note->transform());
  label->SetLayer(gameObject()->layer());
  auto* lrt = label->AddComponent<RectTransform>();
  lrt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
  lrt->SetSizeDelta({-12.f, 0.f});
  auto* text = label->AddComponent<Text>();
  text->fontSize = 24;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color::White();
  text->raycastTarget = false;
  return note;
}

// Must compare with the old met_ before storing the new one. The colour is saved only on the
// change from met to unmet; saving on a mere text change would store the dimmed colour as the
// original, and red 1.0 would go from 0.45 to 0.2025.
void OptionDependencyMark::Show(bool met, const std::string& needs) {
  Image* picture = GetComponent<Image>();
  if (picture && met != met_) {
    if (!met) {
      pictureColor_ = picture->color;
      picture->color = Color(pictureColor_.r * DIM, pictureColor_.g * DIM, pictureColor_.b * DIM, pictureColor_.a * DIM_ALPHA);
    } else {
      picture->color = pictureColor_;
    }
  }
  met_ = met;
  needs_ = needs;
  SceneObject* note = Note();
  if (!met && !note && showNote) note = MakeNote();
  if (!note) return;
  if (Text* text = NoteText(note)) text->text = needs;
  note->SetActive(!met && showNote);
}

}  // namespace showroom
