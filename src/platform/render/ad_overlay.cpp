/*
 * Draws the local ad service's test ads into an ImGui draw list and passes taps and cancel
 * requests back to the service. What is showing is read from the service's screen on each call;
 * the overlay itself keeps only the screen size and a text buffer. Ad rectangles and tap points
 * measure y upward from the bottom while ImGui measures it downward from the top, so draw() flips
 * y. The close button is placed from the size stored by the last draw(), so draw() has to run
 * before taps can find it.
 */
#include "platform/render/ad_overlay.h"

#include <cfloat>
#include <cmath>

#include "platform/kits/local_ad_service.h"
#include "platform/render/font_set.h"
#include "platform/render/ui_renderer.h"

namespace engine::render {
namespace {

constexpr float kMargin = 16;

}  // namespace

// Sits in the top right corner in y-up coordinates, so taps test it directly and draw() flips it.
Rect AdOverlay::closeButtonRect() const {
  return {screenWidth_ - kCloseButtonSize - kMargin, screenHeight_ - kCloseButtonSize - kMargin,
          kCloseButtonSize, kCloseButtonSize};
}

void AdOverlay::label(ImDrawList& list, const std::string& text, float size, ImVec2 center,
                      ImU32 color) {
  const ImFont& font = fonts_.pick(size);
  const ImVec2 extent =
      font.CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size());
  // Rounding puts the text on whole pixels, which keeps the glyphs sharp.
  list.AddText(&font, size,
               ImVec2(std::round(center.x - extent.x / 2), std::round(center.y - extent.y / 2)),
               color, text.data(), text.data() + text.size());
}

void AdOverlay::draw(ImDrawList& list, float screenWidth, float screenHeight) {
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  if (service_ == nullptr) {
    return;
  }
  const AdScreen& screen = service_->screen();
  if (screen.bannerVisible) {
    const Rect& r = screen.bannerRect;
    // The flip swaps the edges: on a screen 1000 high, a banner from y 0 to 100 is drawn from 900
    // to 1000.
    const ImVec2 min(r.xMin(), screenHeight - r.yMax());
    const ImVec2 max(r.xMax(), screenHeight - r.yMin());
    list.AddRectFilled(min, max, IM_COL32(250, 250, 245, 255));
    list.AddRect(min, max, IM_COL32(60, 120, 200, 255), 0, 0, 2);
    // The text buffer is reused, so that an ad on screen costs no allocation per frame.
    text_.assign("Test ad  ").append(screen.bannerAdUnitId);
    // A banner 40 high gets text of size 20; from 48 up the size stays 24.
    label(list, text_, std::min(24.0f, r.height * 0.5f),
          ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2), IM_COL32(40, 40, 40, 255));
  }
  if (screen.fullScreen == FullScreenAd::None) {
    return;
  }
  // Drawn after the banner, so it covers it.
  list.AddRectFilled(ImVec2(0, 0), ImVec2(screenWidth, screenHeight), IM_COL32(20, 24, 32, 245));
  const ImVec2 center(screenWidth / 2, screenHeight / 2);
  text_.assign(screen.fullScreen == FullScreenAd::Interstitial ? "Test interstitial ad"
                                                               : "Test rewarded video");
  label(list, text_, 54, ImVec2(center.x, center.y - 40), IM_COL32(255, 255, 255, 255));
  if (screen.fullScreen == FullScreenAd::RewardedVideo) {
    if (screen.secondsLeft > 0) {
      text_.assign("Reward in ")
          .append(std::to_string(static_cast<int>(std::ceil(screen.secondsLeft))))
          .append(" s");
    } else {
      text_.assign("Reward earned");
    }
  } else {
    text_.assign(screen.fullScreenAdUnitId);
  }
  label(list, text_, 24, ImVec2(center.x, center.y + 30), IM_COL32(200, 200, 200, 255));
  if (screen.closeButton) {
    const Rect r = closeButtonRect();
    const ImVec2 c(r.center().x, screenHeight - r.center().y);
    const float radius = r.width / 2;
    list.AddCircleFilled(c, radius, IM_COL32(240, 240, 240, 230), 32);
    const float arm = radius * 0.4f;
    const ImU32 cross = IM_COL32(30, 30, 30, 255);
    list.AddLine(ImVec2(c.x - arm, c.y - arm), ImVec2(c.x + arm, c.y + arm), cross, 4);
    list.AddLine(ImVec2(c.x - arm, c.y + arm), ImVec2(c.x + arm, c.y - arm), cross, 4);
  }
}

// The result tells whether a full-screen ad took the request. It is true even while the ad has no
// close button yet, so the request does not reach what lies beneath.
bool AdOverlay::cancel() {
  if (service_ == nullptr || service_->screen().fullScreen == FullScreenAd::None) {
    return false;
  }
  if (service_->screen().closeButton) {
    service_->closeShownAd();
  }
  return true;
}

bool AdOverlay::capturesAt(Vector2 screenPoint) const {
  return service_ != nullptr && service_->screen().covers(screenPoint);
}

void AdOverlay::tapAt(Vector2 screenPoint) {
  if (service_ == nullptr) {
    return;
  }
  const AdScreen& screen = service_->screen();
  // A full-screen ad swallows every tap, so the banner beneath it gets none. Outside the close
  // button a tap counts as a click on an interstitial and does nothing on a rewarded video.
  if (screen.fullScreen != FullScreenAd::None) {
    if (screen.closeButton && closeButtonRect().contains(screenPoint)) {
      service_->closeShownAd();
    } else if (screen.fullScreen == FullScreenAd::Interstitial) {
      service_->clickShownAd();
    }
    return;
  }
  if (screen.bannerVisible && screen.bannerRect.contains(screenPoint)) {
    service_->clickBanner();
  }
}

}  // namespace engine::render
