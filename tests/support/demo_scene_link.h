#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace support {

// Loads a scene when told to, so that fixture scenes can link to each other from a button's
// onClick ({"component": "DemoSceneLink", "operation": "Load"}) without the game's transition.
class DemoSceneLink : public engine::Component {
 public:
  ENGINE_CLASS(DemoSceneLink);
  int buildIndex() const { return buildIndex_; }
  void setBuildIndex(int buildIndex) { buildIndex_ = buildIndex; }

  // A direct load of the scene at buildIndex, applied at the start of the next frame.
  void Load();

 private:
  int buildIndex_ = 0;
};

// Makes DemoSceneLink known to scene files; call it before a fixture scene that uses one is
// read.
void registerDemoComponents();

}  // namespace support
