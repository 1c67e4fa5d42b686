#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/sprite.h"
#include "platform/engine/ui/text.h"

namespace game {

// The five-star rating panel: the stars and comment follow the tapped star; rating opens the
// store's page of the game.
class RateUSController : public engine::Component {
 public:
  ENGINE_CLASS(RateUSController);
  std::vector<engine::Handle<engine::Image>> StarImage;
  engine::SpriteRef StarDisabled;
  engine::SpriteRef StarEnabled;
  std::vector<std::string> Ratings;
  engine::Handle<engine::Text> Comment;

  void StarClick(int StarNumber);
  void RateUS();
};

}  // namespace game
