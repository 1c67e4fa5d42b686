/*
 * Turns the current screen size into canvas units: effectiveScaleFactor() picks the pixels per
 * unit and frame() divides the screen by that number. The setters for the reference resolution and
 * the scale factor refuse zero and negative values, because both end up as divisors. Canvases also
 * enter themselves in one shared registry for as long as they live, and all() exposes it.
 */
#include "platform/engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/engine/ui/ui_screen.h"

namespace engine {
namespace {

// A function-local static is built on first use, so a canvas constructed during static
// initialisation still finds the list ready.
std::vector<Canvas*>& registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

}  // namespace

Canvas::Canvas() {
  registry().push_back(this);
}

Canvas::~Canvas() {
  auto& canvases = registry();
  canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
}

void Canvas::setReferenceResolution(Vector2 resolution) {
  // The test is negated so that NaN, which fails every comparison, is refused as well.
  if (!(resolution.x >= 1 && resolution.y >= 1)) {
    Log::warning("Canvas reference resolution " + std::to_string(resolution.x) + "x" +
                 std::to_string(resolution.y) + " ignored: both sides must be at least 1");
    return;
  }
  referenceResolution_ = resolution;
}

void Canvas::setMatchWidthOrHeight(float match) {
  matchWidthOrHeight_ = Mathf::Clamp01(match);
}

void Canvas::setScaleFactor(float factor) {
  if (!(factor > 0)) {
    Log::warning("Canvas scale factor " + std::to_string(factor) + " ignored: it must be positive");
    return;
  }
  scaleFactor_ = factor;
}

float Canvas::effectiveScaleFactor() const {
  if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) {
    return scaleFactor_;
  }
  // With the 1280x720 reference, a 2560x720 screen gives scales of 2 and 1: Expand picks 1, Shrink
  // picks 2, and a match of 0.5 gives 2^0.5, about 1.41.
  const Vector2 screen = UiScreen::size();
  const float widthScale = screen.x / referenceResolution_.x;
  const float heightScale = screen.y / referenceResolution_.y;
  switch (screenMatchMode_) {
    case ScreenMatchMode::Expand:
      return std::min(widthScale, heightScale);
    case ScreenMatchMode::Shrink:
      return std::max(widthScale, heightScale);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blending in log space keeps the result symmetric: a screen twice as wide and half as high
  // gives a factor of 1 at a match of 0.5.
  return std::exp2(
      Mathf::LerpUnclamped(std::log2(widthScale), std::log2(heightScale), matchWidthOrHeight_));
}

LayoutFrame Canvas::frame() const {
  const float factor = effectiveScaleFactor();
  const Vector2 screen = UiScreen::size();
  LayoutFrame result;
  // At a factor of 1.5 a 1920x1080 screen becomes a 1280x720 rect, which the scale below maps back
  // to full pixels.
  result.rect = Rect(0, 0, screen.x / factor, screen.y / factor);
  result.scale = {factor, factor};
  return result;
}

bool Canvas::isRootCanvas() const {
  // Starts at the parent, so the canvas on this very object does not count against itself.
  for (const GameObject* o = gameObject().parent(); o != nullptr; o = o->parent()) {
    if (o->getComponent<Canvas>() != nullptr) {
      return false;
    }
  }
  return true;
}

// The span views the registry itself, so it must not be held while canvases are created or
// destroyed.
std::span<Canvas* const> Canvas::all() {
  return registry();
}

ENGINE_DESCRIBE(Canvas) {
  c.property(ENGINE_MEMBER(scaleMode), &Canvas::setScaleMode)
      .property(ENGINE_MEMBER(screenMatchMode), &Canvas::setScreenMatchMode)
      .property(ENGINE_MEMBER(referenceResolution), &Canvas::setReferenceResolution)
      .property(ENGINE_MEMBER(matchWidthOrHeight), &Canvas::setMatchWidthOrHeight)
      .property(ENGINE_MEMBER(scaleFactor), &Canvas::setScaleFactor)
      .property(ENGINE_MEMBER(sortOrder), &Canvas::setSortOrder);
}

}  // namespace engine
