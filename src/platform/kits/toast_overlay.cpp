/*
 * Shows queued notices one at a time on a panel that Awake builds once and hides. The front of
 * toasts_ is the notice on screen, and the rest wait behind it. show appends and calls display
 * only when the queue was empty; after that Update removes the front when endTime_ is reached and
 * displays the next or hides the panel. A file-wide handle keeps one overlay in use.
 */
#include "platform/kits/toast_overlay.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace engine {
namespace {

Handle<ToastOverlay> overlay;

}  // namespace

ToastOverlay& ToastOverlay::instance() {
  if (ToastOverlay* existing = overlay.get()) {
    return *existing;
  }
  GameObject& object = Engine::current().scenes().persistentScene().createRoot(kObjectName);
  return object.addComponent<ToastOverlay>();
}

void ToastOverlay::Awake() {
  // A second overlay goes away before building a panel or taking the handle, which OnDestroy
  // clears only for its owner.
  if (overlay && overlay.get() != this) {
    Destroy(gameObject());
    return;
  }
  overlay = this;
  DontDestroyOnLoad(gameObject());
  if (gameObject().getComponent<Canvas>() == nullptr) {
    gameObject().addComponent<Canvas>().setSortOrder(kSortOrder);
  }

  GameObject& panel = gameObject().addChild("Toast");
  auto& frame = panel.addComponent<RectTransform>();
  // Both anchors are the same point, so the size delta is the panel's actual size. With the pivot
  // at its bottom edge, the panel sits 12 percent up the canvas and extends upwards.
  frame.setAnchorMin({0.5f, 0.12f});
  frame.setAnchorMax({0.5f, 0.12f});
  frame.setPivot({0.5f, 0.0f});
  frame.setSizeDelta({720, 64});
  auto& background = panel.addComponent<Image>();
  background.setColor(Color(0.15f, 0.15f, 0.15f, 0.9f));
  // Toasts never take a tap from the game.
  background.setRaycastTarget(false);

  GameObject& label = panel.addChild("Text");
  auto& labelFrame = label.addComponent<RectTransform>();
  labelFrame.setAnchorMin({0, 0});
  labelFrame.setAnchorMax({1, 1});
  // The label stretches with the panel and stays 32 units narrower: 720 - 32 = 688.
  labelFrame.setSizeDelta({-32, 0});
  auto& text = label.addComponent<Text>();
  text.setColor(Color::white());
  text.setFontSize(26);
  text.setAlignment(TextAnchor::MiddleCenter);
  text.setRaycastTarget(false);

  panel.setActive(false);
  panel_ = &panel;
  label_ = &text;
}

void ToastOverlay::OnDestroy() {
  if (overlay.get() == this) {
    overlay.reset();
  }
}

void ToastOverlay::show(std::string text, float seconds) {
  // The notice on screen is counted too, so with one shown and four waiting the next is dropped.
  if (toasts_.size() >= kMaxToasts) {
    Log::warning("Toast: " + std::to_string(kMaxToasts) + " toasts already waiting; \"" + text +
                 "\" dropped");
    return;
  }
  toasts_.push_back(Toast{std::move(text), seconds});
  if (toasts_.size() == 1) {
    display();
  }
}

const std::string& ToastOverlay::text() const {
  // The function returns a reference, so the empty case needs a string that outlives the call.
  static const std::string none;
  return toasts_.empty() ? none : toasts_.front().text;
}

// Needs a non-empty queue. The duration starts here and not in show, so time spent waiting does
// not shorten a notice.
void ToastOverlay::display() {
  endTime_ = Engine::current().clock().unscaledTime() + toasts_.front().seconds;
  if (Text* label = label_.get()) {
    label->setText(toasts_.front().text);
  }
  if (GameObject* panel = panel_.get()) {
    panel->setActive(true);
  }
}

void ToastOverlay::Update() {
  if (toasts_.empty() || Engine::current().clock().unscaledTime() < endTime_) {
    return;
  }
  // At most one notice is removed per call, and the next gets its full time from now: if a notice
  // due at 12.0 is removed at 12.1, a following one of 3 seconds ends at 15.1.
  toasts_.pop_front();
  if (!toasts_.empty()) {
    display();
  } else if (GameObject* panel = panel_.get()) {
    panel->setActive(false);
  }
}

ENGINE_DESCRIBE(ToastOverlay) {}

}  // namespace engine
