#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace engine {

class OutlineEffect;

// Marks its object for the outline effects on cameras (OutlineEffect): an object is drawn with
// the effect's outline while its marker is added to that effect.
//
// A marker that follows the rule adds itself to every enabled effect each frame while the rule
// holds and removes itself while it does not; with no rule installed it is outlined for as long
// as it is enabled. A marker that does not follow the rule changes only through addOutline and
// removeOutline. A disabled or destroyed marker leaves every effect.
class OutlineMarker final : public Component {
 public:
  ENGINE_CLASS(OutlineMarker);
  // Whether markers are outlined now; the game installs its own (one for all markers).
  using Rule = bool (*)();
  static void setRule(Rule rule) { rule_ = rule; }
  static Rule rule() { return rule_; }

  bool followRule = true;

  // Added to at least one effect.
  bool outlined() const;
  void addToAllEffects();
  void removeFromAllEffects();

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline Rule rule_ = nullptr;
};

// The outline kit's calls: the marker's object starts or stops being outlined by `effect`.
void addOutline(OutlineEffect& effect, OutlineMarker& marker);
void removeOutline(OutlineEffect& effect, OutlineMarker& marker);

}  // namespace engine
