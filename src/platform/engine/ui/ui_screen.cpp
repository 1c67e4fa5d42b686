/*
 * Stores one UI screen size for the whole process, starting from the default size. Setting it
 * replaces both sides together.
 */
#include "platform/engine/ui/ui_screen.h"

#include <string>

#include "platform/engine/log.h"

namespace engine {
namespace {

int screenWidth = UiScreen::kDefaultWidth;
int screenHeight = UiScreen::kDefaultHeight;

}  // namespace

void UiScreen::setSize(int width, int height) {
  // One bad side rejects the pair: 800 by 0 leaves the previous width and height in place.
  if (width < 1 || height < 1) {
    Log::warning("UI screen size " + std::to_string(width) + "x" + std::to_string(height) +
                 " ignored: both sides must be at least one pixel");
    return;
  }
  screenWidth = width;
  screenHeight = height;
}

int UiScreen::width() {
  return screenWidth;
}

int UiScreen::height() {
  return screenHeight;
}

Vector2 UiScreen::size() {
  return {static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
}

}  // namespace engine
