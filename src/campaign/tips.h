#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/ui/text.h"

namespace game {

// The loading screen's tip, picked at random each time it is shown, and the load's progress.
class Tips : public engine::Component {
 public:
  ENGINE_CLASS(Tips);
  std::vector<std::string> gameplaytips;
  engine::Handle<engine::Text> progressText;
  std::string progressVal;

  void OnEnable() override;
  void Update() override;
};

}  // namespace game
