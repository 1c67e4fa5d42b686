#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its root objects, which it owns.
class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  // Creates an active root object. In a live scene its components wake as they are added; a
  // scene being built wakes all at once when it goes live.
  GameObject& createRoot(std::string name);
  bool live() const { return live_; }
  void setLive(bool live);
  std::span<const std::unique_ptr<GameObject>> roots() const { return roots_; }

  // "/Root/Child/Grandchild", inactive objects included.
  GameObject* findByPath(std::string_view path) const;
  // The first active object of that name, depth first.
  GameObject* findActiveByName(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class Lifecycle;
  friend class SceneManager;

  std::string name_;
  int buildIndex_;
  bool live_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
