#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/graphics/material.h"

namespace game {

// On a camera: covers the picture with the fade material's colour after the camera has drawn.
// The strength of the fade is the colour's alpha, which the scene animates.
class ScreenFadeControl : public engine::Component {
 public:
  ENGINE_CLASS(ScreenFadeControl);
  engine::MaterialRef fadeMaterial;

  void OnPostRender() override;
};

}  // namespace game
