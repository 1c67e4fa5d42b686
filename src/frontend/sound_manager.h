#pragma once

#include <memory>
#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"

namespace game {

// The background-music player: the first one of a run picks a track and plays it through every
// later scene; copies in later scenes remove themselves.
class SoundManager : public engine::Component {
 public:
  ENGINE_CLASS(SoundManager);
  std::vector<std::shared_ptr<const engine::AudioClip>> ThisBGMusic;
  engine::Handle<engine::AudioSource> BGAudioSource;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool survivor_ = false;
};

}  // namespace game
