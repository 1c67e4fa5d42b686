/*
 * Runs a star rating panel: StarClick redraws the stars and the comment for the chosen star, and
 * RateUS opens the store page and marks the game as rated. The two share no state, so the chosen
 * star does not affect what RateUS does.
 */
#include "frontend/rate_us_controller.h"

#include <array>

#include "platform/engine/app_settings.h"
#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/kits/app_services.h"
#include "platform/kits/kit_settings.h"
#include "platform/kits/url_opener.h"
#include "state/game_variables.h"

namespace game {
namespace {

// Red for one star through green for five.
constexpr std::array<engine::Color, 5> kCommentColors = {
    {{1, 0, 0, 1}, {0.5f, 0, 0, 1}, {1, 1, 0, 1}, {0, 0.5f, 0, 1}, {0, 1, 0, 1}}};

void setSprite(const engine::Handle<engine::Image>& star, const engine::SpriteRef& sprite) {
  if (engine::Image* image = star.get()) {
    image->setSprite(sprite);
  }
}

}  // namespace

// StarNumber counts from zero: 2 lights stars 0, 1 and 2 and shows Ratings[2] in the third colour,
// yellow.
void RateUSController::StarClick(int StarNumber) {
  // All stars are cleared first, so picking a lower star than before leaves none lit above it; a
  // negative number stops after this and keeps the old comment.
  for (const engine::Handle<engine::Image>& star : StarImage) {
    setSprite(star, StarDisabled);
  }
  if (StarNumber < 0) {
    return;
  }
  const auto star = static_cast<std::size_t>(StarNumber);
  for (std::size_t i = 0; i <= star && i < StarImage.size(); ++i) {
    setSprite(StarImage[i], StarEnabled);
  }
  // Both lists are indexed by the star, so the shorter one sets the limit.
  if (star >= Ratings.size() || star >= kCommentColors.size()) {
    engine::Log::warning("RateUSController: no comment for star " + std::to_string(StarNumber));
    return;
  }
  if (engine::Text* comment = Comment.get()) {
    comment->setColor(kCommentColors[star]);
    comment->setText(Ratings[star]);
  }
}

void RateUSController::RateUS() {
  const engine::AppSettings* app = engine::AppSettings::current();
  if (engine::UrlOpener* opener = engine::AppServices::opener()) {
    opener->open(engine::StoreLinkSettings::storeAppAddress(
        app != nullptr ? app->applicationIdentifier() : std::string()));
  }
  // Set even when there is no opener and no page was opened.
  GameVariables::RateUSCheck = 1;
}

ENGINE_DESCRIBE(RateUSController) {
  c.field(ENGINE_MEMBER(StarImage))
      .field(ENGINE_MEMBER(StarDisabled))
      .field(ENGINE_MEMBER(StarEnabled))
      .field(ENGINE_MEMBER(Ratings))
      .field(ENGINE_MEMBER(Comment))
      .operation(ENGINE_MEMBER(StarClick))
      .operation(ENGINE_MEMBER(RateUS));
}

}  // namespace game
