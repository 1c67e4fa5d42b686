#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace game {

// The head-shot icon: each time it is switched on it counts a head shot for the result screen;
// asked to, it hides itself a second later.
class HeadShotAnim : public engine::Component {
 public:
  ENGINE_CLASS(HeadShotAnim);
  bool enableHeadshot = false;

  void OnEnable() override;
  void Update() override;
  void HeadShot();
  void ShowHeadShot();
};

}  // namespace game
