#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace engine::shooter {
class NpcGunner;
class NpcVitals;
class SoldierState;
}  // namespace engine::shooter

namespace game {

// Poses an articulated soldier model from its animator's state: idle breathing, a walk and a run
// blended by the agent's speed, the rifle raised to aim, a kick at every round the gunner fires,
// a flinch when the soldier is hit and a limp body once it is dead. The limbs are pivots (their
// meshes are children), turned about the shoulders, hips and neck; the head collider sits on the
// head pivot, so head shots land where the head is drawn. Sits on the object with the Animator.
class SoldierPose final : public engine::Component {
 public:
  ENGINE_CLASS(SoldierPose);
  engine::Handle<engine::GameObject> torso;
  engine::Handle<engine::GameObject> head;
  engine::Handle<engine::GameObject> armLeft;
  engine::Handle<engine::GameObject> armRight;
  engine::Handle<engine::GameObject> legLeft;
  engine::Handle<engine::GameObject> legRight;
  // Degrees of leg swing at walking and at running speed, and the speeds they belong to.
  float walkSwing = 24;
  float runSwing = 42;
  float walkPace = 1;
  float runPace = 6;
  // Strides per metre.
  float strideRate = 0.9f;

  void Start() override;
  void LateUpdate() override;

 private:
  enum class Base { Idle, Move, Aim, Dead };
  Base baseFromState() const;

  engine::Handle<engine::Animator> animator_;
  engine::Handle<engine::NavMeshAgent> agent_;
  engine::Handle<engine::shooter::NpcGunner> gunner_;
  engine::Handle<engine::shooter::NpcVitals> vitals_;
  engine::Handle<engine::shooter::SoldierState> soldier_;
  int idleState_ = -1;
  int aimState_ = -1;
  int dieState_ = -1;
  int deadParameter_ = 0;
  float phase_ = 0;
  float aimBlend_ = 0;
  float kick_ = 0;
  float flinch_ = 0;
  float lastAttacked_ = 0;
  float deadBlend_ = 0;
  bool wasFiring_ = false;
};

}  // namespace game
