#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"

namespace engine {

class NavSystem;

// Moves its object over the navigation mesh towards a destination, steering around walls and
// other agents (DetourCrowd). While enabled and placed on the mesh it drives its object's position
// and, when moving, turns the object towards where it goes, once a frame in the animation stage.
//
// Enabling places the agent at its object's position, snapped to the nearest point of the mesh
// within the crowd's placement distance; an agent with no mesh near enough reports
// isOnNavMesh() false, takes no destination and does not move. Disabling takes it out of the crowd
// and drops its path. Moving the object from code places the agent there again (as warp() does).
class NavMeshAgent : public Component {
 public:
  ENGINE_CLASS(NavMeshAgent);
  static constexpr float kMinimumRadius = 0.05f;
  static constexpr float kMinimumHeight = 0.1f;

  NavMeshAgent() = default;
  ~NavMeshAgent() override;

  // Plans a path to the point of the mesh nearest `target`. False, with one log line, when the
  // agent is not on the mesh or `target` is off it; the agent then has no path. The path itself
  // is planned within a frame budget: pathPending() is true until it is.
  bool setDestination(Vector3 target);
  // Where the agent is heading, on the mesh (the last destination that was accepted).
  Vector3 destination() const { return destination_; }
  // Drops the path; the agent brakes to a halt.
  void resetPath();
  // Places the agent at the point of the mesh nearest `position` and moves its object there; a
  // destination it had is planned again from there. False when no mesh is near `position`.
  bool warp(Vector3 position);

  // A stopped agent keeps its path but brakes and stays until it is no longer stopped.
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped);

  float speed() const { return speed_; }
  void setSpeed(float speed);
  float acceleration() const { return acceleration_; }
  void setAcceleration(float acceleration);
  // Degrees per second the object turns towards its direction of motion.
  float angularSpeed() const { return angularSpeed_; }
  void setAngularSpeed(float degreesPerSecond);
  // The agent arrives (and its path ends) this far from the destination.
  float stoppingDistance() const { return stoppingDistance_; }
  void setStoppingDistance(float distance);
  // Slows down on the last stretch so as to halt at the destination; without it the agent keeps
  // its speed to the end and stops there at once.
  bool autoBraking() const { return autoBraking_; }
  void setAutoBraking(bool autoBraking);
  // Radius below kMinimumRadius (zero, negative) is raised to it, with a log line.
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  // Height of the object's pivot above the mesh surface.
  float baseOffset() const { return baseOffset_; }
  void setBaseOffset(float offset);
  // Whether the agent writes its object's position and rotation.
  bool updatePosition() const { return updatePosition_; }
  void setUpdatePosition(bool update) { updatePosition_ = update; }
  bool updateRotation() const { return updateRotation_; }
  void setUpdateRotation(bool update) { updateRotation_ = update; }

  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  // A path is being followed (it may still be refined); false once the agent has arrived.
  bool hasPath() const { return moving_; }
  // A destination was accepted and its path is still being planned. It is true from the
  // setDestination call itself, so code that picks a walk or run animation right after giving a
  // destination reads `hasPath() || pathPending()` as "on its way".
  bool pathPending() const;
  // Along the path to its end; 0 without a path; infinity while the first path is planned.
  float remainingDistance() const;
  Vector3 velocity() const { return velocity_; }
  // The agent's position on the mesh (the object's position less the base offset).
  Vector3 position() const { return position_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavSystem;

  NavSystem* system_ = nullptr;
  int crowdIndex_ = -1;
  int listIndex_ = -1;
  bool moving_ = false;
  bool wantsPath_ = false;
  bool queued_ = false;
  bool paramsDirty_ = true;
  bool finalApproach_ = false;
  bool offMeshLogged_ = false;
  bool hasFailedDestination_ = false;
  std::uint32_t targetRef_ = 0;
  Vector3 destination_;
  Vector3 failedDestination_;
  Vector3 position_;
  Vector3 velocity_;
  Vector3 lastWritten_;
  Vector3 approachEnd_;
  float remaining_ = 0;
  float turnLimit_ = -1;
  float turnCos_ = 1;
  float turnSin_ = 0;

  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angularSpeed_ = 120.0f;
  float stoppingDistance_ = 0.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float baseOffset_ = 0.0f;
  bool stopped_ = false;
  bool autoBraking_ = true;
  bool updatePosition_ = true;
  bool updateRotation_ = true;
};

}  // namespace engine
