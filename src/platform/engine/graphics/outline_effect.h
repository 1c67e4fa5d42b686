#pragma once

#include <span>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine {

class GameObject;

// An effect on a camera that draws a coloured outline around the mesh renderers of every object
// added to it (and of their children), seen through anything in front of them.
class OutlineEffect final : public Component {
 public:
  ENGINE_CLASS(OutlineEffect);
  Color lineColor() const { return lineColor_; }
  void setLineColor(Color color) { lineColor_ = color; }
  // Screen pixels, kept in [0, 32].
  float lineWidth() const { return lineWidth_; }
  void setLineWidth(float pixels);

  // Adding an object that is already outlined, or removing one that is not, changes nothing.
  void addOutline(GameObject& object);
  void removeOutline(GameObject& object);
  bool isOutlined(const GameObject& object) const;
  // The outlined objects; entries of destroyed objects read empty.
  std::span<const Handle<GameObject>> outlined() const { return outlined_; }

  // Enabled effects on active objects.
  static std::span<OutlineEffect* const> all();

  void OnEnable() override;
  void OnDisable() override;

 private:
  Color lineColor_{1, 0.8f, 0.1f, 1};
  float lineWidth_ = 3;
  std::vector<Handle<GameObject>> outlined_;
};

}  // namespace engine
