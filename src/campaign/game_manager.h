#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/ui/sprite.h"

namespace game {

// The scene controller: general navigation buttons, the banner by scene, and the share button.
class GameManager : public engine::Component {
 public:
  ENGINE_CLASS(GameManager);
  // The share file's name in the cache folder.
  static constexpr const char* kSharedImageName = "shared img.png";

  // The game's icon, attached to shares. A sprite: its colour or shape becomes the picture.
  engine::SpriteRef GameIcon;
  // The home button goes through the loading screen.
  bool isHome = false;

  void Start() override;

  void Home();
  void LoadArmory();
  void PlayMusic(const std::string& name);
  void ShareUS();
};

}  // namespace game
