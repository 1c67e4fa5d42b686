/*
 * Runs scene loads as a coroutine behind a black fade and a loading screen, both children of one
 * persistent object. Awake registers the instance in a file-wide handle and finds or builds the
 * children; LoadScene checks the request, marks loading_ and starts run. That routine fades
 * through fadeTo, starts the asynchronous load and clears loading_ at its end. OnDisable does the
 * same clean-up when the routine is cut short.
 */
#include "platform/kits/scene_transition.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {
namespace {

Handle<SceneTransition> registered;

// A child that covers its parent's whole rect.
GameObject& fullScreenChild(GameObject& parent, const char* name) {
  if (Transform* found = parent.transform().find(name)) {
    return found->gameObject();
  }
  GameObject& child = parent.addChild(name);
  auto& frame = child.addComponent<RectTransform>();
  frame.setAnchorMin({0, 0});
  frame.setAnchorMax({1, 1});
  frame.setSizeDelta({0, 0});
  return child;
}

double unscaledNow() {
  return Engine::current().clock().unscaledTime();
}

}  // namespace

SceneTransition& SceneTransition::instance() {
  if (SceneTransition* current = registered.get()) {
    return *current;
  }
  // Registration is left to Awake, so an instance placed in a scene and one made here take the
  // same path.
  GameObject& object = Engine::current().scenes().persistentScene().createRoot(kObjectName);
  return object.addComponent<SceneTransition>();
}

SceneTransition* SceneTransition::existing() {
  return registered.get();
}

void SceneTransition::Awake() {
  // The duplicate returns before it touches the handle, and its OnDestroy compares the handle with
  // itself, so its removal leaves the first instance registered.
  if (registered && registered.get() != this) {
    Destroy(gameObject());
    return;
  }
  registered = this;
  timing_ = KitSettings::active().transition;
  DontDestroyOnLoad(gameObject());

  GameObject& self = gameObject();
  if (self.getComponent<Canvas>() == nullptr) {
    self.addComponent<Canvas>().setSortOrder(kSortOrder);
  }
  GameObject& screen = fullScreenChild(self, kLoadingScreenName);
  GameObject& fade = fullScreenChild(self, kFadeName);
  // The fade covers the loading screen too.
  fade.transform().setAsLastSibling();
  Image* image = fade.getComponent<Image>();
  if (image == nullptr) {
    image = &fade.addComponent<Image>();
  }
  image->setColor(Color(0, 0, 0, 0));
  // While a transition runs the fade takes every tap, so nothing underneath can start another.
  image->setRaycastTarget(true);
  loadingScreen_ = &screen;
  fadeObject_ = &fade;
  fade_ = image;
  setOverlayActive(false, false);
}

void SceneTransition::OnDisable() {
  // Deactivation stopped the routine; the load itself goes on without the loading screen.
  if (loading_) {
    // The stopped routine can no longer clear this flag; left true, it would make LoadScene ignore
    // every later request.
    loading_ = false;
    setAlpha(0);
    setOverlayActive(false, false);
  }
}

void SceneTransition::OnDestroy() {
  if (registered.get() == this) {
    registered.reset();
  }
}

void SceneTransition::LoadScene(int buildIndex) {
  if (loading_) {
    return;
  }
  const int count = Engine::current().scenes().sceneCount();
  if (buildIndex < 0 || buildIndex >= count) {
    Log::error("SceneTransition: scene " + std::to_string(buildIndex) +
               " is not in the build list");
    return;
  }
  // All refusals come before loading_ is set, because only run and OnDisable clear it again.
  if (!isActiveAndEnabled()) {
    Log::warning("SceneTransition: inactive; scene " + std::to_string(buildIndex) + " not loaded");
    return;
  }
  loading_ = true;
  // Dropping the previous load makes Progress return 0 during the fade-out, instead of the
  // finished value of the last scene.
  load_.reset();
  sampledProgress_ = 0;
  StartCoroutine(run(buildIndex));
}

float SceneTransition::Progress() const {
  if (!load_) {
    return 0;
  }
  // Once done the value is final; before that, the value seen at the start of the frame's
  // routines, so that every reader in a frame sees the same one.
  return load_->isDone() ? load_->progress() : sampledProgress_;
}

GameObject* SceneTransition::loadingScreen() const {
  return loadingScreen_.get();
}

float SceneTransition::fadeAlpha() const {
  const Image* image = fade_.get();
  return image != nullptr ? image->color().a : 0.0f;
}

void SceneTransition::setAlpha(float alpha) {
  if (Image* image = fade_.get()) {
    image->setColor(Color(0, 0, 0, alpha));
  }
}

void SceneTransition::setOverlayActive(bool fadeActive, bool screenActive) {
  if (GameObject* fade = fadeObject_.get()) {
    fade->setActive(fadeActive);
  }
  if (GameObject* screen = loadingScreen_.get()) {
    screen->setActive(screenActive);
  }
}

// Blends from the alpha the image has now to the target, by elapsed time and not by frame count.
// Going from 0 to 1 over 0.5 seconds, a frame 0.2 seconds in gets t = 0.4 and so alpha 0.4. A late
// frame is capped at t = 1, which also ends the loop. With zero or negative seconds the alpha is
// set at once, without waiting a frame or dividing by zero.
Routine SceneTransition::fadeTo(float alpha, float seconds) {
  const float from = fadeAlpha();
  const double start = unscaledNow();
  if (seconds > 0) {
    for (float t = 0; t < 1;) {
      co_await NextFrame{};
      t = std::min(1.0f, static_cast<float>((unscaledNow() - start) / seconds));
      setAlpha(from + (alpha - from) * t);
    }
  }
  setAlpha(alpha);
}

Routine SceneTransition::run(int buildIndex) {
  setOverlayActive(true, false);
  co_await fadeTo(1, timing_.fadeOutSeconds);

  // The loading screen is switched on and off only while the fade is fully black, so neither
  // change is seen as a jump.
  setOverlayActive(true, true);
  load_ = Engine::current().scenes().loadSceneAsync(buildIndex);
  // Taken before the fade-in, so that fade counts towards the minimum time: with a minimum of 2
  // seconds and a fade of 0.5, about 1.5 seconds remain for the loop below.
  const double shownAt = unscaledNow();
  co_await fadeTo(0, timing_.fadeInSeconds);
  // Both conditions must be met: a fast load still waits out the minimum, and a slow one keeps the
  // screen up for as long as it needs.
  while (!load_->isDone() || unscaledNow() - shownAt < timing_.minimumLoadingSeconds) {
    sampledProgress_ = load_->progress();
    co_await NextFrame{};
  }

  co_await fadeTo(1, timing_.fadeOutSeconds);
  setOverlayActive(true, false);
  co_await fadeTo(0, timing_.fadeInSeconds);
  setOverlayActive(false, false);
  // Cleared last, so a new request is accepted only after the fade and the loading screen are both
  // inactive.
  loading_ = false;
}

ENGINE_DESCRIBE(SceneTransition) {
  c.operation(ENGINE_MEMBER(LoadScene));
}

}  // namespace engine
