#pragma once

#include <cstdint>

#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace game {

// The firing loop of a scripted shooter in a cutscene or the background: bursts of 30 shots
// with a flash and a sound, a reload and a pause. Cosmetic; it deals no damage.
class AwienEnimyScripy : public engine::Component {
 public:
  ENGINE_CLASS(AwienEnimyScripy);
  engine::Handle<engine::GameObject> Flash;
  engine::Handle<engine::AudioSource> Sound;
  std::int32_t count = 0;
  engine::Handle<engine::AudioSource> Reload;

  void Start() override;
  void Update() override;
  void delay();
  void DelayReload();

 private:
  engine::Animator* animator() const { return animator_.get(); }

  engine::Handle<engine::Animator> animator_;
  int trigger_ = -1;  // "thisTrigger", resolved once
  // The pause's "DelayReload" is scheduled once: the first of the calls the loop would schedule
  // every frame is the one that runs, and it cancels the rest.
  bool reloadScheduled_ = false;
};

}  // namespace game
