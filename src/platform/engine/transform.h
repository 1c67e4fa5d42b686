#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/math/matrix.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a GameObject relative to its parent. The hierarchy itself
// (parent and children) is owned by the GameObjects; a Transform reads it through its object.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalPosition(Vector3 p);
  void setLocalRotation(Quaternion q);
  void setLocalScale(Vector3 s);
  void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::Euler(degrees)); }

  // A root's world values are its local ones; only children walk the parent chain.
  Vector3 position() const {
    return parentTransform_ != nullptr ? parentTransform_->TransformPoint(localPosition_)
                                       : localPosition_;
  }
  Quaternion rotation() const {
    return parentTransform_ != nullptr ? parentTransform_->rotation() * localRotation_
                                       : localRotation_;
  }
  Vector3 lossyScale() const;
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setPosition(Vector3 p);
  void setRotation(Quaternion q);
  void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::Euler(degrees)); }
  // Soldiers write both every frame; a root's write is a store and a stamp.
  void setPositionAndRotation(Vector3 p, Quaternion q) {
    if (parentTransform_ != nullptr) {
      setPositionAndRotationInParent(p, q);
      return;
    }
    localPosition_ = p;
    localRotation_ = unitRotation(q);
    markChanged();
  }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void setForward(Vector3 direction) { setRotation(Quaternion::LookRotation(direction)); }

  void Translate(Vector3 delta, bool inWorldSpace = false);
  void Rotate(Vector3 eulerDegrees, bool inWorldSpace = false);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
    LookAt(target.position(), worldUp);
  }

  Vector3 TransformPoint(Vector3 localPoint) const;
  Vector3 InverseTransformPoint(Vector3 worldPoint) const;
  Vector3 TransformDirection(Vector3 localDirection) const { return rotation() * localDirection; }
  Vector3 InverseTransformDirection(Vector3 worldDirection) const {
    return Quaternion::Inverse(rotation()) * worldDirection;
  }
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  // Hierarchy, forwarded to the owning objects.
  Transform* parent() const { return parentTransform_; }
  Transform& root();
  void setParent(Transform* newParent, bool worldPositionStays = true);
  std::size_t childCount() const;
  Transform& getChild(std::size_t index) const;
  // Finds a descendant by a relative path "Child/Grandchild", inactive objects included.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& ancestor) const;
  std::size_t siblingIndex() const;
  void setSiblingIndex(std::size_t index);
  void setAsLastSibling();
  void setAsFirstSibling() { setSiblingIndex(0); }

  // Set whenever this transform or an ancestor moves; systems that mirror transforms (physics,
  // rendering) clear it after they have caught up. A move stamps only the moved transform, and
  // the question looks up the ancestors: moving a soldier's root does not visit every limb.
  bool hasChanged() const {
    for (const Transform* t = this; t != nullptr; t = t->parentTransform_) {
      if (t->changedAt_ > clearedAt_) {
        return true;
      }
    }
    return false;
  }
  void clearChanged() { clearedAt_ = changeCount_; }
  // Counts moves of every transform, so a system can tell in one compare that nothing moved.
  static std::uint64_t changeCount() { return changeCount_; }

  // Marks this transform as mirrored by a system (a collider's pose in the physics world), and
  // with it its ancestors, whose moves move it; a transform re-parented keeps its new ancestors
  // marked. The mark stays for the transform's life.
  void markMirrored();
  bool mirrored() const { return mirrored_; }
  // The move count at the last move of a mirrored transform: while it holds, every mirror is up to
  // date however many other transforms (soldiers without colliders, cameras) have moved.
  static std::uint64_t mirroredChangeCount() { return mirroredChangeCount_; }

 private:
  friend class GameObject;

  // How far a rotation's squared length may be from 1 and still count as a unit rotation: a few
  // float steps, the rounding of the Euler, look and product rotations game code passes in.
  static constexpr float kUnitTolerance = 1e-6f;

  // A rotation of unit length is kept as it is; normalising it would cost a square root and four
  // divisions on every move, for a change in the last bits.
  static Quaternion unitRotation(Quaternion q) {
    return std::fabs(Quaternion::Dot(q, q) - 1.0f) <= kUnitTolerance ? q : Quaternion::Normalize(q);
  }

  void setPositionAndRotationInParent(Vector3 p, Quaternion q);

  void markChanged() {
    changedAt_ = ++changeCount_;
    if (mirrored_) {
      mirroredChangeCount_ = changedAt_;
    }
  }

  static inline std::uint64_t changeCount_ = 0;
  static inline std::uint64_t mirroredChangeCount_ = 0;

  GameObject& owner_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  // The move count when this transform last moved, and when its change was last cleared.
  std::uint64_t changedAt_ = ++changeCount_;
  std::uint64_t clearedAt_ = 0;
  // The parent's transform, kept beside the stamps so that hasChanged() and the world values
  // read no object.
  Transform* parentTransform_ = nullptr;
  bool mirrored_ = false;
};

}  // namespace engine
