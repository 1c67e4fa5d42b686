#include "platform/shooter/soldier_state.h"

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/shooter/npc_roster.h"
#include "platform/shooter/player_motor.h"

namespace engine::shooter {

Routine SoldierState::SpawnNPC() {
  co_return;
}

void SoldierState::GoToPosition(Vector3 position, bool runToPos) {
  startPosition = position;
  orderedMove = runToPos;
  cancelRotate = true;
}

void SoldierState::setPlayer(Handle<GameObject> player) {
  playerObj = player;
  playerTransform = player;
  MotorComponent = player ? player->getComponent<PlayerMotor>() : nullptr;
}

void SoldierState::joinRoster() {
  GameObject* manager = Engine::current().scenes().findActiveByName(NpcRoster::kManagerName);
  NpcRoster* roster = manager != nullptr ? manager->getComponent<NpcRoster>() : nullptr;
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

}  // namespace engine::shooter
