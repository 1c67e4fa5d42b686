/*
 * Drives the chapter screen from the stored chapter number. ChangeToTrans turns that number into a
 * tile index, then unlocks the tile, sets which tiles answer a press and swaps the background.
 * ButtonPress hands the choice to the animator, while the two leaving methods ask for an ad and
 * then load another scene. A missing tile, button, overlay or animator is logged and the rest
 * carries on.
 */
#include "campaign/chapter_hopper.h"

#include <cstddef>
#include <string>

#include "campaign/scene_loads.h"
#include "common/game_requests.h"
#include "platform/engine/animation/animation_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "state/game_variables.h"

namespace game {

void ChapterHopper::setTileInteractable(std::size_t index, bool interactable) {
  engine::GameObject* tile = index < Chapters.size() ? Chapters[index].get() : nullptr;
  engine::Button* button = tile != nullptr ? tile->getComponent<engine::Button>() : nullptr;
  if (button == nullptr) {
    engine::Log::warning("ChapterHopper: no button on chapter tile " + std::to_string(index));
    return;
  }
  button->setInteractable(interactable);
}

void ChapterHopper::OnEnable() {
  if (engine::Time::timeScale() != 1.0f) {
    engine::Time::setTimeScale(1);
  }
}

void ChapterHopper::ChangeToTrans() {
  // The stored chapter counts from 1 and the lists from 0: chapter 2 gives index 1. A stored 0
  // gives -1, which fails the range checks below, so it is logged and touches neither tile nor
  // background.
  const int c = GameVariables::ChapterNumber - 1;
  ChapterNumber = c;
  const bool known = c >= 0 && static_cast<std::size_t>(c) < Chapters.size();
  if (engine::GameObject* tile = known ? Chapters[static_cast<std::size_t>(c)].get() : nullptr) {
    unlockTile(*tile);
  } else {
    engine::Log::warning("ChapterHopper: no chapter tile " + std::to_string(c) +
                         " for the stored chapter " + std::to_string(c + 1));
  }
  // Chapters open in order: index 0 leaves the second tile locked, index 1 opens both. Any other
  // index leaves both buttons as they were.
  if (c == 0) {
    setTileInteractable(0, true);
    setTileInteractable(1, false);
  } else if (c == 1) {
    setTileInteractable(0, true);
    setTileInteractable(1, true);
  }
  engine::Image* background = ChaptersBG.get();
  if (c < 0 || static_cast<std::size_t>(c) >= ChaptersBGs.size()) {
    engine::Log::warning("ChapterHopper: no chapter background " + std::to_string(c) +
                         " for the stored chapter " + std::to_string(c + 1));
  } else if (background != nullptr) {
    background->setSprite(ChaptersBGs[static_cast<std::size_t>(c)]);
  }
}

void ChapterHopper::unlockTile(engine::GameObject& tile) {
  tile.transform().setLocalScale(
      engine::Vector3(kUnlockedTileScale, kUnlockedTileScale, kUnlockedTileScale));
  // The overlay is child 1, so at least two children must exist before getChild(1). The scale
  // above is applied even when the overlay is missing.
  if (tile.transform().childCount() < 2) {
    engine::Log::warning("ChapterHopper: chapter tile " + tile.path() + " has no lock overlay");
    return;
  }
  tile.transform().getChild(1).gameObject().setActive(false);
}

void ChapterHopper::ButtonPress(int ChapterNo) {
  playSound("Click");
  requestInterstitial();
  // The click and the ad request have already gone out by now, so a missing animator stops only
  // the panel change. The animator's parameter is separate from the ChapterNumber member, which
  // stays as it is.
  engine::Animator* animator = MainAnimatior.get();
  if (animator == nullptr) {
    engine::Log::warning("ChapterHopper: no MainAnimatior to show chapter " +
                         std::to_string(ChapterNo));
    return;
  }
  animator->setInteger("ChapterNumber", ChapterNo);
}

void ChapterHopper::BackButton() {
  playSound("Click");
  requestInterstitial();
  loadDirect(scenes::kChapterScreen);
}

void ChapterHopper::ExitSceneButton() {
  requestRewardedVideo();
  loadThroughTransition(scenes::kMainMenu);
}

ENGINE_DESCRIBE(ChapterHopper) {
  c.field(ENGINE_MEMBER(Chapters))
      .field(ENGINE_MEMBER(ChaptersBGs))
      .field(ENGINE_MEMBER(ChaptersBG))
      .field(ENGINE_MEMBER(ChapterNumber))
      .field(ENGINE_MEMBER(MainAnimatior))
      .operation(ENGINE_MEMBER(ChangeToTrans))
      .operation(ENGINE_MEMBER(ButtonPress))
      .operation(ENGINE_MEMBER(BackButton))
      .operation(ENGINE_MEMBER(ExitSceneButton));
}

}  // namespace game
