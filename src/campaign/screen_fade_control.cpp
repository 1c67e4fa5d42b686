#include "campaign/screen_fade_control.h"

#include "platform/engine/graphics/graphics_fields.h"
#include "platform/engine/graphics/immediate.h"

namespace game {

ENGINE_DESCRIBE(ScreenFadeControl) {
  c.field(ENGINE_MEMBER(fadeMaterial));
}

void ScreenFadeControl::OnPostRender() {
  if (!fadeMaterial) {
    return;
  }
  using engine::GL;
  fadeMaterial->SetPass(0);
  GL::PushMatrix();
  GL::LoadOrtho();
  GL::Color(fadeMaterial->color());
  GL::Begin(GL::QUADS);
  GL::Vertex3(0, 0, -12);
  GL::Vertex3(0, 1, -12);
  GL::Vertex3(1, 1, -12);
  GL::Vertex3(1, 0, -12);
  GL::End();
  GL::PopMatrix();
}

}  // namespace game
