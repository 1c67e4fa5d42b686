#pragma once

#include <string>

#include "platform/engine/component_class.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/text_anchor.h"

namespace engine {

// A line or block of text in the element's rect.
class Text : public Graphic {
 public:
  ENGINE_CLASS(Text);
  static constexpr Color kDefaultColor{0.196f, 0.196f, 0.196f, 1};

  Text() : Graphic(kDefaultColor) {}

  const std::string& text() const { return text_; }
  void setText(const std::string& text) { text_ = text; }
  // In canvas units; a size below 1 is raised to 1.
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor alignment) { alignment_ = alignment; }
  // Wrapped text breaks its lines at the rect's width; unwrapped text runs past it.
  bool wrap() const { return wrap_; }
  void setWrap(bool wrap) { wrap_ = wrap; }

 private:
  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true;
};

}  // namespace engine
