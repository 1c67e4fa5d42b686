#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/scene_manager.h"
#include "platform/kits/kit_settings.h"

namespace engine {

class GameObject;
class Image;

// Loads scenes behind a loading screen: fades the screen out, shows the loading screen, loads the
// scene asynchronously, keeps the loading screen up for a minimum time and fades back in. One
// load runs at a time; requests made meanwhile are ignored, so the first request of a frame wins.
// Fades and waits run on unscaled time, so a load asked for while the game is paused completes.
//
// The object carries a canvas above the game's with two children: "LoadingScreen", inactive
// except during a load, which scenes fill with their loading bar and tips, and "Fade", a
// full-screen black image whose alpha is the fade. Children of those names that the object
// already has are used as they are. The single instance survives scene loads; another instance
// destroys its own object when it wakes.
class SceneTransition final : public Component {
 public:
  ENGINE_CLASS(SceneTransition);
  static constexpr int kSortOrder = 30000;
  static constexpr const char* kObjectName = "SceneTransition";
  static constexpr const char* kLoadingScreenName = "LoadingScreen";
  static constexpr const char* kFadeName = "Fade";

  // The instance of the running engine, made on first use.
  static SceneTransition& instance();
  // The instance, or null when none has woken.
  static SceneTransition* existing();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  void LoadScene(int buildIndex);
  // The running or latest load's completion, from 0 to 1; 0 before the load starts.
  float Progress() const;
  bool isLoading() const { return loading_; }

  // Null only when a scene destroyed it.
  GameObject* loadingScreen() const;
  float fadeAlpha() const;

  // Taken from the kit settings when the instance wakes.
  const TransitionSettings& timing() const { return timing_; }
  void setTiming(const TransitionSettings& timing) { timing_ = timing; }

 private:
  Routine run(int buildIndex);
  Routine fadeTo(float alpha, float seconds);
  void setAlpha(float alpha);
  void setOverlayActive(bool fadeActive, bool screenActive);

  TransitionSettings timing_;
  Handle<GameObject> loadingScreen_;
  Handle<GameObject> fadeObject_;
  Handle<Image> fade_;
  std::shared_ptr<const AsyncLoad> load_;
  float sampledProgress_ = 0;
  bool loading_ = false;
};

}  // namespace engine
