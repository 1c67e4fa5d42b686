#pragma once

#include <imgui.h>

#include <cstddef>
#include <vector>

#include "platform/engine/math/vector.h"
#include "platform/engine/ui/layout_frame.h"
#include "platform/engine/ui/sprite.h"
#include "platform/render/image_geometry.h"
#include "platform/render/text_layout.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class Text;
class UiPointer;
class UiNavigator;
class Selectable;
}  // namespace engine

namespace engine::render {

class FontSet;

// The GL texture of a picture-file sprite, with the picture's size in pixels.
class SpriteTextures {
 public:
  virtual ~SpriteTextures() = default;
  // 0 when the picture cannot be drawn.
  virtual ImTextureID texture(const SpriteRef& sprite, Vector2& size) = 0;
};

// Draws the UI into an ImGui draw list: root canvases from the lowest sort order up (among equals,
// the one made first first), each tree depth first, parent before children, siblings in order --
// the reverse of the order taps search them, so what is hit is what is on top. A widget's own
// graphic shows its state: darker while a finger presses it, darker and half transparent while
// it is not interactable.
class UiRenderer {
 public:
  static constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
  static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  // The frame around the widget the keyboard or controller has focused.
  static constexpr Color kFocusColor{1, 0.86f, 0.35f, 1};
  static constexpr float kFocusThickness = 3;

  explicit UiRenderer(const FontSet& fonts) : fonts_(fonts) {}

  // `screenHeight` in pixels turns the UI's y-up positions into the draw list's y-down ones.
  // `pointer` (for pressed looks), `textures` and `navigator` (for the focus frame) may be null.
  void draw(ImDrawList& list, float screenHeight, const UiPointer* pointer,
            SpriteTextures* textures, const UiNavigator* navigator = nullptr);

 private:
  struct Entry {
    Canvas* canvas;
    std::size_t order;
  };

  void drawTree(const GameObject& object, const LayoutFrame& frame);
  void drawObject(const GameObject& object, const LayoutFrame& frame);
  void drawImage(const Image& image, const LayoutFrame& frame, Color tint);
  void drawText(const Text& text, const LayoutFrame& frame, Color tint);
  ImVec2 toList(Vector2 p) const { return {p.x, screenHeight_ - p.y}; }

  const FontSet& fonts_;
  std::vector<Entry> canvases_;
  ImageGeometry geometry_;
  TextLayout layout_;
  std::vector<ImVec2> points_;
  ImDrawList* list_ = nullptr;
  float screenHeight_ = 0;
  const UiPointer* pointer_ = nullptr;
  const Selectable* focused_ = nullptr;
  SpriteTextures* textures_ = nullptr;
};

ImU32 toImColor(Color color);

}  // namespace engine::render
