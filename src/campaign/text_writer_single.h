#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"

namespace game {

// One sentence being typed into a UI text, a character at a time. Characters are UTF-16 code
// units, the unit the dialogue data is written in.
class TextWriterSingle {
 public:
  TextWriterSingle(engine::Handle<engine::Text> uiText, std::string textToWrite,
                   float timePerCharacter, bool invisibleCharacters,
                   std::function<void()> onComplete);

  engine::Handle<engine::Text> uiText;
  std::string textToWrite;
  int characterIndex = 0;
  float timePerCharacter = 0;
  float timer = 0;
  bool invisibleCharacters = false;
  std::function<void()> onComplete;

  // Moves the animation on by `deltaTime` seconds; true once the sentence is complete.
  bool Update(float deltaTime);
  engine::Handle<engine::Text> GetUIText() const { return uiText; }
  bool IsActive() const { return static_cast<std::size_t>(characterIndex) < length_; }
  // Shows the whole sentence at once and ends every animation of this text.
  void WriteAllAndDestroy();

 private:
  void show();

  std::size_t length_ = 0;  // of textToWrite, in UTF-16 code units
  std::string shown_;       // reused, so a reveal does not allocate once it has grown
};

}  // namespace game
