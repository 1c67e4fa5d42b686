#pragma once

#include <imgui.h>

#include <string>

#include "platform/engine/input/ui_pointer.h"
#include "platform/engine/ui/rect.h"

namespace engine {
class LocalAdService;
}

namespace engine::render {

class FontSet;

// The placeholder ads of the local advertising service, over everything else: the banner strip,
// and a full-screen ad with its close button in the top-right corner. Taps on them reach the
// service instead of the UI beneath.
class AdOverlay final : public PointerInterceptor {
 public:
  static constexpr float kCloseButtonSize = 72;

  explicit AdOverlay(const FontSet& fonts) : fonts_(fonts) {}

  // Null for none; the service must outlive its use here.
  void setService(LocalAdService* service) { service_ = service; }
  void draw(ImDrawList& list, float screenWidth, float screenHeight);

  // Screen pixels, origin lower left.
  Rect closeButtonRect() const;

  // Back (Escape, a controller's B) while a full-screen ad is up: it closes the ad if its close
  // button is showing. True when a full-screen ad was up, so the key goes no further.
  bool cancel();

  bool capturesAt(Vector2 screenPoint) const override;
  void tapAt(Vector2 screenPoint) override;

 private:
  void label(ImDrawList& list, const std::string& text, float size, ImVec2 center, ImU32 color);

  const FontSet& fonts_;
  LocalAdService* service_ = nullptr;
  float screenWidth_ = 0;
  float screenHeight_ = 0;
  std::string text_;
};

}  // namespace engine::render
