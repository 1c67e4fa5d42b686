/*
 * Keeps a running sum over a ring of frame times and prints the rate and mean duration derived
 * from it. Adding a frame updates ring, count and sum together; drawing only reads them.
 */
#include "platform/render/frame_stats_overlay.h"

#include <cfloat>
#include <cstdio>

#include "platform/render/font_set.h"

namespace engine::render {

void FrameStatsOverlay::addFrame(double seconds) {
  // The negated test also turns away NaN, which would stay in the sum for good.
  if (!(seconds > 0)) {
    return;
  }
  if (count_ == kMaxFrames) {
    sum_ -= frames_[(next_ + kMaxFrames - count_) % kMaxFrames];
    --count_;
  }
  frames_[next_] = seconds;
  next_ = (next_ + 1) % kMaxFrames;
  ++count_;
  sum_ += seconds;
  // Drop the oldest frames while the rest still span the window.
  while (count_ > 1) {
    const double oldest = frames_[(next_ + kMaxFrames - count_) % kMaxFrames];
    // With three frames of 0.3 s, dropping one leaves 0.6 s, so it goes; dropping another would
    // leave 0.3 s, so two stay.
    if (sum_ - oldest < kWindowSeconds) {
      break;
    }
    sum_ -= oldest;
    --count_;
  }
}

double FrameStatsOverlay::framesPerSecond() const {
  return sum_ > 0 ? static_cast<double>(count_) / sum_ : 0;
}

double FrameStatsOverlay::frameMilliseconds() const {
  return count_ > 0 ? sum_ * 1000 / static_cast<double>(count_) : 0;
}

void FrameStatsOverlay::draw(ImDrawList& list) const {
  if (!visible_) {
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.0f fps  %.1f ms", framesPerSecond(), frameMilliseconds());
  constexpr float kSize = 16;
  const ImFont& font = fonts_.pick(kSize);
  const ImVec2 extent = font.CalcTextSizeA(kSize, FLT_MAX, 0, text);
  const ImVec2 at(8, 8);
  list.AddRectFilled(ImVec2(at.x - 4, at.y - 2), ImVec2(at.x + extent.x + 4, at.y + extent.y + 2),
                     IM_COL32(0, 0, 0, 160), 3);
  list.AddText(&font, kSize, at, IM_COL32(255, 255, 255, 255), text);
}

}  // namespace engine::render
