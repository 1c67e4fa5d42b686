#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"

namespace engine::shooter {

class ExplosiveProp;

// A mine: either a trigger radius that goes off when a body with one of `triggerTags` (on its
// collider's object or a parent) enters it, or a scripted charge that goes off on detonateNow.
// The blast is the ExplosiveProp on the mine's object (added with its defaults when there is
// none), so shooting the mine sets it off too.
class Landmine : public Component {
 public:
  ENGINE_CLASS(Landmine);
  // Set up as a trigger radius: bodies set it off, detonateNow does not.
  bool triggerRadius = true;
  // Radius of the trigger sphere added when the object has no trigger collider of its own.
  float radius = 1.2f;
  std::vector<std::string> triggerTags{"Player"};
  Handle<ExplosiveProp> explosive;

  // Sets off a scripted mine at once, once. A trigger-radius mine, or one that went off
  // already, ignores it.
  void detonateNow();
  bool detonated() const;

  void Awake() override;
  void OnTriggerEnter(Component& other) override;

 private:
  bool tagged(const Component& other) const;
  void goOff();

  bool detonated_ = false;
};

}  // namespace engine::shooter
