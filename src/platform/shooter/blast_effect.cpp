/*
 * Builds a detonation's visuals from primitive shapes and animates them by hand, with no physics
 * bodies. spawn only makes the object and sets its radius; Start creates the materials and pieces,
 * and Update ages the effect and hands the time to step. There, fireball and smoke are computed
 * afresh from the age, while debris is moved on from its last position, so its path depends on the
 * frame times.
 */
#include "platform/shooter/blast_effect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/transform.h"

namespace engine::shooter {

ENGINE_DESCRIBE(BlastEffect) {
  c.field(ENGINE_MEMBER(radius)).field(ENGINE_MEMBER(lifetime));
}

namespace {

constexpr float kGravity = 9.81f;
// The fireball's whole life in seconds, whatever lifetime is set to.
constexpr float kFireSeconds = 0.6f;

GameObject& piece(GameObject& parent, const std::string& name, PrimitiveType shape,
                  MaterialRef material) {
  GameObject& object = parent.addChild(name);
  auto& renderer = object.addComponent<MeshRenderer>();
  renderer.setMesh(shape);
  renderer.setMaterial(std::move(material));
  // Zero scale keeps a new piece invisible until it is given a size.
  object.transform().setLocalScale(Vector3::zero());
  return object;
}

}  // namespace

BlastEffect& BlastEffect::spawn(Vector3 position, float radius) {
  GameObject& object = Engine::current().scenes().activeScene().createRoot("Blast");
  object.transform().setPosition(position);
  auto& effect = object.addComponent<BlastEffect>();
  // Must be set before Start runs, which sizes the fireball and smoke from it.
  effect.radius = radius;
  return effect;
}

void BlastEffect::Start() {
  Random& random = Engine::current().random();
  GameObject& self = gameObject();
  // Debris lands at the height of the effect's origin; the real ground is not probed.
  groundY_ = transform().position().y;
  // Kept in a member because step recolours it as the fire cools.
  fire_ = std::make_shared<Material>("BlastFire", Color(1, 0.85f, 0.3f, 1));
  smokeMaterial_ = std::make_shared<Material>("BlastSmoke", Color(0.25f, 0.24f, 0.22f, 1));
  auto debrisMaterial = std::make_shared<Material>("BlastDebris", Color(0.12f, 0.11f, 0.1f, 1));
  fireball_.object = &piece(self, "Fireball", PrimitiveType::Sphere, fire_);
  // A diameter: radius 2.5 gives 5.
  fireball_.size = radius * 2;
  for (std::size_t i = 0; i < smoke_.size(); ++i) {
    Piece& puff = smoke_[i];
    puff.object = &piece(self, "Smoke" + std::to_string(i), PrimitiveType::Sphere, smokeMaterial_);
    puff.velocity = {random.range(-0.6f, 0.6f), random.range(1.2f, 2.2f),
                     random.range(-0.6f, 0.6f)};
    puff.size = radius * random.range(0.8f, 1.4f);
  }
  for (std::size_t i = 0; i < debris_.size(); ++i) {
    Piece& bit = debris_[i];
    bit.object = &piece(self, "Debris" + std::to_string(i), PrimitiveType::Cube, debrisMaterial);
    const float angle = random.range(0.0f, 360.0f) * Mathf::Deg2Rad;
    const float speed = random.range(4.0f, 9.0f);
    bit.velocity = {std::cos(angle) * speed, random.range(4.0f, 8.0f), std::sin(angle) * speed};
    bit.size = random.range(0.12f, 0.3f);
    // Scaled here once, because step moves debris but never resizes it.
    bit.object->transform().setLocalScale(Vector3::one() * bit.size);
  }
  // Poses everything for age 0; the zero time step leaves debris at the centre.
  step(0, 0);
}

void BlastEffect::Update() {
  const float deltaTime = Time::deltaTime();
  age_ += deltaTime;
  if (age_ >= lifetime) {
    Destroy(gameObject());
    return;
  }
  step(age_, deltaTime);
}

void BlastEffect::step(float age, float deltaTime) {
  // The fireball swells at once, then shrinks and cools from yellow to a dull red.
  if (GameObject* ball = fireball_.object.get()) {
    const float t = std::clamp(age / kFireSeconds, 0.0f, 1.0f);
    // Peaks at a quarter of the fire time, 0.15 s. At 0.3 s, t is 0.5 and the swell is 1 - 0.25 /
    // 0.75, about 0.67.
    const float swell = t < 0.25f ? t / 0.25f : 1 - (t - 0.25f) / 0.75f;
    ball->transform().setLocalScale(Vector3::one() * (fireball_.size * swell));
    fire_->setColor(Color(1, 0.85f - 0.6f * t, 0.3f - 0.25f * t, 1));
  }
  // Smoke rises, spreads and thins after the fire.
  const float smokeAge = std::max(0.0f, age - 0.1f);
  // The floor keeps the divisions below from dividing by zero when lifetime is very short.
  const float smokeLife = std::max(lifetime - 0.1f, 0.01f);
  // With lifetime 4, smokeLife is 3.9: puffs grow for 1.56 s from age 0.1 and shrink over the last
  // 1.56 s, reaching zero at age 4.
  const float growth = std::clamp(smokeAge / (smokeLife * 0.4f), 0.0f, 1.0f);
  const float fade = std::clamp((smokeLife - smokeAge) / (smokeLife * 0.4f), 0.0f, 1.0f);
  for (Piece& puff : smoke_) {
    if (GameObject* object = puff.object.get()) {
      Transform& t = object->transform();
      t.setLocalPosition(puff.velocity * smokeAge);
      t.setLocalScale(Vector3::one() * (puff.size * growth * fade));
    }
  }
  // Debris flies out and lands; bits on the ground stay where they fell.
  for (Piece& bit : debris_) {
    GameObject* object = bit.object.get();
    if (object == nullptr || deltaTime <= 0) {
      continue;
    }
    Transform& t = object->transform();
    Vector3 position = t.position() + bit.velocity * deltaTime;
    bit.velocity.y -= kGravity * deltaTime;
    // Gravity keeps acting on a landed bit, so later steps dip below the ground and are clamped
    // here again; with x and z speed zeroed it stays put.
    if (position.y < groundY_) {
      position.y = groundY_;
      bit.velocity = Vector3::zero();
    }
    t.setPosition(position);
  }
}

}  // namespace engine::shooter
