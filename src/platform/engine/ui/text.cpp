/*
 * Describes the text component's settings together with their setters, so rules such as the
 * minimum font size of 1 apply, and offers setText as an operation.
 */
#include "platform/engine/ui/text.h"

#include "platform/engine/ui/ui_field_codecs.h"

namespace engine {

ENGINE_DESCRIBE(Text) {
  c.inherit<Graphic>()
      .property(ENGINE_MEMBER(text), &Text::setText)
      .property(ENGINE_MEMBER(fontSize), &Text::setFontSize)
      .property(ENGINE_MEMBER(alignment), &Text::setAlignment)
      .property(ENGINE_MEMBER(wrap), &Text::setWrap)
      .operation("set_text", &Text::setText);
}

}  // namespace engine
