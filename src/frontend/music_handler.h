#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/game_requests.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"

namespace game {

// The sound-effect player that survives scene loads; screens ask it for their sounds by name.
class MusicHandler : public engine::Component, public SoundPlayer {
 public:
  ENGINE_CLASS(MusicHandler);
  static inline MusicHandler* THIS = nullptr;

  engine::Handle<engine::AudioSource> MusicAudioScource;
  std::vector<std::shared_ptr<const engine::AudioClip>> SceneMusics;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Plays one of the nine named sounds from its start; any other name does nothing.
  void PlaySound(const std::string& AudioType) override;
};

}  // namespace game
