#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace app {

// Loads a scene when told to, so that the demo scenes can link to each other from a button's
// onClick ({"component": "DemoSceneLink", "operation": "Load"}).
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

// Makes DemoSceneLink known to scene files.
void registerDemoComponents();

}  // namespace app
