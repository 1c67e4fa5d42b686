#pragma once

#include <cstdint>
#include <span>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/ui/layout_frame.h"
#include "platform/engine/ui/rect.h"

namespace engine {

enum class CanvasScaleMode : std::uint8_t {
  // One canvas unit is `scaleFactor` pixels.
  ConstantPixelSize,
  // The reference resolution is stretched to the screen, following its width, its height or a
  // blend of both.
  ScaleWithScreenSize,
};

// How ScaleWithScreenSize fits the reference resolution to a screen of another shape.
enum class ScreenMatchMode : std::uint8_t {
  // Follows the screen's width, its height or a blend of both (matchWidthOrHeight).
  MatchWidthOrHeight,
  // Scales so that the whole reference resolution fits on the screen: the canvas grows along
  // the longer side, so a layout made for the reference stays on screen at any shape.
  Expand,
  // Scales so that the reference resolution covers the screen; the canvas shrinks on one side.
  Shrink,
};

// The root of a UI tree, covering the whole screen. Its descendants are laid out by their
// RectTransforms in canvas units; the canvas maps those units to pixels. Canvases are drawn and
// hit in sort order (higher on top); a canvas inside another one is part of its parent's tree.
class Canvas : public Component {
 public:
  ENGINE_CLASS(Canvas);
  Canvas();
  ~Canvas() override;

  CanvasScaleMode scaleMode() const { return scaleMode_; }
  void setScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void setScreenMatchMode(ScreenMatchMode mode) { screenMatchMode_ = mode; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  // A side below one unit is logged and ignored.
  void setReferenceResolution(Vector2 resolution);
  // 0 follows the screen's width, 1 its height; kept in [0, 1].
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void setMatchWidthOrHeight(float match);
  // Pixels per canvas unit in ConstantPixelSize mode; a value of zero or less is ignored.
  float scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(float factor);
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }

  // Pixels per canvas unit for the current screen size.
  float effectiveScaleFactor() const;
  // The whole screen, in canvas units mapped to pixels.
  LayoutFrame frame() const;
  // True unless an ancestor object also holds a canvas.
  bool isRootCanvas() const;

  // Every canvas that exists, in the order they were made; hit testing filters and orders them.
  static std::span<Canvas* const> all();

 private:
  CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  Vector2 referenceResolution_{1280, 720};
  float matchWidthOrHeight_ = 0.5f;
  float scaleFactor_ = 1;
  int sortOrder_ = 0;
};

}  // namespace engine
