#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine {
class GameObject;
}

namespace engine::shooter {

class PlayerAvatar;

// The player's visible soldier, for the third-person view: on a child object of the player. When
// it has no children of its own it builds one from shapes (helmet, head, torso and vest,
// backpack, arms holding a rifle, legs and boots) and poses it: feet on the ground, legs swinging
// with the pace, crouched, lying prone, leaning, bending with the view's pitch, and falling when
// the player dies. It is hidden in first person, once hideDelay has passed since the camera's
// switch to it (viewSwitchTime). It tells the game it started (ShooterHooks::avatarModelStarted)
// so that the camera can register it.
class AvatarModel : public Component {
 public:
  ENGINE_CLASS(AvatarModel);
  // The player's object; the PlayerAvatar above this object, else the active one, when empty.
  Handle<GameObject> playerObject;
  bool buildShapes = true;
  Color uniformColor{0.30f, 0.34f, 0.20f, 1};
  Color skinColor{0.78f, 0.57f, 0.43f, 1};
  Color gearColor{0.17f, 0.18f, 0.15f, 1};
  // Seconds after the switch to first person before the body hides.
  float hideDelay = 0.05f;
  // Degrees each leg swings at walking pace.
  float legSwing = 28;
  // The aim always follows the camera when this model is shown (read by the camera).
  bool constantLooking = false;
  // When the camera last switched to first person.
  float viewSwitchTime = -100;
  // The guns the soldier can hold, by gun number: moved into its hands when it builds (in place
  // of the plain rifle), and only the one the player has drawn is shown, while the body is.
  std::vector<Handle<GameObject>> heldGuns;

  // The body is drawn now.
  bool shown() const { return shown_; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void build();
  void addPart(GameObject& parent, const char* name, PrimitiveType mesh, Vector3 position,
               Vector3 scale, const MaterialRef& material);
  void pose(float deltaTime);
  void show(bool shown);
  void holdGuns(GameObject& upperBody);
  void showHeldGun();

  Handle<PlayerAvatar> avatar_;
  std::vector<Handle<MeshRenderer>> renderers_;
  Handle<GameObject> upperBody_;
  Handle<GameObject> leftLeg_;
  Handle<GameObject> rightLeg_;
  bool built_ = false;
  bool shown_ = true;
  std::int32_t heldShown_ = -2;
  float phase_ = 0;
  float crouch_ = 0;
  float proneBlend_ = 0;
  float fall_ = 0;
};

}  // namespace engine::shooter
