/*
 * Makes the objects of a scene document and fills the fields of their components. add makes an
 * inactive object and the tree below it, depth first, with an object's components read before its
 * children are made. References met on the way are queued in context_, and finish resolves them
 * once the trees stand, then sets the added objects to their wanted active state. When a step
 * fails, the first message stays in context_.
 */
#include "platform/engine/scene_file/object_builder.h"

#include <bit>
#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace engine {
namespace {

// Exactly equal, -0 told from 0.
bool sameBits(Vector3 a, Vector3 b) {
  // With == a -0 from the file would pass for 0 and its setter would be skipped, losing the sign.
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

}  // namespace

// instanceRoots_ has one slot for each prefab instance, null until make() reaches the object that
// is its root.
ObjectBuilder::ObjectBuilder(const SceneDocument& document, std::filesystem::path dataDir,
                             FieldReadContext::ObjectLookup findInScene)
    : context_(std::move(dataDir), std::move(findInScene)),
      instanceRoots_(static_cast<std::size_t>(document.instanceCount), nullptr) {
  // The document holds its nodes for as long as it is built from.
  context_.keepDecodedValues();
}

GameObject* ObjectBuilder::add(const SceneDocument::ObjectEntry& entry, Scene& scene,
                               GameObject* parent) {
  GameObject& object =
      parent != nullptr ? parent->addChild(entry.name) : scene.createRoot(entry.name);
  // Stays inactive until finish(), as its fields are not read and its references not resolved yet.
  object.setActive(false);
  // Recorded before make(), so that discard() also finds a tree whose making failed.
  roots_.push_back(Root{&object, entry.active});
  path_.clear();
  return make(entry, object) ? &object : nullptr;
}

// path_ grows by "/name" on the way in and is cut back at the end: "/A" becomes "/A/B" for the
// child B and then "/A" again. A failure skips the cut, which does no harm as add() clears path_.
bool ObjectBuilder::make(const SceneDocument::ObjectEntry& entry, GameObject& object) {
  const std::size_t parentEnd = path_.size();
  path_ += '/';
  path_ += entry.name;
  // Makes the next readFields() hand the new path to context_, even when the prefab root is the
  // same.
  objectSet_ = false;
  object.reserve(entry.children.size(), entry.components.size());
  if (entry.tag != object.tag()) {
    object.setTag(entry.tag);
  }
  object.setLayer(entry.layer);
  // A new transform is at rest, as most objects of a file stay: the Euler turn costs three sines.
  Transform& transform = object.transform();
  if (!sameBits(entry.position, Vector3())) {
    transform.setLocalPosition(entry.position);
  }
  if (entry.rotation.x != 0 || entry.rotation.y != 0 || entry.rotation.z != 0) {
    transform.setLocalEulerAngles(entry.rotation);
  }
  if (!sameBits(entry.scale, Vector3(1, 1, 1))) {
    transform.setLocalScale(entry.scale);
  }
  // Done before the components are read, as their "./" paths may start from this very object.
  for (int instance : entry.instances) {
    instanceRoots_[static_cast<std::size_t>(instance)] = &object;
  }
  for (const SceneDocument::ComponentEntry& componentEntry : entry.components) {
    Component* component = object.addComponent(*componentEntry.componentClass);
    if (component == nullptr) {
      context_.setObject(path_);
      objectSet_ = false;
      // Removes the label of a field read earlier, so that the message names the object alone.
      context_.setField("");
      return context_.fail("component class \"" + componentEntry.componentClass->name() +
                           "\" cannot be made from a file");
    }
    component->setEnabled(componentEntry.enabled);
    if (!readFields(componentEntry, *component)) {
      return false;
    }
  }
  for (const SceneDocument::ObjectEntry& childEntry : entry.children) {
    GameObject& child = object.addChild(childEntry.name);
    child.setActive(childEntry.active);
    if (!make(childEntry, child)) {
      return false;
    }
  }
  path_.resize(parentEnd);
  return true;
}

bool ObjectBuilder::readFields(const SceneDocument::ComponentEntry& componentEntry,
                               Component& component) {
  const ComponentClass& componentClass = *componentEntry.componentClass;
  // An object's fields mostly come from one file and one prefab instance: the context's labels
  // change only when those do, and the field's label is put together only when needed.
  for (const SceneDocument::FieldEntry& field : componentEntry.fields) {
    if (field.file != file_) {
      file_ = field.file;
      context_.setFile(file_->label);
    }
    if (!objectSet_ || field.root != root_) {
      objectSet_ = true;
      root_ = field.root;
      // A negative root stands for no prefab instance; "./" paths then start from the scene.
      context_.setObject(path_,
                         root_ >= 0 ? instanceRoots_[static_cast<std::size_t>(root_)] : nullptr);
    }
    context_.setField(componentClass.name(), field.field->name);
    bool ok = false;
    // A JSON exception from a codec becomes an ordinary load error, with the field's place in
    // front.
    try {
      ok = field.field->read(component, *field.value, context_);
    } catch (const nlohmann::json::exception& error) {
      context_.fail(error.what());
    }
    if (!ok) {
      // Takes effect only for a read that returned false in silence, as fail() keeps an earlier
      // message.
      return context_.fail("the value cannot be read");
    }
  }
  return true;
}

// Activation comes last, so that no added object is switched on with unresolved references. On
// failure they stay inactive.
bool ObjectBuilder::finish() {
  if (context_.failed() || !context_.runDeferred()) {
    return false;
  }
  for (const Root& root : roots_) {
    root.object->setActive(root.active);
  }
  return true;
}

void ObjectBuilder::discard() {
  Lifecycle& lifecycle = Engine::current().lifecycle();
  for (const Root& root : roots_) {
    lifecycle.destroyNow(*root.object);
  }
  // Keeps a second call from destroying the same objects again.
  roots_.clear();
}

}  // namespace engine
