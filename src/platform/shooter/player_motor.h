#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace engine::physics {
class CapsuleCollider;
class CharacterBody;
class Collider;
}  // namespace engine::physics

namespace engine::shooter {

class InputBindings;
class PlayerAvatar;

// The player's movement on the physics CharacterBody of its object (with its CapsuleCollider):
// walking, sprinting, crouching, lying prone, leaning, jumping, falling, swimming, and the eye
// height the camera eases to. Driven by the InputBindings of the object; the view's yaw (the
// LookControl) turns the body and sets what "forward" means.
//
// Crouch toggles crouching (from prone it crouches), prone toggles lying prone, jump stands up
// one stance before it jumps. The capsule grows and shrinks with the stance at stanceSpeed, its
// feet in place; a stance that has no room to stand up in stays as it is. Sprinting needs
// forward movement on the ground, standing, not aiming, not firing; pressing sprint while
// crouched or prone stands up first.
//
// Leaning moves the lean object (the head while leaning) sideways from the eyes, no farther than
// the free space beside the head; its collider lets enemies see and hit a leaning player. A lean
// object with a sphere collider is made below the player when the scene gives none.
class PlayerMotor : public Component {
 public:
  ENGINE_CLASS(PlayerMotor);
  // Speeds in m/s.
  float walkSpeed = 3.5f;
  float sprintSpeed = 6.0f;
  float crouchSpeed = 1.8f;
  float proneSpeed = 0.8f;
  float swimSpeed = 2.5f;
  // Speed factor while moving backwards.
  float backwardFactor = 0.75f;
  // How fast the speed follows the controls on the ground (m/s per second); in the air times
  // airControl.
  float acceleration = 20;
  float airControl = 0.3f;
  // Upward speed of a jump (about 0.9 m high).
  float jumpSpeed = 4.2f;
  // Heights of the stances: the eyes sit eyeBelowTop under them. The capsule takes these
  // heights, but is never shorter than it is wide.
  float standingHeight = 1.8f;
  float crouchingHeight = 1.2f;
  float proneHeight = 0.6f;
  // How fast the capsule changes height, m/s.
  float stanceSpeed = 3.0f;
  // The eyes sit this far below the top of the capsule.
  float eyeBelowTop = 0.12f;
  // Smoothing time of the camera's eye height.
  float eyeDampingTime = 0.1f;
  // Sideways reach of a full lean, and full leans per second.
  float leanDistance = 0.45f;
  float leanSpeed = 4;
  // Metres per footstep at walking pace (sprinting strides are longer, crouched ones shorter).
  float strideLength = 1.7f;
  float footstepVolume = 0.6f;
  // One plays per footstep, picked at random; a soft built-in step when empty.
  std::vector<std::shared_ptr<const AudioClip>> footstepSounds;
  // Falls higher than this hurt, by fallDamagePerMeter per metre beyond it.
  float fallDamageHeight = 4;
  float fallDamagePerMeter = 12;
  // The head while leaning, and its collider.
  Handle<GameObject> leanObject;
  Handle<physics::Collider> leanCollider;
  // The root object the player was built under (its parent when it wakes, if not set).
  Handle<GameObject> mainObject;

  physics::CharacterBody* body() const;
  // The body capsule; null without one.
  physics::CapsuleCollider* capsule() const;
  // The capsule's height now (0 without one).
  float bodyHeight() const;

  bool sprinting() const { return sprinting_; }
  bool crouched() const { return stance_ == Stance::Crouching; }
  bool prone() const { return stance_ == Stance::Prone; }
  bool swimming() const { return swimming_; }
  // Set by water volumes.
  void setSwimming(bool swimming) { swimming_ = swimming; }
  bool moving() const { return moving_; }
  bool grounded() const { return grounded_; }
  // From the jump until the landing.
  bool jumping() const { return jumping_; }
  // Height lost since the highest point of the current jump or fall; 0 on the ground.
  float fallingDistance() const { return fallingDistance_; }
  // Sideways movement control, -1 (left) to 1 (right); forward control likewise.
  float strafeInput() const { return strafeInput_; }
  float forwardInput() const { return forwardInput_; }
  // -1 full left to 1 full right.
  float leanAmount() const { return leanAmount_; }
  // The head's sideways distance from the eyes, signed like the lean amount.
  float leanOffset() const { return leanOffset_; }
  // The eyes' height above the body's centre that the camera eases to.
  float eyeHeightTarget() const { return eyeHeightTarget_; }
  // Horizontal speed over the last step.
  float speed() const { return speed_; }
  // When the player last let go of a carried object.
  float dropTime() const { return dropTime_; }
  void releaseCarriedObject();
  // The player's parent when it is where it was built: none while detached, else the main
  // object's transform.
  Transform* usualParent() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  enum class Stance : std::uint8_t { Standing, Crouching, Prone };

  float heightOf(Stance stance) const;
  Stance stanceOfHeight(float height) const;
  void readStance(bool alive);
  void applyHeight(float deltaTime);
  void updateLean(bool alive, float deltaTime);
  void move(bool alive, float deltaTime);
  void land(float fallen);
  void footsteps(float deltaTime);
  void playStep(float volumeScale);
  void makeLeanObject();
  // The free distance beside the eyes towards `side` (-1 or 1), up to leanDistance.
  float leanRoom(float side) const;
  bool ownCollider(const physics::Collider* collider) const;

  Handle<physics::CharacterBody> body_;
  Handle<PlayerAvatar> avatar_;
  Handle<InputBindings> input_;
  Handle<AudioSource> audio_;
  Stance stance_ = Stance::Standing;
  bool sprinting_ = false;
  bool swimming_ = false;
  bool moving_ = false;
  bool grounded_ = true;
  bool jumping_ = false;
  float jumpTime_ = 0;
  float fallingDistance_ = 0;
  float strafeInput_ = 0;
  float forwardInput_ = 0;
  float leanAmount_ = 0;
  float leanOffset_ = 0;
  float eyeHeightTarget_ = 0;
  float landingDip_ = 0;
  float speed_ = 0;
  float dropTime_ = -10;
  float stepDistance_ = 0;
  Vector3 velocity_{};
};

}  // namespace engine::shooter
