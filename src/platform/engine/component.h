#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/object_table.h"
#include "platform/engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class ComponentClass;

// The per-frame callbacks that are dispatched from lists. A component sits only in the lists of
// the callbacks its class overrides, so a callback it does not override costs nothing.
enum class Phase : std::uint8_t {
  FixedUpdate,
  Update,
  LateUpdate,
  PostRender,
  ApplicationPause,
  Count
};
inline constexpr std::size_t kPhaseCount = static_cast<std::size_t>(Phase::Count);
using PhaseMask = std::uint8_t;

// Base of every behaviour attached to a GameObject. Subclasses override the callbacks they need;
// the engine calls them following the lifecycle rules in docs/architecture.md.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const { return live_; }

  // Lifecycle callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnPostRender() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics contacts with trigger volumes; `other` is the collider component that entered.
  virtual void OnTriggerEnter(Component& /*other*/) {}
  virtual void OnTriggerExit(Component& /*other*/) {}

  // Routines belong to this component: they stop when it is destroyed, when its object is
  // deactivated, and on StopAllCoroutines. A new routine runs at once up to its first wait.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle routine);
  void StopAllCoroutines();
  bool isRunning(RoutineHandle routine) const;

  // Timed calls of an operation declared for this component's class. The name is resolved now;
  // an unknown name is logged here and nothing is scheduled.
  void Invoke(std::string_view operation, float delaySeconds);
  void InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;
  bool IsInvoking() const;

  // The registered class of this component (its name, fields and operations); null for a class
  // that was never declared to the registry.
  const ComponentClass* componentClass() const { return class_; }

  bool isDestroyed() const { return destroyed_; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Lifecycle;
  friend class RoutineScheduler;

  GameObject* owner_ = nullptr;
  const ComponentClass* class_ = nullptr;
  PhaseMask phases_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  bool destroyed_ = false;
  std::int32_t startSlot_ = -1;
  std::array<std::int32_t, kPhaseCount> phaseSlots_{-1, -1, -1, -1, -1};
  // The newest of this component's running routines; the scheduler links the rest.
  std::uint32_t firstRoutine_ = detail::kNoRoutineRecord;
};

// Which phases T overrides, found at compile time from the types of its member pointers.
template <class T>
constexpr PhaseMask phaseMaskOf() {
  PhaseMask mask = 0;
  auto bit = [](Phase p) { return static_cast<PhaseMask>(1u << static_cast<unsigned>(p)); };
  if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    mask |= bit(Phase::FixedUpdate);
  if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
    mask |= bit(Phase::Update);
  if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    mask |= bit(Phase::LateUpdate);
  if (!std::is_same_v<decltype(&T::OnPostRender), void (Component::*)()>)
    mask |= bit(Phase::PostRender);
  if (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>) {
    mask |= bit(Phase::ApplicationPause);
  }
  return mask;
}

}  // namespace engine
