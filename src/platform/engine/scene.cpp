/*
 * Keeps a scene's root objects, brings them to life and looks objects up by path or name. The live
 * flag gates waking: setLive stores it first and then passes each root to the engine's Lifecycle,
 * the same call createRoot makes for a root added later. Both lookups walk the roots in creation
 * order unless other code reorders them, so the earliest match wins.
 */
#include "platform/engine/scene.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Members are destroyed only after this body ends, so the roots are cleared by hand: the objects
  // must be gone before the free slots are put in order.
  roots_.clear();
  ObjectTable::orderFreeSlots();
}

GameObject& Scene::createRoot(std::string name) {
  auto object = std::make_unique<GameObject>(std::move(name), this);
  // Taken before the move; the object itself stays put on the heap, so the reference holds even
  // when the vector grows.
  GameObject& ref = *object;
  roots_.push_back(std::move(object));
  Engine::current().lifecycle().propagateActive(ref);
  return ref;
}

void Scene::setLive(bool live) {
  if (live_ == live) {
    return;
  }
  live_ = live;
  Lifecycle& lifecycle = Engine::current().lifecycle();
  // Waking may move roots away (to the persistent scene) or destroy them: walk a snapshot.
  std::vector<Handle<GameObject>> roots;
  roots.reserve(roots_.size());
  for (const auto& root : roots_) {
    roots.emplace_back(root.get());
  }
  for (const Handle<GameObject>& root : roots) {
    // A root destroyed during the walk gives null here and is skipped.
    if (GameObject* object = root.get()) {
      lifecycle.propagateActive(*object);
    }
  }
}

GameObject* Scene::findByPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') {
    path.remove_prefix(1);
  }
  // "/Root/Child" is now "Root/Child": the slash is at 4, the root name is "Root" and "Child" goes
  // to the transform. Without a slash, substr takes the whole text as the root name.
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name() != rootName) {
      continue;
    }
    if (slash == std::string_view::npos) {
      return root.get();
    }
    // Root names may repeat, so a root lacking the rest of the path does not end the search.
    if (Transform* found = root->transform().find(path.substr(slash + 1))) {
      return &found->gameObject();
    }
  }
  return nullptr;
}

namespace {
GameObject* findActive(GameObject& o, std::string_view name) {
  // An inactive object hides its whole subtree, so its children need no visit.
  if (!o.activeInHierarchy()) {
    return nullptr;
  }
  if (o.name() == name) {
    return &o;
  }
  for (const auto& child : o.children()) {
    if (GameObject* found = findActive(*child, name)) {
      return found;
    }
  }
  return nullptr;
}
}  // namespace

GameObject* Scene::findActiveByName(std::string_view name) const {
  for (const auto& root : roots_) {
    if (GameObject* found = findActive(*root, name)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace engine
