#pragma once

#include "platform/engine/math/vector.h"

namespace engine {

// The size in pixels of the screen the UI is laid out on. The window sets it when it opens or
// resizes; headless runs keep the default of 1280x720.
class UiScreen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  // A size below one pixel is logged and ignored.
  static void setSize(int width, int height);
  static int width();
  static int height();
  static Vector2 size();
};

}  // namespace engine
