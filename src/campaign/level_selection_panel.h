#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/sprite.h"
#include "platform/engine/ui/text.h"
#include "state/stored_value.h"

namespace game {

// The level panel of the chapter screen: coins and gold, the unlocked chapter's level buttons
// with the next level highlighted and the later ones locked, the chapter's completion, and the
// start of a chosen level. Filled once, when its scene starts.
class LevelSelectionPanel : public engine::Component {
 public:
  ENGINE_CLASS(LevelSelectionPanel);
  static constexpr int kChapter1Levels = 7;
  static constexpr int kChapter2Levels = 9;

  static inline LevelSelectionPanel* THIS = nullptr;

  engine::SpriteRef ActiveLvlSprite;
  engine::SpriteRef NonActiveLvlSprite;
  std::vector<engine::Handle<engine::GameObject>> Levels;
  std::vector<engine::Handle<engine::GameObject>> LevelsC2;
  engine::Handle<engine::Slider> thisSlider;
  engine::Handle<engine::Slider> thisSliderC2;
  engine::Handle<engine::Text> ProgrssText;
  engine::Handle<engine::Text> ProgressTextC2;
  std::vector<engine::Handle<engine::GameObject>> LocksLevel1;
  std::vector<engine::Handle<engine::GameObject>> LocksLevel2;
  engine::Handle<engine::Text> Coins;
  engine::Handle<engine::Text> Gold;
  engine::Handle<engine::Image> Chapter2LockImage;

  // The chapter whose levels are shown, 1 or 2; 0 until the panel starts.
  int tempChapterNo = 0;

  void Start() override;
  void OnDestroy() override;

  void OnLevelClick(int LevelNumber);
  void Toast(int Num);

 private:
  struct ChapterView {
    const std::vector<engine::Handle<engine::GameObject>>& levels;
    const engine::Handle<engine::Slider>& bar;
    const engine::Handle<engine::Text>& percentage;
    const std::vector<engine::Handle<engine::GameObject>>& locks;
    const StoredInt& progress;
    int levelCount;
  };
  void fill(const ChapterView& chapter);
};

}  // namespace game
