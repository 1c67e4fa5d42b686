#pragma once

#include <imgui.h>

#include <array>
#include <cstddef>

namespace engine::render {

class FontSet;

// Frames a second and the frame time, in the top-left corner over everything else. The figures
// are the mean of the frames in the last half second, so they can be read while they change.
class FrameStatsOverlay {
 public:
  explicit FrameStatsOverlay(const FontSet& fonts) : fonts_(fonts) {}

  bool visible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }
  // The wall time from the start of one frame to the start of the next.
  void addFrame(double seconds);
  double framesPerSecond() const;
  double frameMilliseconds() const;
  void draw(ImDrawList& list) const;

 private:
  static constexpr std::size_t kMaxFrames = 512;
  static constexpr double kWindowSeconds = 0.5;

  const FontSet& fonts_;
  bool visible_ = false;
  // A ring of the latest frame times; `sum_` covers the newest `count_` of them.
  std::array<double, kMaxFrames> frames_{};
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  double sum_ = 0;
};

}  // namespace engine::render
