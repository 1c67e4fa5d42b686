#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/sprite.h"

namespace game {

// The chapter screen: shows the unlocked chapter's tile, moves to a chapter's level panel and
// leaves the screen.
class ChapterHopper : public engine::Component {
 public:
  ENGINE_CLASS(ChapterHopper);
  static constexpr float kUnlockedTileScale = 1.1f;

  // The two chapter tiles, chapter 1 first; each has a button and, as its second child, a lock
  // overlay.
  std::vector<engine::Handle<engine::GameObject>> Chapters;
  std::vector<engine::SpriteRef> ChaptersBGs;
  engine::Handle<engine::Image> ChaptersBG;
  // The unlocked chapter's tile index, set by ChangeToTrans.
  int ChapterNumber = 0;
  // Its integer parameter "ChapterNumber" selects the tiles (0) or a chapter's level panel.
  engine::Handle<engine::Animator> MainAnimatior;

  void OnEnable() override;

  void ChangeToTrans();
  void ButtonPress(int ChapterNo);
  void BackButton();
  void ExitSceneButton();

 private:
  void unlockTile(engine::GameObject& tile);
  void setTileInteractable(std::size_t index, bool interactable);
};

}  // namespace game
