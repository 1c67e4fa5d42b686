#pragma once

#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"

namespace game {

// Gives a scene's own sources (ambient loops and the like) the music volume once, at start.
class ScenesMusicBehave : public engine::Component {
 public:
  ENGINE_CLASS(ScenesMusicBehave);
  std::vector<engine::Handle<engine::AudioSource>> TheseAudioSources;

  void Start() override;
};

}  // namespace game
