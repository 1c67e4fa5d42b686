#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaign/text_writer_single.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"

namespace game {

// The scene's typewriter: steps every running sentence animation once a frame.
class TextWriter : public engine::Component {
 public:
  ENGINE_CLASS(TextWriter);
  static inline TextWriter* instance = nullptr;

  // In the order they were added. Shared, so a caller's animation outlives its removal.
  std::vector<std::shared_ptr<TextWriterSingle>> textWriterSingleList;

  // Without a registered service nothing is animated and the result is empty.
  static std::shared_ptr<TextWriterSingle> AddWriter_Static(
      engine::Handle<engine::Text> uiText, const std::string& textToWrite, float timePerCharacter,
      bool invisibleCharacters, bool removeWriterBeforeAdd, std::function<void()> onComplete);
  std::shared_ptr<TextWriterSingle> AddWriter(engine::Handle<engine::Text> uiText,
                                              const std::string& textToWrite,
                                              float timePerCharacter, bool invisibleCharacters,
                                              std::function<void()> onComplete);
  static void RemoveWriter_Static(engine::Handle<engine::Text> uiText);
  // Ends the text's animations where they stand, without their completion callbacks.
  void RemoveWriter(engine::Handle<engine::Text> uiText);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace game
