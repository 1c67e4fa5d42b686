#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene.h"

namespace engine {

class GameObject;

// A scene read and checked, ready to be turned into objects.
struct PreparedScene {
  virtual ~PreparedScene() = default;
};

// Where scenes come from: the build list and the two steps of a load.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual int sceneCount() const = 0;
  virtual std::string sceneName(int buildIndex) const = 0;
  // Reads and checks a scene. Runs on a worker thread during an asynchronous load, so it must
  // not touch scene objects. Null, with `error` set, when the scene cannot be used.
  virtual std::unique_ptr<PreparedScene> prepare(int buildIndex, std::string& error) = 0;
  // Builds the objects on the main thread into `scene`, which is not live yet. False, with
  // `error` set, keeps the current scene.
  virtual bool build(const PreparedScene& prepared, Scene& scene, std::string& error) = 0;
};

// Progress of an asynchronous load: 0 when asked, 0.9 once the file is read, 1 once the scene
// is in place.
class AsyncLoad {
 public:
  explicit AsyncLoad(int buildIndex) : buildIndex_(buildIndex) {}
  int buildIndex() const { return buildIndex_; }
  float progress() const { return progress_.load(); }
  bool isDone() const { return done_.load(); }
  bool failed() const { return failed_.load(); }

 private:
  friend class SceneManager;
  int buildIndex_;
  std::atomic<float> progress_{0.0f};
  std::atomic<bool> done_{false};
  std::atomic<bool> failed_{false};
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  void setSource(SceneSource* source) { source_ = source; }
  int sceneCount() const { return source_ != nullptr ? source_->sceneCount() : 0; }

  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  int activeBuildIndex() const { return active_->buildIndex(); }

  // Replaces the active scene at the start of the next frame.
  void loadScene(int buildIndex);
  // Reads the scene on a worker thread and replaces the active scene at the start of the first
  // frame after it is ready.
  std::shared_ptr<const AsyncLoad> loadSceneAsync(int buildIndex);
  bool loadPending() const { return pendingDirect_ >= 0 || async_ != nullptr; }
  // Headless runs wait for the worker so that a run is the same every time.
  void setBlockingAsyncLoads(bool blocking) { blockingAsync_ = blocking; }

  // Frame step: applies a requested or finished load.
  void applyPending();
  // Swaps in a new, empty, live scene at once (for building scenes in code).
  Scene& replaceWithEmpty(std::string name, int buildIndex = -1);

  // Moves a root object (with its subtree) to the scene that survives loads.
  void dontDestroyOnLoad(GameObject& object);

  // Looks in the active scene, then among the persistent objects.
  GameObject* findByPath(std::string_view path) const;
  GameObject* findActiveByName(std::string_view name) const;

  // Called after a new scene is live, before its first frame.
  void addLoadedListener(std::function<void(Scene&)> listener);

  // Destroys every object of every scene (engine shutdown).
  void unloadAll();

 private:
  struct AsyncRequest {
    std::shared_ptr<AsyncLoad> state;
    std::future<std::unique_ptr<PreparedScene>> result;
    std::shared_ptr<std::string> error;
  };
  bool validIndex(int buildIndex) const;
  bool apply(int buildIndex, std::unique_ptr<PreparedScene> prepared, std::string error);
  void swapIn(std::unique_ptr<Scene> scene);
  void unload(Scene& scene);

  SceneSource* source_ = nullptr;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  int pendingDirect_ = -1;
  std::unique_ptr<AsyncRequest> async_;
  bool blockingAsync_ = false;
  std::vector<std::function<void(Scene&)>> loadedListeners_;
};

}  // namespace engine
