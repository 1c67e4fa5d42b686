/*
 * Keeps the shared soldier record consistent and gives the soldier its basic behaviour. Start puts
 * the soldier on the roster, setPlayer fills the three player references together, and the
 * playerAimHeight, playerCrouching and playerProne queries read the motor that setPlayer stored.
 * Orders arrive through GoToPosition, which only records them in fields; no movement is carried
 * out here.
 */
#include "platform/shooter/soldier_state.h"

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/npc_spawner.h"
#include "platform/shooter/patrol_route.h"
#include "platform/shooter/player_motor.h"

namespace engine::shooter {

// The co_return is what makes this body a coroutine, so a caller gets a real Routine even though
// there is no work in it.
Routine SoldierState::SpawnNPC() {
  co_return;
}

// Overwrites the previous post, so the soldier has no memory of where it stood before the order.
// With runToPos false it also clears an earlier running order.
void SoldierState::GoToPosition(Vector3 position, bool runToPos) {
  startPosition = position;
  orderedMove = runToPos;
  cancelRotate = true;
}

void SoldierState::setPlayer(Handle<GameObject> player) {
  playerObj = player;
  playerTransform = player;
  // Looked up once and kept, so a motor added to the player later is not seen until setPlayer runs
  // again.
  MotorComponent = player ? player->getComponent<PlayerMotor>() : nullptr;
}

void SoldierState::joinRoster() {
  GameObject* manager = Engine::current().scenes().findActiveByName(NpcRoster::kManagerName);
  NpcRoster* roster = manager != nullptr ? manager->getComponent<NpcRoster>() : nullptr;
  // Stored even when null, so a reference loaded from the scene does not outlive a failed search.
  RosterComponent = roster;
  if (roster != nullptr) {
    roster->add(*this);
  }
}

void SoldierState::playVoiceLine(const std::shared_ptr<const AudioClip>& first,
                                 const std::shared_ptr<const AudioClip>& second,
                                 float spatialBlend) {
  AudioSource* voice = vocalFx.get();
  if (voice == nullptr || (first == nullptr && second == nullptr)) {
    return;
  }
  const float now = Time::time();
  // jokePlaying is a start time, not a flag: a 3 s joke started at 10 blocks other lines up to and
  // including 13.
  if (jokeFx != nullptr && jokePlaying + static_cast<float>(jokeFx->length()) >= now) {
    return;
  }
  Random& random = Engine::current().random();
  const std::shared_ptr<const AudioClip>& line = random.value() > 0.5f ? first : second;
  voice->setPitch(random.range(0.94f, 1.0f));
  voice->setSpatialBlend(spatialBlend);
  voice->setClip(line);
  voice->Play();
}

// A body 2 m high gives 0.5; the value follows the motor's current height.
float SoldierState::playerAimHeight() const {
  const PlayerMotor* motor = MotorComponent.get();
  return motor != nullptr ? motor->bodyHeight() * 0.25f : 0.0f;
}

bool SoldierState::playerCrouching() const {
  const PlayerMotor* motor = MotorComponent.get();
  return motor != nullptr && motor->crouched();
}

bool SoldierState::playerProne() const {
  const PlayerMotor* motor = MotorComponent.get();
  return motor != nullptr && motor->prone();
}

void SoldierState::Start() {
  joinRoster();
}

// playerObj is a property, so loading it goes through setPlayer and fills playerTransform and
// MotorComponent, which are not listed themselves.
ENGINE_DESCRIBE(SoldierState) {
  c.field(ENGINE_MEMBER(spawned))
      .property(ENGINE_MEMBER(playerObj), &SoldierState::setPlayer)
      .field(ENGINE_MEMBER(SpawnerComponent))
      .field(ENGINE_MEMBER(RosterComponent))
      .field(ENGINE_MEMBER(agent))
      .field(ENGINE_MEMBER(factionNum))
      .field(ENGINE_MEMBER(ignoreFriendlyFire))
      .field(ENGINE_MEMBER(playerAttacked))
      .field(ENGINE_MEMBER(attackedTime))
      .field(ENGINE_MEMBER(huntPlayer))
      .field(ENGINE_MEMBER(patrolRoute))
      .field(ENGINE_MEMBER(followPlayer))
      .field(ENGINE_MEMBER(leadPlayer))
      .field(ENGINE_MEMBER(orderedMove))
      .field(ENGINE_MEMBER(cancelRotate))
      .field(ENGINE_MEMBER(followed))
      .field(ENGINE_MEMBER(startPosition))
      .field(ENGINE_MEMBER(playerIsBehind))
      .field(ENGINE_MEMBER(eyeHeight))
      .field(ENGINE_MEMBER(sneakRangeMod))
      .field(ENGINE_MEMBER(target))
      .field(ENGINE_MEMBER(targetEyeHeight))
      .field(ENGINE_MEMBER(lastVisibleTargetPosition))
      .field(ENGINE_MEMBER(heardPlayer))
      .field(ENGINE_MEMBER(damaged))
      .field(ENGINE_MEMBER(vocalFx))
      .field(ENGINE_MEMBER(moveToFx1))
      .field(ENGINE_MEMBER(moveToFx2))
      .field(ENGINE_MEMBER(jokeFx))
      .field(ENGINE_MEMBER(jokePlaying));
}

}  // namespace engine::shooter
