/*
 * Declares the two audio components and their members in the shared component registry under text
 * names. Properties are bound to setters rather than fields, so a value applied this way meets the
 * same limits as one set in code: a volume of 2 becomes 1. The included codecs cover the clip and
 * rolloff mode types.
 */
#include "platform/engine/audio/audio_fields.h"

namespace engine {

void registerAudioComponents() {
  ComponentRegistry::instance()
      .declare<AudioSource>("AudioSource")
      .property("clip", &AudioSource::setClip)
      .property("volume", &AudioSource::setVolume)
      .property("pitch", &AudioSource::setPitch)
      .property("spatialBlend", &AudioSource::setSpatialBlend)
      .property("loop", &AudioSource::setLoop)
      .property("playOnAwake", &AudioSource::setPlayOnAwake)
      .property("mute", &AudioSource::setMute)
      .property("minDistance", &AudioSource::setMinDistance)
      .property("maxDistance", &AudioSource::setMaxDistance)
      .property("rolloffMode", &AudioSource::setRolloffMode)
      .property("dopplerLevel", &AudioSource::setDopplerLevel)
      .property("bypassEffects", &AudioSource::setBypassEffects)
      .property("bypassListenerEffects", &AudioSource::setBypassListenerEffects)
      .property("bypassReverbZones", &AudioSource::setBypassReverbZones)
      .operation("Play", &AudioSource::Play)
      .operation("Stop", &AudioSource::Stop)
      .operation("Pause", &AudioSource::Pause)
      .operation("UnPause", &AudioSource::UnPause);
  // The listener has no properties or operations to declare, only its name.
  ComponentRegistry::instance().declare<AudioListener>("AudioListener");
}

}  // namespace engine
