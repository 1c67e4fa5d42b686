#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/ui_event.h"

namespace engine {

class GameObject;

// The scene events a relay can turn into calls.
enum class SceneEvent : std::uint8_t { TriggerEnter, TriggerExit, Death, Signal, Click };

// Turns one scene event into calls of named operations on target components, so that scene data
// wires a volume, a death, a timeline signal or a button to what it sets off:
//
//   {"type": "SceneEventRelay", "event": "TriggerEnter", "tag": "Player", "once": true,
//    "calls": [{"target": "/Girl/Timeline", "component": "TimelinePlayer", "operation": "Play"},
//              {"target": "/Girl", "component": "Animator", "operation": "SetBool",
//               "argument": "Walk=true"}]}
//
// - TriggerEnter, TriggerExit: a collider entering or leaving the trigger volume of the relay's
//   own object, filtered by the entering object's `tag` (empty for any).
// - Death: the death of `source` (the relay's own object when empty), raised by whatever gives
//   objects hit points through notifyDeath().
// - Click: a click of the Button on `source` (the relay's own object when empty).
// - Signal: only Raise(), which a timeline signal or a call binding names.
// Raise() fires every relay whatever its event. Only a relay that is enabled on an active object
// fires; with `once` it fires the first time only. Each call passes its binding's argument.
class SceneEventRelay final : public Component {
 public:
  ENGINE_CLASS(SceneEventRelay);

  SceneEvent event = SceneEvent::Signal;
  Handle<GameObject> source;
  std::string tag;
  bool once = false;
  UiEvent<> calls;

  void Raise();
  bool hasFired() const { return fired_; }

  // Fires the enabled Death relays whose source is `dead`. The shooter framework's NpcVitals and
  // PlayerAvatar call this when they die.
  static void notifyDeath(GameObject& dead);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Component& other) override;
  void OnTriggerExit(Component& other) override;
  ~SceneEventRelay() override;

 private:
  GameObject& watched() const;
  void onTrigger(SceneEvent kind, const Component& other);

  bool fired_ = false;
  std::int32_t deathSlot_ = -1;
};

}  // namespace engine
