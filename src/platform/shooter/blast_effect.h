#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/graphics/material.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine {
class GameObject;
}

namespace engine::shooter {

// What a detonation looks like: a fireball that swells and dies down, smoke that rises and
// spreads, and debris flung out that falls back to the ground. Its own object carries the
// pieces; it removes itself after `lifetime`. Cosmetic: the push and the damage are the
// explosive's.
class BlastEffect : public Component {
 public:
  ENGINE_CLASS(BlastEffect);
  static constexpr int kSmokePuffs = 5;
  static constexpr int kDebris = 8;

  // Of the fireball at its largest, in metres.
  float radius = 2.5f;
  float lifetime = 4;

  // A new effect at `position`, in the active scene.
  static BlastEffect& spawn(Vector3 position, float radius);

  void Start() override;
  void Update() override;

 private:
  struct Piece {
    Handle<GameObject> object;
    Vector3 velocity;
    float size = 0;
  };

  void step(float age, float deltaTime);

  float age_ = 0;
  float groundY_ = 0;
  Piece fireball_;
  std::array<Piece, kSmokePuffs> smoke_{};
  std::array<Piece, kDebris> debris_{};
  MaterialRef fire_;
  MaterialRef smokeMaterial_;
};

}  // namespace engine::shooter
