#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"

namespace engine {

class GameObject;
class Text;

// Short notices over the game, as Android shows toasts: one at a time at the lower middle of the
// screen, later ones waiting their turn, each for its duration in unscaled time. It lives on its
// own canvas above every other one, on an object that survives scene loads.
class ToastOverlay final : public Component {
 public:
  ENGINE_CLASS(ToastOverlay);
  static constexpr int kSortOrder = 32000;
  // Android keeps at most this many toasts of an application, the one on screen included.
  static constexpr std::size_t kMaxToasts = 5;
  static constexpr const char* kObjectName = "ToastOverlay";

  // The overlay of the running engine, made on first use.
  static ToastOverlay& instance();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void show(std::string text, float seconds);

  bool showing() const { return !toasts_.empty(); }
  // The toast on screen; empty when none is.
  const std::string& text() const;
  std::size_t waiting() const { return toasts_.empty() ? 0 : toasts_.size() - 1; }

 private:
  struct Toast {
    std::string text;
    float seconds;
  };
  void display();

  std::deque<Toast> toasts_;
  double endTime_ = 0;
  Handle<GameObject> panel_;
  Handle<Text> label_;
};

}  // namespace engine
