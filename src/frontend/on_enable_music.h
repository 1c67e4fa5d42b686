#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace game {

// Plays the chapter or level cue each time its object is shown.
class OnEnableMusic : public engine::Component {
 public:
  ENGINE_CLASS(OnEnableMusic);
  bool ChaptersMusic = false;
  bool LevelMusic = false;

  void OnEnable() override;
};

}  // namespace game
