#pragma once

#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"

namespace game {

// Collects every audio source of the loaded scenes at start, for inspecting a running scene.
class Findmesounds : public engine::Component {
 public:
  ENGINE_CLASS(Findmesounds);
  std::vector<engine::Handle<engine::AudioSource>> TheseCulprits;

  void Start() override;
};

}  // namespace game
