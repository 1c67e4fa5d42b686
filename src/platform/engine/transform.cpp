/*
 * Stores a pose relative to the parent and derives world values by walking up the parent chain.
 * World setters convert their input into the parent's space and end in a local write, which stamps
 * the change counter. Hierarchy edits move the owning pointer between child lists, or the scene's
 * root list, and keep the object's parent link and the cached parent transform in step.
 */
#include "platform/engine/transform.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace engine {

void Transform::setLocalPosition(Vector3 p) {
  localPosition_ = p;
  markChanged();
}

void Transform::setLocalRotation(Quaternion q) {
  localRotation_ = unitRotation(q);
  markChanged();
}

void Transform::setLocalScale(Vector3 s) {
  localScale_ = s;
  markChanged();
}

// Multiplies scales axis by axis up the chain and ignores rotations: a child scale of 3 under a
// parent scale of 2 gives 6.
Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p != nullptr ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vector3 p) {
  const Transform* parentTransform = parent();
  setLocalPosition(parentTransform != nullptr ? parentTransform->InverseTransformPoint(p) : p);
}

void Transform::setRotation(Quaternion q) {
  const Transform* parentTransform = parent();
  // World rotation is parent * local, so the parent's inverse goes on the left.
  setLocalRotation(parentTransform != nullptr ? Quaternion::Inverse(parentTransform->rotation()) * q
                                              : q);
}

// Needs a non-null parent, which the inline caller has checked. Both values are written before a
// single change stamp.
void Transform::setPositionAndRotationInParent(Vector3 p, Quaternion q) {
  localPosition_ = parentTransform_->InverseTransformPoint(p);
  localRotation_ = unitRotation(Quaternion::Inverse(parentTransform_->rotation()) * q);
  markChanged();
}

void Transform::Translate(Vector3 delta, bool inWorldSpace) {
  if (inWorldSpace) {
    setPosition(position() + delta);
  } else {
    // The offset is turned by the world rotation but not scaled, so a delta of length 1 moves one
    // world unit under a scaled parent too.
    setPosition(position() + TransformDirection(delta));
  }
}

void Transform::Rotate(Vector3 eulerDegrees, bool inWorldSpace) {
  const Quaternion r = Quaternion::Euler(eulerDegrees);
  if (inWorldSpace) {
    setRotation(r * rotation());
  } else {
    // Multiplying on the right turns about the object's own axes; the world branch multiplies on
    // the left.
    setLocalRotation(localRotation_ * r);
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  const Quaternion r = Quaternion::AngleAxis(degrees, axis);
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  const Vector3 direction = worldPoint - position();
  // A target at this very position gives no direction, so the rotation is kept.
  if (direction.sqrMagnitude() > 0.0f) {
    setRotation(Quaternion::LookRotation(direction, worldUp));
  }
}

// Applies scale, then rotation, then translation, level by level. With scale 2, no rotation and
// position (5,0,0), the point (1,0,0) becomes (7,0,0) in the parent.
Vector3 Transform::TransformPoint(Vector3 localPoint) const {
  const Vector3 scaled = Vector3::Scale(localPoint, localScale_);
  const Vector3 inParent = localPosition_ + localRotation_ * scaled;
  const Transform* p = parent();
  return p != nullptr ? p->TransformPoint(inParent) : inParent;
}

// Undoes the ancestors first, then this level in reverse order: translation, rotation, scale. An
// axis with zero scale yields 0 instead of a division by zero.
Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
  const Transform* p = parent();
  const Vector3 inParent = p != nullptr ? p->InverseTransformPoint(worldPoint) : worldPoint;
  const Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
  auto safeDivide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
          safeDivide(unrotated.z, localScale_.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  const Transform* p = parent();
  return p != nullptr ? p->localToWorldMatrix() * local : local;
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent()) {
    t = p;
  }
  return *t;
}

void Transform::markMirrored() {
  // A marked transform's ancestors are marked already.
  for (Transform* t = this; t != nullptr && !t->mirrored_; t = t->parentTransform_) {
    t->mirrored_ = true;
  }
}

std::size_t Transform::childCount() const {
  return owner_.children_.size();
}

// An index out of range throws std::out_of_range, because of at().
Transform& Transform::getChild(std::size_t index) const {
  return owner_.children_.at(index)->transform_;
}

// Walks one name per level. Empty segments are skipped, so "A//B" equals "A/B", and an empty path
// returns this transform. Among siblings with the same name the first wins, with no backtracking
// into the others.
Transform* Transform::find(std::string_view path) const {
  const GameObject* current = &owner_;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) {
      continue;
    }
    const GameObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    if (next == nullptr) {
      return nullptr;
    }
    current = next;
  }
  return const_cast<Transform*>(&current->transform_);
}

// Counts a transform as its own child, which setParent relies on to refuse parenting to itself as
// well as to a descendant.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent()) {
    if (t == &ancestor) {
      return true;
    }
  }
  return false;
}

std::size_t Transform::siblingIndex() const {
  const auto& list = owner_.parent_ != nullptr ? owner_.parent_->children_ : owner_.scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == &owner_) {
      return i;
    }
  }
  return 0;
}

void Transform::setSiblingIndex(std::size_t index) {
  auto& list = owner_.parent_ != nullptr ? owner_.parent_->children_ : owner_.scene_->roots_;
  const std::size_t from = siblingIndex();
  // Past-the-end indices clamp to the last slot; the list holds at least this object.
  index = std::min(index, list.size() - 1);
  if (from == index) {
    return;
  }
  std::unique_ptr<GameObject> self = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  // The index refers to the list after removal: moving A to 2 in [A,B,C] leaves [B,C], then gives
  // [B,C,A].
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Transform::setAsLastSibling() {
  const auto& list = owner_.parent_ != nullptr ? owner_.parent_->children_ : owner_.scene_->roots_;
  setSiblingIndex(list.size() - 1);
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  GameObject* target = newParent != nullptr ? &newParent->owner_ : nullptr;
  if (target == owner_.parent_) {
    return;
  }
  if (target != nullptr && newParent->isChildOf(*this)) {
    return;
  }
  // World values must be read before relinking, since they depend on the old parent chain.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();

  auto& from = owner_.parent_ != nullptr ? owner_.parent_->children_ : owner_.scene_->roots_;
  auto it =
      std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &owner_; });
  // This local holds ownership between the two lists; erasing without it would destroy the object.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  owner_.parent_ = target;
  parentTransform_ = newParent;
  if (mirrored_ && newParent != nullptr) {
    newParent->markMirrored();
  }
  if (target != nullptr) {
    owner_.setScene(target->scene_);
    target->children_.push_back(std::move(self));
  } else {
    // A detached object becomes a root of the scene it is already in.
    owner_.scene_->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    // The parent link is already the new one, so these setters solve for local values under it.
    setPosition(worldPosition);
    setRotation(worldRotation);
    const Vector3 parentScale = target != nullptr ? newParent->lossyScale() : Vector3::one();
    auto safeDivide = [](float v, float s) { return s != 0.0f ? v / s : v; };
    setLocalScale({safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                   safeDivide(worldScale.z, parentScale.z)});
  } else {
    // The local values stay, but the world pose may differ under the new parent, so it still
    // counts as a move.
    markChanged();
  }
  // Runs last, once the links, scene and pose are all in their new state.
  Engine::current().lifecycle().propagateActive(owner_);
}

}  // namespace engine
