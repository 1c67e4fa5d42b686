#include "platform/engine/scene_file/object_builder.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace engine {

ObjectBuilder::ObjectBuilder(const SceneDocument& document, std::filesystem::path dataDir,
                             FieldReadContext::ObjectLookup findInScene)
    : context_(std::move(dataDir), std::move(findInScene)),
      instanceRoots_(static_cast<std::size_t>(document.instanceCount), nullptr) {}

GameObject* ObjectBuilder::add(const SceneDocument::ObjectEntry& entry, Scene& scene,
                               GameObject* parent) {
  GameObject& object =
      parent != nullptr ? parent->addChild(entry.name) : scene.createRoot(entry.name);
  object.setActive(false);
  roots_.push_back(Root{&object, entry.active});
  path_.clear();
  return make(entry, object) ? &object : nullptr;
}

bool ObjectBuilder::make(const SceneDocument::ObjectEntry& entry, GameObject& object) {
  const std::size_t parentEnd = path_.size();
  path_ += '/';
  path_ += entry.name;
  object.reserve(entry.children.size(), entry.components.size());
  object.setTag(entry.tag);
  object.setLayer(entry.layer);
  Transform& transform = object.transform();
  transform.setLocalPosition(entry.position);
  transform.setLocalEulerAngles(entry.rotation);
  transform.setLocalScale(entry.scale);
  for (int instance : entry.instances) {
    instanceRoots_[static_cast<std::size_t>(instance)] = &object;
  }
  for (const SceneDocument::ComponentEntry& componentEntry : entry.components) {
    Component* component = object.addComponent(*componentEntry.componentClass);
    if (component == nullptr) {
      context_.setObject(path_);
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
  // A component's fields mostly come from one file and one prefab instance: the context's
  // labels change only when those do.
  const SceneDocument::SourceFile* file = nullptr;
  int root = 0;
  for (const SceneDocument::FieldEntry& field : componentEntry.fields) {
    if (field.file != file) {
      file = field.file;
      context_.setFile(file->label);
    }
    if (&field == componentEntry.fields.data() || field.root != root) {
      root = field.root;
      context_.setObject(path_,
                         root >= 0 ? instanceRoots_[static_cast<std::size_t>(root)] : nullptr);
    }
    label_.assign(componentClass.name());
    label_ += '.';
    label_ += field.field->name;
    context_.setField(label_);
    bool ok = false;
    try {
      ok = field.field->read(component, *field.value, context_);
    } catch (const nlohmann::json::exception& error) {
      context_.fail(error.what());
    }
    if (!ok) {
      return context_.fail("the value cannot be read");
    }
  }
  return true;
}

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
  roots_.clear();
}

}  // namespace engine
