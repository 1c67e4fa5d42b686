#include "campaign/text_writer_single.h"

#include <string_view>
#include <utility>

#include "campaign/text_writer.h"
#include "platform/engine/ui/utf16_units.h"

namespace game {
namespace {

constexpr std::string_view kInvisibleOpen = "<color=#00000000>";
constexpr std::string_view kInvisibleClose = "</color>";

}  // namespace

TextWriterSingle::TextWriterSingle(engine::Handle<engine::Text> text, std::string sentence,
                                   float secondsPerCharacter, bool keepRestInvisible,
                                   std::function<void()> completed)
    : uiText(text),
      textToWrite(std::move(sentence)),
      timePerCharacter(secondsPerCharacter),
      invisibleCharacters(keepRestInvisible),
      onComplete(std::move(completed)),
      length_(engine::utf16Length(textToWrite)) {}

bool TextWriterSingle::Update(float deltaTime) {
  timer -= deltaTime;
  while (timer <= 0) {
    timer += timePerCharacter;
    ++characterIndex;
    show();
    if (!IsActive()) {
      if (onComplete) {
        onComplete();
      }
      return true;
    }
  }
  return false;
}

void TextWriterSingle::show() {
  const std::string_view sentence = textToWrite;
  const std::size_t revealed =
      engine::utf8PrefixBytes(sentence, static_cast<std::size_t>(characterIndex));
  shown_.assign(sentence.substr(0, revealed));
  // The unrevealed rest stays in the text, transparent, so the sentence is laid out in full
  // from the first letter and words do not jump to the next line as they are typed.
  if (invisibleCharacters && revealed < sentence.size()) {
    shown_.append(kInvisibleOpen).append(sentence.substr(revealed)).append(kInvisibleClose);
  }
  if (engine::Text* text = uiText.get()) {
    text->setText(shown_);
  }
}

void TextWriterSingle::WriteAllAndDestroy() {
  if (engine::Text* text = uiText.get()) {
    text->setText(textToWrite);
  }
  characterIndex = static_cast<int>(length_);
  if (onComplete) {
    onComplete();
  }
  TextWriter::RemoveWriter_Static(uiText);
}

}  // namespace game
