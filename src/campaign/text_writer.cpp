/*
 * Keeps the list of running sentence animations and steps them from Update(). The static functions
 * reach that list through the instance set in Awake(), so they do nothing before a component has
 * woken or after it is destroyed. A completion callback runs in the middle of the walk and may
 * change the list, which is why the walk goes by index and looks entries up again.
 */
#include "campaign/text_writer.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/engine/engine.h"

namespace game {

ENGINE_DESCRIBE(TextWriter) {}

void TextWriter::Awake() {
  instance = this;
  textWriterSingleList.clear();
}

void TextWriter::OnDestroy() {
  // If another component has woken since and taken over the instance, it must stay registered.
  if (instance == this) {
    instance = nullptr;
  }
}

std::shared_ptr<TextWriterSingle> TextWriter::AddWriter_Static(
    engine::Handle<engine::Text> uiText, const std::string& textToWrite, float timePerCharacter,
    bool invisibleCharacters, bool removeWriterBeforeAdd, std::function<void()> onComplete) {
  if (instance == nullptr) {
    return nullptr;
  }
  // Two animations left on one text would both write to it and overwrite each other's letters.
  if (removeWriterBeforeAdd) {
    instance->RemoveWriter(uiText);
  }
  return instance->AddWriter(uiText, textToWrite, timePerCharacter, invisibleCharacters,
                             std::move(onComplete));
}

std::shared_ptr<TextWriterSingle> TextWriter::AddWriter(engine::Handle<engine::Text> uiText,
                                                        const std::string& textToWrite,
                                                        float timePerCharacter,
                                                        bool invisibleCharacters,
                                                        std::function<void()> onComplete) {
  auto writer = std::make_shared<TextWriterSingle>(uiText, textToWrite, timePerCharacter,
                                                   invisibleCharacters, std::move(onComplete));
  textWriterSingleList.push_back(writer);
  return writer;
}

void TextWriter::RemoveWriter_Static(engine::Handle<engine::Text> uiText) {
  if (instance != nullptr) {
    instance->RemoveWriter(uiText);
  }
}

void TextWriter::RemoveWriter(engine::Handle<engine::Text> uiText) {
  std::erase_if(textWriterSingleList,
                [&](const std::shared_ptr<TextWriterSingle>& w) { return w->uiText == uiText; });
}

void TextWriter::Update() {
  const float deltaTime = engine::Time::deltaTime();
  for (std::size_t i = 0; i < textWriterSingleList.size(); ++i) {
    // Held here, because a completion callback may add or remove animations.
    const std::shared_ptr<TextWriterSingle> writer = textWriterSingleList[i];
    if (!writer->Update(deltaTime)) {
      continue;
    }
    // The callback may already have removed this animation or shifted it, so its index is searched
    // for again instead of using i.
    const auto at = std::find(textWriterSingleList.begin(), textWriterSingleList.end(), writer);
    if (at != textWriterSingleList.end()) {
      const auto removedAt = static_cast<std::size_t>(at - textWriterSingleList.begin());
      textWriterSingleList.erase(at);
      // Erasing at or before i moves the next entry down one place. If entry 1 is erased while i
      // is 1, i drops to 0 and the loop's increment returns to 1, now the former entry 2. At i 0
      // the unsigned value wraps and the increment brings it back to 0.
      if (removedAt <= i) {
        --i;
      }
    }
  }
}

}  // namespace game
