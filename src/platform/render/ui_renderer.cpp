/*
 * Draws the UI into an ImGui draw list. Active root canvases are put in order, and each one's
 * object tree is walked from parent to children, so later objects cover earlier ones. The layout
 * frame is passed down the walk, while the draw list, pointer, textures and focused widget are
 * members set at the start of a draw and read by the helpers. Images become rectangles or
 * polygons, and texts go through the shared layout, whose result is used up before the next text
 * is laid out. Layout rectangles have y up and the draw list has y down, so a rectangle's yMax is
 * its top edge on screen.
 */
#include "platform/render/ui_renderer.h"

#include <span>

#include "platform/engine/game_object.h"
#include "platform/engine/input/ui_navigator.h"
#include "platform/engine/input/ui_pointer.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/outline.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/render/font_set.h"

namespace engine::render {
namespace {

Color multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Equal sort orders fall back to the position in the list of all canvases, so the drawing order is
// the same from frame to frame.
bool before(const Canvas& a, std::size_t aOrder, const Canvas& b, std::size_t bOrder) {
  return a.sortOrder() != b.sortOrder() ? a.sortOrder() < b.sortOrder() : aOrder < bOrder;
}

}  // namespace

ImU32 toImColor(Color color) {
  // Channels are clamped to 0..1 and packed into 8 bits each, so 0.5 becomes 128.
  return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a));
}

void UiRenderer::draw(ImDrawList& list, float screenHeight, const UiPointer* pointer,
                      SpriteTextures* textures, const UiNavigator* navigator) {
  list_ = &list;
  focused_ = navigator != nullptr && navigator->focusShown() ? navigator->focused() : nullptr;
  screenHeight_ = screenHeight;
  pointer_ = pointer;
  textures_ = textures;
  canvases_.clear();
  const std::span<Canvas* const> all = Canvas::all();
  for (std::size_t i = 0; i < all.size(); ++i) {
    Canvas& canvas = *all[i];
    // Nested canvases are skipped here because the walk of their root reaches them as ordinary
    // children.
    if (!canvas.isActiveAndEnabled() || !canvas.isRootCanvas()) {
      continue;
    }
    // Insertion keeps the list sorted without a sort's scratch memory; there are few canvases.
    std::size_t at = canvases_.size();
    canvases_.push_back({&canvas, i});
    // Larger entries move up one place until the new one fits: with sort orders 0 and 5 stored, a
    // canvas of order 2 moves 5 to index 2 and lands at index 1.
    while (at > 0 && before(canvas, i, *canvases_[at - 1].canvas, canvases_[at - 1].order)) {
      canvases_[at] = canvases_[at - 1];
      --at;
    }
    canvases_[at] = {&canvas, i};
  }
  for (const Entry& entry : canvases_) {
    drawTree(entry.canvas->gameObject(), entry.canvas->frame());
  }
  list_ = nullptr;
}

void UiRenderer::drawTree(const GameObject& object, const LayoutFrame& frame) {
  drawObject(object, frame);
  for (const auto& child : object.children()) {
    // An inactive child takes its whole subtree with it, whereas a disabled graphic hides only
    // itself and its children are still drawn.
    if (!child->activeInHierarchy()) {
      continue;
    }
    const RectTransform* rect = child->getComponent<RectTransform>();
    // A child without a rect transform adds no layout of its own, so its children are placed in
    // the frame it was given.
    drawTree(*child, rect != nullptr ? rect->frameIn(frame) : frame);
  }
  if (focused_ != nullptr && &focused_->gameObject() == &object) {
    // Over the widget and its label, just outside its edge.
    const Rect rect = frame.screenRect();
    const float out = kFocusThickness;
    list_->AddRect(toList({rect.xMin() - out, rect.yMax() + out}),
                   toList({rect.xMax() + out, rect.yMin() - out}), toImColor(kFocusColor), out, 0,
                   kFocusThickness);
  }
}

void UiRenderer::drawObject(const GameObject& object, const LayoutFrame& frame) {
  const Graphic* graphic = object.getComponent<Graphic>();
  if (graphic == nullptr || !graphic->isActiveAndEnabled()) {
    return;
  }
  Color tint = Color::white();
  // The tint comes from a widget on the same object as the graphic, so a label on a child object
  // keeps its own colours. Being disabled takes precedence over being pressed.
  if (const Selectable* widget = object.getComponent<Selectable>();
      widget != nullptr && widget->isActiveAndEnabled()) {
    if (!widget->interactable()) {
      tint = kDisabledTint;
    } else if (pointer_ != nullptr && pointer_->pressing(*widget)) {
      tint = kPressedTint;
    }
  }
  if (const auto* image = dynamic_cast<const Image*>(graphic)) {
    drawImage(*image, frame, tint);
  } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
    drawText(*text, frame, tint);
  }
}

