#pragma once

#include "platform/engine/engine.h"

namespace game {

class AI;

// A debug aid over the 3D view: each soldier's position, eyes, line of sight to where it last saw
// its target (red when something is in the way), its target, its facing and its agent's width.
// F4 switches it, as does --debug-overlay at start; it is off in normal play. One per process,
// installed on each engine as it starts (it watches the key in the input stage).
class SoldierDebugOverlay final : public engine::FrameSystem {
 public:
  static SoldierDebugOverlay& instance();

  // Watches F4 on `engine` from now on; the overlay starts hidden.
  void install(engine::Engine& engine);
  bool shown() const { return shown_; }
  void setShown(bool shown) { shown_ = shown; }

  // Records a soldier's drawing for the frame (from its post-render callback).
  static void draw(const AI& soldier);

  void runStage(engine::FrameStage stage) override;

 private:
  bool shown_ = false;
};

}  // namespace game
