#include "campaign/level_selection_panel.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "campaign/scene_loads.h"
#include "common/game_requests.h"
#include "frontend/toast_controller.h"
#include "platform/engine/animation/animation_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {

void LevelSelectionPanel::Start() {
  if (GameVariables::SceneNumberChapter1 >= kChapter1Levels) {
    GameVariables::ChapterNumber = 2;
  }
  setText(Coins, std::to_string(GameVariables::Coins.get()));
  setText(Gold, std::to_string(GameVariables::Gold.get()));
  THIS = this;
  engine::Time::setTimeScale(1);
  if (GameVariables::ChapterNumber == 1) {
    fill({Levels, thisSlider, ProgrssText, LocksLevel1, GameVariables::SceneNumberChapter1,
          kChapter1Levels});
    tempChapterNo = 1;
  } else if (GameVariables::ChapterNumber == 2) {
    if (engine::Image* lock = Chapter2LockImage.get()) {
      lock->gameObject().setActive(false);
    }
    fill({LevelsC2, thisSliderC2, ProgressTextC2, LocksLevel2, GameVariables::SceneNumberChapter2,
          kChapter2Levels});
    tempChapterNo = 2;
  }
}

void LevelSelectionPanel::OnDestroy() {
  if (THIS == this) {
    THIS = nullptr;
  }
}

void LevelSelectionPanel::fill(const ChapterView& chapter) {
  for (std::size_t i = 0; i < chapter.levels.size(); ++i) {
    engine::GameObject* level = chapter.levels[i].get();
    engine::Image* image = level != nullptr ? level->getComponent<engine::Image>() : nullptr;
    if (image == nullptr) {
      engine::Log::warning("LevelSelectionPanel: level button " + std::to_string(i) +
                           " has no Image");
      continue;
    }
    const bool next = static_cast<int>(i) == chapter.progress.get();
    image->setSprite(next ? ActiveLvlSprite : NonActiveLvlSprite);
  }
  if (engine::Slider* bar = chapter.bar.get()) {
    bar->setValue(static_cast<float>(chapter.progress.get()) /
                  static_cast<float>(chapter.levelCount));
  }
  if (engine::Text* percentage = chapter.percentage.get()) {
    // In 64 bits: a stored progress past 21 million levels would overflow the product.
    const std::int64_t completed = std::int64_t{chapter.progress.get()} * 100 / chapter.levelCount;
    percentage->setText("Completed: " + std::to_string(completed) + " %");
  }
  engine::Log::info(std::to_string(chapter.progress.get() / chapter.levelCount));
  for (std::size_t i = 0; i < chapter.levels.size(); ++i) {
    const bool locked = static_cast<int>(i) > chapter.progress.get();
    engine::GameObject* level = chapter.levels[i].get();
    if (engine::Button* button =
            level != nullptr ? level->getComponent<engine::Button>() : nullptr) {
      button->setInteractable(!locked);
    } else {
      engine::Log::warning("LevelSelectionPanel: level button " + std::to_string(i) +
                           " has no Button");
    }
    if (i >= chapter.locks.size()) {
      engine::Log::warning("LevelSelectionPanel: no lock overlay for level button " +
                           std::to_string(i));
      continue;
    }
    if (engine::GameObject* lock = chapter.locks[i].get()) {
      lock->setActive(locked);
    }
  }
}

void LevelSelectionPanel::OnLevelClick(int LevelNumber) {
  playSound("Click");
  requestRewardedVideo();
  if (tempChapterNo == 1) {
    GameVariables::Chapter1LevelNo = LevelNumber;
    loadThroughTransition(LevelNumber < 1 ? scenes::kFirstMission : scenes::kArmory);
  }
  if (tempChapterNo == 2) {
    GameVariables::Chapter2LevelNo = LevelNumber;
    loadThroughTransition(scenes::kArmory);
  }
}

void LevelSelectionPanel::Toast(int Num) {
  if (Num == 1) {
    ToastController::Toast("You need To Play The Previous Levels First", true);
  } else if (Num == 2) {
    ToastController::Toast("You need To Play The Previous Chapters First", true);
  }
}

ENGINE_DESCRIBE(LevelSelectionPanel) {
  c.field(ENGINE_MEMBER(ActiveLvlSprite))
      .field(ENGINE_MEMBER(NonActiveLvlSprite))
      .field(ENGINE_MEMBER(Levels))
      .field(ENGINE_MEMBER(LevelsC2))
      .field(ENGINE_MEMBER(thisSlider))
      .field(ENGINE_MEMBER(thisSliderC2))
      .field(ENGINE_MEMBER(ProgrssText))
      .field(ENGINE_MEMBER(ProgressTextC2))
      .field(ENGINE_MEMBER(LocksLevel1))
      .field(ENGINE_MEMBER(LocksLevel2))
      .field(ENGINE_MEMBER(Coins))
      .field(ENGINE_MEMBER(Gold))
      .field(ENGINE_MEMBER(Chapter2LockImage))
      .operation(ENGINE_MEMBER(OnLevelClick))
      .operation(ENGINE_MEMBER(Toast));
}

}  // namespace game
