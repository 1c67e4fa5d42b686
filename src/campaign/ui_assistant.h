#pragma once

#include <memory>
#include <string>
#include <vector>

#include "campaign/text_writer_single.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"

namespace game {

// A dialogue box: each press of its button completes the sentence being typed or starts the
// next one, with a talking sound that lasts as long as the typing.
class UI_Assistant : public engine::Component {
 public:
  ENGINE_CLASS(UI_Assistant);
  engine::Handle<engine::Text> messageText;
  std::vector<std::shared_ptr<const engine::AudioClip>> TheseAudioClips;
  engine::Handle<engine::AudioSource> talkingAudioSource;
  std::vector<std::string> messageArray;

  std::shared_ptr<TextWriterSingle> textWriterSingle;
  int i = 0;

  void OnbuttonClick();
  void StartTalkingSound();
  void StopTalkingSound();
};

}  // namespace game
