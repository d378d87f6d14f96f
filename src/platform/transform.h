#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include <string_view>
#include <vector>

#include "platform/math.h"

class SceneObject;

class alignas(64) Transform {
 public:
  explicit Transform(SceneObject& owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& GetSceneObject() const { return _owner; }

  Vector3 LocalPosition() const { return _localPosition; }
  Quaternion LocalRotation() const { return _localRotation; }
  Vector3 LocalScale() const { return _localScale; }
  Vector3 LocalEulerAngles() const { return Math::EulerAngles(_localRotation); }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  // Both at once: one change of the version.
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
  Vector3 LossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 Forward() const { return Rotation() * Math::Forward; }
  Vector3 Up() const { return Rotation() * Math::Up; }
  Vector3 Right() const { return Rotation() * Math::Right; }
  void SetForward(const Vector3& forward) { SetRotation(Math::LookRotation(forward, Math::Up)); }
  void LookAt(const Vector3& worldPoint, const Vector3& up = Math::Up);
  void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(const Vector3& localEulerDegrees) { SetLocalRotation(_localRotation * Math::Euler(localEulerDegrees)); }

  const Matrix4& LocalToWorld() const;
  const Matrix4& WorldToLocal() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(Rotation()) * world; }

  Transform* Parent() const { return _parent; }
  // Re-parents; with keepWorld the world pose stays, otherwise the local values do.
  void SetParent(Transform* parent, bool keepWorld = true);
  Transform& Root();
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const { return _children[static_cast<std::size_t>(index)]; }
  const std::vector<Transform*>& Children() const { return _children; }
  // Finds a descendant by a path of names separated by '/', e.g. "Body/Head".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  // Names from the root down, separated by '/'.
  std::string Path() const;

  // Bumped on every change of this transform's own values (not its parent's).
  std::uint32_t Version() const { return _version; }

 private:
  friend class ObjectStore;
  void MarkDirty();

  // What animation and physics write every frame sits together at the front: the local pose, the
  // version and the dirty flags, then the links to the parent and the children.
  Vector3 _localPosition{0};
  Quaternion _localRotation{1, 0, 0, 0};
  Vector3 _localScale{1};
  std::uint32_t _version = 0;
  // World pose, its inverse and the world rotation, each remade on first use after a change here or
  // above (a set flag is also set on every descendant).
  mutable bool _dirty = true;
  mutable bool _inverseDirty = true;
  mutable bool _rotationDirty = true;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  mutable Quaternion _rotation{1, 0, 0, 0};
  mutable Matrix4 _localToWorld{1};
  mutable Matrix4 _worldToLocal{1};
  SceneObject& _owner;
};
