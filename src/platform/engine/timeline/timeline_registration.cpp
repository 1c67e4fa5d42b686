/*
 * Exposes the timeline player to the component registry under string names, pairing three settable
 * properties with their setters and three playback operations with their methods.
 */
#include "platform/engine/timeline/timeline_fields.h"

namespace engine {

void registerTimelineComponents() {
  ComponentRegistry::instance()
      .declare<TimelinePlayer>("TimelinePlayer")
      .property("asset", &TimelinePlayer::setAsset)
      .property("playOnAwake", &TimelinePlayer::setPlayOnAwake)
      .property("wrapMode", &TimelinePlayer::setWrapMode)
      .operation("Play", &TimelinePlayer::Play)
      .operation("Stop", &TimelinePlayer::Stop)
      .operation("Pause", &TimelinePlayer::Pause);
}

}  // namespace engine
