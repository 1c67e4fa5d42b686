/*
 * Adds both audio component classes to the registry; a repeated call changes nothing.
 */
#include "platform/engine/audio/register_audio.h"

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component_class.h"

namespace engine {

void registerAudioComponents() {
  ComponentRegistry::instance().add<AudioSource, AudioListener>();
}

}  // namespace engine