void UiRenderer::drawImage(const Image& image, const LayoutFrame& frame, Color tint) {
  Rect rect = frame.screenRect();
  if (rect.width <= 0 || rect.height <= 0) {
    return;
  }
  const SpriteRef& sprite = image.sprite();
  Color color = multiply(image.color(), tint);
  ImTextureID texture = nullptr;
  if (sprite != nullptr) {
    color = multiply(color, sprite->color);
    // A file sprite that yields no texture falls through to the untextured path and shows as a
    // plain rectangle in the combined colour.
    if (sprite->kind == SpriteKind::File && textures_ != nullptr) {
      Vector2 size;
      texture = textures_->texture(sprite, size);
      if (texture != nullptr && image.preserveAspect()) {
        // Everything below uses the fitted rectangle, so the fill and the texture coordinates
        // follow the visible picture and not the full layout box.
        rect = fitAspect(rect, size);
      }
    }
  }
  if (color.a <= 0) {
    return;
  }
  const ImU32 packed = toImColor(color);
  const bool whole = image.fillMethod() == FillMethod::None || image.fillAmount() >= 1;
  const bool plainRect = sprite == nullptr || sprite->kind != SpriteKind::Shape;
  // The common case needs no polygons. A shape sprite takes the long way even when completely
  // filled, because its outline is not the rectangle.
  if (whole && plainRect) {
    const ImVec2 min = toList({rect.xMin(), rect.yMax()});
    const ImVec2 max = toList({rect.xMax(), rect.yMin()});
    if (texture != nullptr) {
      list_->AddImage(texture, min, max, ImVec2(0, 0), ImVec2(1, 1), packed);
    } else {
      list_->AddRectFilled(min, max, packed);
    }
    return;
  }
  geometry_.shape(rect, sprite.get());
  geometry_.fill(rect, image.fillMethod(), image.fillAmount(), image.fillOrigin(),
                 image.fillClockwise());
  // Pieces of one image meet along an edge, where their smoothed borders would show a seam.
  const ImDrawListFlags flags = list_->Flags;
  if (geometry_.pieces().size() > 1) {
    list_->Flags &= ~ImDrawListFlags_AntiAliasedFill;
  }
  for (const Polygon& piece : geometry_.pieces()) {
    if (piece.size() < 3) {
      continue;
    }
    if (texture == nullptr) {
      // The draw list's anti-aliased fill wants its corners clockwise on screen.
      points_.clear();
      for (auto it = piece.rbegin(); it != piece.rend(); ++it) {
        points_.push_back(toList(*it));
      }
      list_->AddConvexPolyFilled(points_.data(), static_cast<int>(points_.size()), packed);
      continue;
    }
    const int n = static_cast<int>(piece.size());
    // Primitives written by hand use the list's current texture, so it has to be pushed before
    // space is reserved.
    list_->PushTextureID(texture);
    // A convex piece of n corners is a fan of n - 2 triangles around its first corner: five
    // corners give (0,1,2), (0,2,3) and (0,3,4), which is 9 indices.
    list_->PrimReserve((n - 2) * 3, n);
    // Read after the reserve, which may start a new vertex range and reset the index, and before
    // the vertex writes, which advance it.
    const auto first = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
    for (const Vector2& p : piece) {
      // The first row of the texture is the picture's top, so v grows downwards from yMax: with
      // yMax = 100 and height 50, y = 75 gives v = 0.5.
      const ImVec2 uv((p.x - rect.xMin()) / rect.width, (rect.yMax() - p.y) / rect.height);
      list_->PrimWriteVtx(toList(p), uv, packed);
    }
    for (int i = 1; i + 1 < n; ++i) {
      list_->PrimWriteIdx(first);
      list_->PrimWriteIdx(static_cast<ImDrawIdx>(first + i));
      list_->PrimWriteIdx(static_cast<ImDrawIdx>(first + i + 1));
    }
    list_->PopTextureID();
  }
  list_->Flags = flags;
}

void UiRenderer::drawText(const Text& text, const LayoutFrame& frame, Color tint) {
  if (text.text().empty()) {
    return;
  }
  const Rect rect = frame.screenRect();
  // The absolute value keeps the size positive when the frame is mirrored vertically.
  const float size = static_cast<float>(text.fontSize()) * std::abs(frame.scale.y);
  if (size < 1) {
    return;
  }
  const ImFont& font = fonts_.pick(size);
  layout_.layout(font, size, text.text(), multiply(text.color(), tint),
                 toList({rect.xMin(), rect.yMax()}), toList({rect.xMax(), rect.yMin()}),
                 text.alignment(), text.wrap());
  const char* plain = layout_.plain().data();
  if (const Outline* outline = text.gameObject().getComponent<Outline>();
      outline != nullptr && outline->enabled()) {
    const Color rim = multiply(outline->effectColor(), tint);
    const Vector2 d = outline->effectDistance() * std::abs(frame.scale.y);
    // The rim is the whole text drawn four times, shifted towards each diagonal, before the text
    // itself so that the letters end up on top. Coloured stretches share the rim's colour and pass
    // on only their alpha, so a faded piece gets a faded rim.
    for (const ImVec2 offset :
         {ImVec2(d.x, d.y), ImVec2(-d.x, d.y), ImVec2(d.x, -d.y), ImVec2(-d.x, -d.y)}) {
      for (const PlacedText& piece : layout_.pieces()) {
        const float alpha = rim.a * piece.color.a;
        if (alpha <= 0) {
          continue;
        }
        list_->AddText(
            &font, size, ImVec2(piece.position.x + offset.x, piece.position.y + offset.y),
            toImColor({rim.r, rim.g, rim.b, alpha}), plain + piece.begin, plain + piece.end);
      }
    }
  }
  for (const PlacedText& piece : layout_.pieces()) {
    if (piece.color.a <= 0) {
      continue;
    }
    list_->AddText(&font, size, piece.position, toImColor(piece.color), plain + piece.begin,
                   plain + piece.end);
  }
}

}  // namespace engine::render
