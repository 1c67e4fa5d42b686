/*
 * Holds the agent's side of the navigation system: it checks and stores the settings and forwards
 * requests to the NavSystem it is attached to. OnEnable attaches the agent and OnDisable or the
 * destructor detaches it; in between, system_ is set and the path state is written by the system.
 * Setters for values the crowd keeps its own copy of only raise paramsDirty_, and the system's
 * next step hands them over before it moves the crowd. Without a system, requests return false or
 * do nothing.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <limits>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/nav/nav_system.h"

namespace engine {
namespace {

// Shared by all agents, so a scene full of them gives one error and not one per agent.
bool missingSystemLogged = false;

// Keeps `value` at `minimum` or above; a value below it (or not a number) is logged once per call.
float atLeast(float value, float minimum, const NavMeshAgent& agent, const char* what) {
  // Comparing with NaN is false, so NaN takes the path below and comes back as the minimum.
  if (value >= minimum) {
    return value;
  }
  Log::warning("NavMeshAgent \"" + agent.gameObject().path() + "\": " + what + " " +
               std::to_string(value) + " is below " + std::to_string(minimum) + "; using " +
               std::to_string(minimum));
  return minimum;
}

}  // namespace

// The system keeps raw pointers to its agents, so one that is still attached has to leave before
// its memory goes. After OnDisable, system_ is already null and nothing happens here.
NavMeshAgent::~NavMeshAgent() {
  if (system_ != nullptr) {
    system_->detach(*this);
  }
}

void NavMeshAgent::OnEnable() {
  NavSystem* system = NavSystem::current();
  if (system == nullptr) {
    if (!missingSystemLogged) {
      Log::error("NavMeshAgent \"" + gameObject().path() +
                 "\" found no navigation system; agents stay off the mesh");
      missingSystemLogged = true;
    }
    return;
  }
  system->attach(*this);
}

void NavMeshAgent::OnDisable() {
  if (system_ != nullptr) {
    system_->detach(*this);
  }
}

bool NavMeshAgent::setDestination(Vector3 target) {
  if (system_ == nullptr) {
    return false;
  }
  return system_->requestDestination(*this, target);
}

void NavMeshAgent::resetPath() {
  if (system_ != nullptr) {
    system_->clearPath(*this);
  }
}

// An agent outside the crowd goes through place(), which gives it a slot and starts it without a
// path. One already in the crowd goes through relocate(), which keeps the slot and asks for the
// old destination again.
bool NavMeshAgent::warp(Vector3 position) {
  if (system_ == nullptr || !system_->meshIsCurrent()) {
    return false;
  }
  if (crowdIndex_ < 0) {
    return system_->place(*this, position);
  }
  return system_->relocate(*this, position);
}

// wantsPath_ covers a destination waiting for or in the system's own search; the second part
// covers a path the crowd itself is replanning while the agent follows it.
bool NavMeshAgent::pathPending() const {
  return wantsPath_ || (moving_ && system_ != nullptr && system_->replanning(*this));
}

// An agent that gets a new destination while moving still follows its old path, so it reports what
// is left of that one instead of infinity.
float NavMeshAgent::remainingDistance() const {
  if (wantsPath_ && !moving_) {
    return std::numeric_limits<float>::infinity();
  }
  return remaining_;
}

void NavMeshAgent::setStopped(bool stopped) {
  stopped_ = stopped;
  paramsDirty_ = true;
}

void NavMeshAgent::setSpeed(float speed) {
  speed_ = atLeast(speed, 0.0f, *this, "speed");
  paramsDirty_ = true;
}

void NavMeshAgent::setAcceleration(float acceleration) {
  acceleration_ = atLeast(acceleration, 0.0f, *this, "acceleration");
  paramsDirty_ = true;
}

// The system reads the angular speed, the stopping distance and auto braking from the agent each
// frame, so these setters need not mark the crowd's parameters dirty.
void NavMeshAgent::setAngularSpeed(float degreesPerSecond) {
  angularSpeed_ = atLeast(degreesPerSecond, 0.0f, *this, "angular speed");
}

void NavMeshAgent::setStoppingDistance(float distance) {
  stoppingDistance_ = atLeast(distance, 0.0f, *this, "stopping distance");
}

void NavMeshAgent::setAutoBraking(bool autoBraking) {
  autoBraking_ = autoBraking;
}

void NavMeshAgent::setRadius(float radius) {
  radius_ = atLeast(radius, kMinimumRadius, *this, "radius");
  paramsDirty_ = true;
}

void NavMeshAgent::setHeight(float height) {
  height_ = atLeast(height, kMinimumHeight, *this, "height");
  paramsDirty_ = true;
}

void NavMeshAgent::setBaseOffset(float offset) {
  if (offset == baseOffset_) {
    return;
  }
  baseOffset_ = offset;
  // lastWritten_ has to move together with the object. Otherwise the next step would see the
  // object away from where the agent put it, take that for a move by game code and relocate the
  // agent.
  lastWritten_ = position_ + Vector3{0, baseOffset_, 0};
  if (isOnNavMesh() && updatePosition_) {
    transform().setPosition(lastWritten_);
  }
}

// Values are bound to the setters rather than to the fields, so what is set this way passes the
// same minimum checks and dirty marking as a call from code.
ENGINE_DESCRIBE(NavMeshAgent) {
  c.property(ENGINE_MEMBER(speed), &NavMeshAgent::setSpeed)
      .property(ENGINE_MEMBER(acceleration), &NavMeshAgent::setAcceleration)
      .property(ENGINE_MEMBER(angularSpeed), &NavMeshAgent::setAngularSpeed)
      .property(ENGINE_MEMBER(stoppingDistance), &NavMeshAgent::setStoppingDistance)
      .property(ENGINE_MEMBER(autoBraking), &NavMeshAgent::setAutoBraking)
      .property(ENGINE_MEMBER(radius), &NavMeshAgent::setRadius)
      .property(ENGINE_MEMBER(height), &NavMeshAgent::setHeight)
      .property(ENGINE_MEMBER(baseOffset), &NavMeshAgent::setBaseOffset)
      .property(ENGINE_MEMBER(updatePosition), &NavMeshAgent::setUpdatePosition)
      .property(ENGINE_MEMBER(updateRotation), &NavMeshAgent::setUpdateRotation)
      .property(ENGINE_MEMBER(isStopped), &NavMeshAgent::setStopped);
}

}  // namespace engine
