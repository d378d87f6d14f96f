#include "platform/physics/collider.h"

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

RS_REGISTER(Collider)
RS_REGISTER(SphereCollider)
RS_REGISTER(CapsuleCollider)
RS_REGISTER(BoxCollider)

namespace {
float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }
}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() { PhysicsScene::Get().AddCollider(*this); }

void Collider::OnDisable() {
  if (_world) _world->RemoveCollider(*this);
}

void Collider::OnLayerChanged() {
  if (!_world) return;
  if (Standalone()) _world->RefilterCollider(*this);
  else if (_body) _world->ReaddBody(*_body);
}

void Collider::ShapeChanged() {
  if (!_world) return;
  // Leaving and coming back: the shape and the body's mass properties are made anew.
  PhysicsScene& world = *_world;
  world.RemoveCollider(*this);
  world.AddCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (_isTrigger == trigger) return;
  _isTrigger = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3& centre) {
  _center = centre;
  ShapeChanged();
}

RigidBody* Collider::AttachedRigidbody() const { return _body; }

Vector3 Collider::WorldCenter() const { return GetTransform().TransformPoint(_center); }

void SphereCollider::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale) const {
  const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  return std::make_unique<btSphereShape>(std::max(_radius * s, 1e-4f));
}

void CapsuleCollider::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  _direction = std::clamp(axis, 0, 2);
  ShapeChanged();
}

Quaternion CapsuleCollider::ShapeRotation() const {
  // Bullet's capsule lies along Y; turn it onto the chosen axis.
  if (_direction == 0) return Math::AngleAxis(-90, Math::Forward);
  if (_direction == 2) return Math::AngleAxis(90, Math::Right);
  return Quaternion(1, 0, 0, 0);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
  const int axis = std::clamp(_direction, 0, 2);
  const float along = std::abs(scale[axis]);
  const float across = axis == 0 ? MaxAbs(scale.y, scale.z) : axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y);
  const float radius = std::max(_radius * across, 1e-4f);
  const float cylinder = std::max(_height * along - 2 * radius, 0.0f);
  return std::make_unique<btCapsuleShape>(radius, cylinder);
}

void BoxCollider::SetSize(const Vector3& size) {
  _size = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const {
  const Vector3 half = glm::max(glm::abs(_size * scale) * 0.5f, Vector3(1e-4f));
  return std::make_unique<btBoxShape>(BulletConvert::ToBt(half));
}
