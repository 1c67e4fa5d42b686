/*
 * Brings triggers, deaths, button clicks and direct calls together in Raise(), which checks that
 * the relay may fire and then invokes its calls. Trigger callbacks arrive through onTrigger(),
 * clicks through a listener added in Start(). Death relays share one static list, joined in
 * OnEnable() and left in OnDisable() or the destructor, which notifyDeath() walks.
 */
#include "platform/engine/events/scene_event_relay.h"

#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace engine {
namespace {

// The enabled relays waiting for a death; a death is rare, so a plain walk finds the watchers.
PhaseList& deathRelays() {
  static PhaseList list;
  return list;
}

}  // namespace

template <>
struct FieldCodec<SceneEvent> : EnumCodec<SceneEvent> {
  static constexpr EnumName<SceneEvent> names[] = {{"TriggerEnter", SceneEvent::TriggerEnter},
                                                   {"TriggerExit", SceneEvent::TriggerExit},
                                                   {"Death", SceneEvent::Death},
                                                   {"Signal", SceneEvent::Signal},
                                                   {"Click", SceneEvent::Click}};
};

SceneEventRelay::~SceneEventRelay() {
  deathRelays().remove(deathSlot_);
}

GameObject& SceneEventRelay::watched() const {
  // Resolved on each use, so a source that yields null falls back to the relay's own object.
  GameObject* object = source.get();
  return object != nullptr ? *object : gameObject();
}

void SceneEventRelay::Raise() {
  if (!isActiveAndEnabled() || (once && fired_)) {
    return;
  }
  // Set before the calls run, so with `once` a call that leads back to this relay stops at the
  // check above.
  fired_ = true;
  calls.invoke();
}

void SceneEventRelay::notifyDeath(GameObject& dead) {
  deathRelays().forEach([&](Component& c) {
    auto& relay = static_cast<SceneEventRelay&>(c);
    if (&relay.watched() == &dead) {
      relay.Raise();
    }
  });
}

void SceneEventRelay::Start() {
  if (event != SceneEvent::Click) {
    return;
  }
  Button* button = watched().getComponent<Button>();
  if (button == nullptr) {
    Log::warning("SceneEventRelay " + gameObject().path() + ": '" + watched().path() +
                 "' has no Button to listen to");
    return;
  }
  // Captures a handle, not `this`, because the button may outlive the relay; a click then finds
  // null and does nothing.
  button->onClick().addListener([relay = Handle<SceneEventRelay>(this)] {
    if (SceneEventRelay* live = relay.get()) {
      live->Raise();
    }
  });
}

void SceneEventRelay::OnEnable() {
  // The event is read at enabling: a relay switched to Death later joins the list only when it is
  // next enabled.
  if (event == SceneEvent::Death) {
    deathRelays().add(this, deathSlot_);
  }
}

void SceneEventRelay::OnDisable() {
  // Runs whatever the event is, so remove() also gets the initial slot of -1 from relays that
  // never joined.
  deathRelays().remove(deathSlot_);
}

void SceneEventRelay::onTrigger(SceneEvent kind, const Component& other) {
  // With tag "Player", an object tagged "Untagged" is ignored; an empty tag lets both through.
  if (event == kind && (tag.empty() || other.gameObject().compareTag(tag))) {
    Raise();
  }
}

void SceneEventRelay::OnTriggerEnter(Component& other) {
  onTrigger(SceneEvent::TriggerEnter, other);
}

void SceneEventRelay::OnTriggerExit(Component& other) {
  onTrigger(SceneEvent::TriggerExit, other);
}

ENGINE_DESCRIBE(SceneEventRelay) {
  c.field(ENGINE_MEMBER(event))
      .field(ENGINE_MEMBER(source))
      .field(ENGINE_MEMBER(tag))
      .field(ENGINE_MEMBER(once))
      .field(ENGINE_MEMBER(calls))
      .operation(ENGINE_MEMBER(Raise));
}

}  // namespace engine
