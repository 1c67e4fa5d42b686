#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/math/vector.h"

namespace engine {

enum class SpriteKind : std::uint8_t {
  Color,  // a flat colour filling the element
  File,   // a picture file
  Shape,  // a shape drawn in the sprite's colour
};

enum class SpriteShape : std::uint8_t { Circle, Rounded };

// A named picture from data/sprites/<name>.json. Images tint it with their own colour.
struct Sprite {
  std::string name;
  SpriteKind kind = SpriteKind::Color;
  Color color = Color::white();
  // The picture file of a File sprite, resolved against the sprites folder.
  std::filesystem::path file;
  SpriteShape shape = SpriteShape::Rounded;
  // Corner radius of a Rounded shape, as a fraction of the element's shorter side.
  float cornerRadius = 0.25f;
};

// Sprites are shared and never change once loaded; an empty reference means "no sprite".
using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
