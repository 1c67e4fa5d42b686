/*
 * Update drives the shooting cycle from count and the animator's bool, while timed calls to delay
 * and DelayReload move it on. While count is below 30, each shot raises the bool, and delay lowers
 * it 0.2 seconds later and adds one to count. At 30 the reload sound starts and count becomes 31,
 * which holds back further shots until DelayReload sets it to 0.
 */
#include "enemies/awien_enimy_scripy.h"

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/scene_file/field_codec.h"

namespace game {

ENGINE_DESCRIBE(AwienEnimyScripy) {
  c.field(ENGINE_MEMBER(Flash))
      .field(ENGINE_MEMBER(Sound))
      .field(ENGINE_MEMBER(count))
      .field(ENGINE_MEMBER(Reload))
      .operation(ENGINE_MEMBER(delay))
      .operation(ENGINE_MEMBER(DelayReload));
}
namespace {

void play(const engine::Handle<engine::AudioSource>& source) {
  if (engine::AudioSource* s = source.get()) {
    s->Play();
  }
}

void stop(const engine::Handle<engine::AudioSource>& source) {
  if (engine::AudioSource* s = source.get()) {
    s->Stop();
  }
}

void show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) {
    o->setActive(shown);
  }
}

}  // namespace

void AwienEnimyScripy::Start() {
  animator_ = gameObject().getComponent<engine::Animator>();
  trigger_ = engine::Animator::parameterId("thisTrigger");
}

void AwienEnimyScripy::Update() {
  engine::Animator* anim = animator();
  if (count < 30) {
    // The bool marks a shot in progress: a frame that finds it set starts no second shot and keeps
    // the flash on.
    const bool firing = anim != nullptr && anim->getBool(trigger_);
    show(Flash, firing);
    if (!firing) {
      if (anim != nullptr) {
        anim->setBool(trigger_, true);
      }
      play(Sound);
      Invoke("delay", 0.2f);
    }
  }
  if (count == 30) {
    stop(Sound);
    play(Reload);
    // Moving past 30 keeps the reload sound from restarting every frame; the next Update schedules
    // the end of the pause.
    count = 31;
  } else if (count > 30 && !reloadScheduled_) {
    reloadScheduled_ = true;
    Invoke("DelayReload", 3.0f);
  }
}

void AwienEnimyScripy::delay() {
  stop(Reload);
  if (engine::Animator* anim = animator()) {
    anim->setBool(trigger_, false);
  }
  stop(Sound);
  count += 1;
}

void AwienEnimyScripy::DelayReload() {
  show(Flash, false);
  if (engine::Animator* anim = animator()) {
    anim->setBool(trigger_, false);
  }
  stop(Sound);
  stop(Reload);
  count = 0;
  reloadScheduled_ = false;
  CancelInvoke();
}

}  // namespace game
