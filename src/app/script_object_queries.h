#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/game_host.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace app {

struct Outcome;

// What scripts read and call of the running game beyond its widgets: the registered fields and
// operations of components, the sounds started on any audio source, and the addresses handed to
// the address opener.
class ObjectQueries {
 public:
  // Sounds started and addresses opened before these queries began do not count.
  ObjectQueries(GameHost& host, std::ostream& out);

  // Notes the sounds started since the last look; the runner calls it after every frame.
  void noteSounds();

  // `member` is "Class.Name". The argument is read as the operation's parameter; an operation
  // without one takes none.
  Outcome call(const std::string& path, const std::string& member,
               const std::optional<std::string>& argument);
  // The field as its codec writes it; numbers match within float rounding, a text field matches
  // the value as written.
  Outcome expectField(const std::string& path, const std::string& member, const std::string& value);
  // The object and its children: activity, transform, and each component's readable fields.
  Outcome dumpObject(const std::string& path);
  // Whether `clip` was started on any audio source since the last sound check.
  Outcome expectSound(const std::string& clip, bool started);
  // Whether `address` was handed to the address opener since the last such check.
  Outcome expectOpened(const std::string& address);

 private:
  engine::GameObject* findObject(const std::string& path, Outcome& outcome);
  // The first live component of the class named `className` on the object at `path`.
  engine::Component* findComponent(const std::string& path, const std::string& className,
                                   Outcome& outcome);
  void dump(const engine::GameObject& object);

  GameHost& host_;
  std::ostream& out_;
  std::uint64_t lastStart_ = 0;
  std::vector<std::string> startedSounds_;
  const void* checkedOpener_ = nullptr;
  std::size_t openedChecked_ = 0;
};

}  // namespace app
