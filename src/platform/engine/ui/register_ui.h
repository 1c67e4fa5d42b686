#pragma once

namespace engine {

// Declares the UI component classes, their scene-file fields and the operations that UI events
// may call ("set_text", "set_value" and the like, after the properties they set). Safe to call
// more than once.
void registerUiComponents();

}  // namespace engine
