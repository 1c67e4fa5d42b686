#pragma once

#include "platform/engine/component.h"

namespace game {

// Plays the chapter or level cue each time its object is shown.
class OnEnableMusic : public engine::Component {
 public:
  bool ChaptersMusic = false;
  bool LevelMusic = false;

  void OnEnable() override;
};

}  // namespace game
