/*
 * Steps through messageArray one button press at a time. A press during typing finishes the
 * sentence through WriteAllAndDestroy(); any other press picks the sentence at i, moves i on and
 * hands the text to TextWriter. The talking sound starts here and is stopped by the completion
 * callback, which runs in both cases.
 */
#include "campaign/ui_assistant.h"

#include <cstddef>

#include "campaign/text_writer.h"
#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace game {

ENGINE_DESCRIBE(UI_Assistant) {
  c.field(ENGINE_MEMBER(messageText))
      .field(ENGINE_MEMBER(TheseAudioClips))
      .field(ENGINE_MEMBER(talkingAudioSource))
      .field(ENGINE_MEMBER(messageArray))
      .operation(ENGINE_MEMBER(OnbuttonClick))
      .operation(ENGINE_MEMBER(StartTalkingSound))
      .operation(ENGINE_MEMBER(StopTalkingSound));
}

void UI_Assistant::OnbuttonClick() {
  // The finished animation is kept in textWriterSingle but is no longer active, so the next press
  // passes this test and starts a new sentence.
  if (textWriterSingle != nullptr && textWriterSingle->IsActive()) {
    textWriterSingle->WriteAllAndDestroy();
    return;
  }
  // A box without sentences has nothing to say; one out of step starts again at the first.
  if (messageArray.empty()) {
    return;
  }
  if (i < 0 || static_cast<std::size_t>(i) >= messageArray.size()) {
    i = 0;
  }
  const std::string& message = messageArray[static_cast<std::size_t>(i)];
  // The index moves on before the typing starts, so i names the next sentence: with three
  // sentences it goes 0, 1, 2 and back to 0. A new clip is drawn for all but the last, which keeps
  // the clip already set.
  if (static_cast<std::size_t>(i) + 1 < messageArray.size()) {
    ++i;
    if (engine::AudioSource* source = talkingAudioSource.get();
        source && !TheseAudioClips.empty()) {
      const int pick =
          engine::Engine::current().random().range(0, static_cast<int>(TheseAudioClips.size()));
      source->setClip(TheseAudioClips[static_cast<std::size_t>(pick)]);
    }
  } else {
    i = 0;
  }
  engine::Log::info("here");
  // Started after the clip has been chosen. At 0.02 seconds a character, a sentence of 100
  // characters talks for about two seconds unless a press completes it.
  StartTalkingSound();
  // The box may be gone before its sentence is complete.
  textWriterSingle = TextWriter::AddWriter_Static(messageText, message, 0.02f, true, true,
                                                  [box = engine::Handle<UI_Assistant>(this)] {
                                                    if (UI_Assistant* assistant = box.get()) {
                                                      assistant->StopTalkingSound();
                                                    }
                                                  });
}

void UI_Assistant::StartTalkingSound() {
  if (engine::AudioSource* source = talkingAudioSource.get()) {
    source->Play();
  }
}

void UI_Assistant::StopTalkingSound() {
  if (engine::AudioSource* source = talkingAudioSource.get()) {
    source->Stop();
  }
}

}  // namespace game
