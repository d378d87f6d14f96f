/*
 * Keeps the local pose as the source and derives the world matrices and rotation from it on
 * demand, up through the parents. A local setter bumps the version and marks the cached results
 * stale down the subtree; world setters convert into the parent's space and go through the local
 * ones.
 */
#include "platform/transform.h"

#include <algorithm>

#include "platform/assert.h"
#include "platform/scene_object.h"

// The walk can stop early because a child's getter refreshes its parent first: when all three
// flags are set here, they are set on every descendant too.
void Transform::MarkDirty() {
  if (_dirty && _inverseDirty && _rotationDirty) return;
  _dirty = _inverseDirty = _rotationDirty = true;
  for (Transform* c : _children) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
  _localPosition = p;
  ++_version;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  _localRotation = glm::normalize(q);
  ++_version;
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  _localPosition = p;
  _localRotation = glm::normalize(q);
  ++_version;
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  _localScale = s;
  ++_version;
  MarkDirty();
}

const Matrix4& Transform::LocalToWorld() const {
  if (_dirty) {
    // Translation * rotation * scale, built at once.
    Matrix4 local = glm::mat4_cast(_localRotation);
    // Scaling the first three columns multiplies by the scale on the right, so scale applies
    // before rotation.
    local[0] *= _localScale.x;
    local[1] *= _localScale.y;
    local[2] *= _localScale.z;
    local[3] = Vector4(_localPosition, 1);
    _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
    _dirty = false;
  }
  return _localToWorld;
}

const Matrix4& Transform::WorldToLocal() const {
  if (_inverseDirty) {
    _worldToLocal = glm::inverse(LocalToWorld());
    _inverseDirty = false;
  }
  return _worldToLocal;
}

Vector3 Transform::Position() const { return Vector3(LocalToWorld()[3]); }

Quaternion Transform::Rotation() const {
  if (_rotationDirty) {
    // Composed from quaternions rather than read from the matrix, so scale cannot distort it;
    // normalizing keeps rounding error from building up down the chain.
    _rotation = _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
    _rotationDirty = false;
  }
  return _rotation;
}

Vector3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
  const Vector3 dir = worldPoint - Position();
  // A target closer than 1e-6 gives no usable direction, so the rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(Math::LookRotation(dir, up));
}

Vector3 Transform::TransformPoint(const Vector3& local) const { return Vector3(LocalToWorld() * Vector4(local, 1)); }

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(WorldToLocal() * Vector4(world, 1));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == _parent) return;
  RS_ASSERT(!parent || !parent->IsChildOf(*this), "a transform cannot become a child of its own descendant");
  // The world pose must be read before the links change, as these getters go through the old
  // parent.
  const Vector3 worldPos = Position();
  const Quaternion worldRot = Rotation();
  const Vector3 worldScale = LossyScale();
  const bool wasActive = _owner.ActiveInHierarchy();
  if (_parent) {
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  _parent = parent;
  if (_parent) _parent->_children.push_back(this);
  // With this flag clear MarkDirty cannot return early, so the subtree is marked for the new
  // parent.
  _dirty = false;
  MarkDirty();
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 parentScale = _parent ? _parent->LossyScale() : Vector3(1);
    // Per axis, world scale 2 under parent scale -4 gives 2 / 4 * -1 = -0.5, and -4 * -0.5 is 2
    // again. The 1e-6 floor prevents a division by zero.
    SetLocalScale(worldScale / glm::max(glm::abs(parentScale), Vector3(1e-6f)) * glm::sign(parentScale));
  }
  _owner.OnHierarchyActiveMaybeChanged(wasActive);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return *t;
}

// Each step searches direct children only and takes the first match: "Body/Head" looks for "Body",
// then for "Head" below it. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->_children)
      if (c->_owner.Name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// A transform counts as a child of itself, so the assert in SetParent also rejects making it its
// own parent.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == &other) return true;
  return false;
}

std::string Transform::Path() const {
  std::string path = _owner.Name();
  for (const Transform* t = _parent; t; t = t->_parent) path = t->_owner.Name() + "/" + path;
  return path;
}
