/*
 * Replaces the active scene at one point in the frame while a second, persistent scene lives on.
 * Requests are only recorded: a direct one as a build index, an asynchronous one as a future
 * filled by a worker thread. applyPending() then picks one up, reads it if needed, builds it into
 * a scene that is not yet live, and swaps it in. The old scene is destroyed only after the build
 * succeeded, so a failed load leaves it running.
 */
#include "platform/engine/scene_manager.h"

#include <chrono>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace engine {

// Both start with build index -1, which validIndex() refuses, so neither can be mistaken for a
// scene from the build list.
SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  active_->live_ = true;
  persistent_->live_ = true;
}

// The worker calls the source through a plain pointer, so it must have finished before the manager
// goes.
SceneManager::~SceneManager() {
  if (async_ && async_->result.valid()) {
    async_->result.wait();
  }
}

// With a count of 3, indices 0 to 2 pass; without a source none does.
bool SceneManager::validIndex(int buildIndex) const {
  if (source_ != nullptr && buildIndex >= 0 && buildIndex < source_->sceneCount()) {
    return true;
  }
  Log::error("Scene " + std::to_string(buildIndex) + " is not in the build list");
  return false;
}

// There is one slot, so of several requests before the next applyPending() the last valid one
// wins.
void SceneManager::loadScene(int buildIndex) {
  if (validIndex(buildIndex)) {
    pendingDirect_ = buildIndex;
  }
}

std::shared_ptr<const AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
  auto state = std::make_shared<AsyncLoad>(buildIndex);
  if (!validIndex(buildIndex)) {
    state->failed_ = true;
    state->done_ = true;
    return state;
  }
  if (async_) {
    // The earlier request is overtaken; its worker finishes and its result is dropped.
    async_->result.wait();
    async_->state->failed_ = true;
    async_->state->done_ = true;
  }
  auto request = std::make_unique<AsyncRequest>();
  request->state = state;
  request->error = std::make_shared<std::string>();
  SceneSource* source = source_;
  // The worker shares ownership of the error text and the progress. The text is read on the main
  // thread only after result.get(), so it needs no lock.
  std::shared_ptr<std::string> error = request->error;
  std::shared_ptr<AsyncLoad> progress = state;
  request->result = std::async(std::launch::async, [source, buildIndex, error, progress] {
    auto prepared = source->prepare(buildIndex, *error);
    progress->progress_ = 0.9f;
    return prepared;
  });
  async_ = std::move(request);
  return state;
}

// A direct load beats an asynchronous one, which is waited for and reported as failed.
void SceneManager::applyPending() {
  if (pendingDirect_ >= 0) {
    const int index = pendingDirect_;
    // Cleared before apply(), so a load requested while this one is applied stays pending instead
    // of being wiped.
    pendingDirect_ = -1;
    if (async_) {
      async_->result.wait();
      async_->state->failed_ = true;
      async_->state->done_ = true;
      async_.reset();
    }
    apply(index, nullptr, {});
    return;
  }
  if (!async_) {
    return;
  }
  if (!blockingAsync_ &&
      async_->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return;
  }
  std::unique_ptr<AsyncRequest> request = std::move(async_);
  std::unique_ptr<PreparedScene> prepared = request->result.get();
  const bool ok = apply(request->state->buildIndex(), std::move(prepared), *request->error);
  request->state->failed_ = !ok;
  request->state->progress_ = 1.0f;
  // Set last, so whoever sees isDone() also sees the final failed() and progress().
  request->state->done_ = true;
}

bool SceneManager::apply(int buildIndex, std::unique_ptr<PreparedScene> prepared,
                         std::string error) {
  // A direct load arrives here with nothing prepared and is read on the calling thread.
  if (!prepared) {
    prepared = source_->prepare(buildIndex, error);
  }
  if (!prepared) {
    Log::error(error);
    return false;
  }
  auto scene = std::make_unique<Scene>(source_->sceneName(buildIndex), buildIndex);
  if (!source_->build(*prepared, *scene, error)) {
    Log::error(error);
    return false;
  }
  swapIn(std::move(scene));
  return true;
}

// The old scene is still active_ while its objects are destroyed, and the listeners run once the
// new one is live.
void SceneManager::swapIn(std::unique_ptr<Scene> scene) {
  unload(*active_);
  active_ = std::move(scene);
  Engine::current().clock().sceneLoaded();
  active_->setLive(true);
  for (const auto& listener : loadedListeners_) {
    listener(*active_);
  }
}

Scene& SceneManager::replaceWithEmpty(std::string name, int buildIndex) {
  swapIn(std::make_unique<Scene>(std::move(name), buildIndex));
  return *active_;
}

void SceneManager::unload(Scene& scene) {
  Lifecycle& lifecycle = Engine::current().lifecycle();
  // Ends only because destroyNow() takes the root out of roots_; asking for the last one afresh
  // each time holds no iterator across that change.
  while (!scene.roots_.empty()) {
    lifecycle.destroyNow(*scene.roots_.back());
  }
}

void SceneManager::unloadAll() {
  unload(*active_);
  unload(*persistent_);
}

// Given a child, this moves the whole tree it belongs to. A root without a scene, or already
// persistent, is left alone.
void SceneManager::dontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  Scene* from = root.scene();
  if (from == persistent_.get() || from == nullptr) {
    return;
  }
  auto& roots = from->roots_;
  for (auto it = roots.begin(); it != roots.end(); ++it) {
    if (it->get() == &root) {
      // Ownership is taken out first, so erasing the emptied slot does not destroy the object.
      std::unique_ptr<GameObject> moved = std::move(*it);
      roots.erase(it);
      moved->setScene(persistent_.get());
      persistent_->roots_.push_back(std::move(moved));
      return;
    }
  }
}

GameObject* SceneManager::findByPath(std::string_view path) const {
  if (GameObject* found = active_->findByPath(path)) {
    return found;
  }
  return persistent_->findByPath(path);
}

GameObject* SceneManager::findActiveByName(std::string_view name) const {
  if (GameObject* found = active_->findActiveByName(name)) {
    return found;
  }
  return persistent_->findActiveByName(name);
}

void SceneManager::addLoadedListener(std::function<void(Scene&)> listener) {
  loadedListeners_.push_back(std::move(listener));
}

}  // namespace engine
