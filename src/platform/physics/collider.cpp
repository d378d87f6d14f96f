/*
 * Turns collider settings into Bullet shapes and keeps the physics scene in step when they change.
 * Enabling hands a collider to its engine's scene, and disabling takes it out of the world it
 * joined. The shape setters store the new value and end in ShapeChanged, which takes the collider
 * out and adds it again, and does nothing while there is no world. Each MakeShape bakes the
 * object's scale into a new shape. A scene validator separately rejects planes placed under a
 * body.
 */
#include "platform/physics/collider.h"

#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>

#include "platform/content/resources.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

namespace {
float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// A plane is always static: content that puts one inside a body is refused with its place named.
void CheckPlanes(Transform& t, std::vector<std::string>& problems) {
  // The walk starts at the plane's own object, so a body beside the plane counts as well as one
  // above it.
  if (t.GetSceneObject().GetComponent<PlaneCollider>())
    for (Transform* up = &t; up; up = up->Parent())
      if (up->GetSceneObject().GetComponent<RigidBody>()) {
        problems.push_back(t.Path() + ": a PlaneCollider cannot be part of the body on " + up->Path() + " (a plane is always static)");
        // The nearest body is enough: each plane reports at most one problem.
        break;
      }
  for (Transform* child : t.Children()) CheckPlanes(*child, problems);
}

// Bullet's plane is endless and meets everything in the world; this one has bounds: a rectangle
// and the slab below it, so that the broadphase pairs it only with what is over it. Contacts are
// Bullet's plane contacts (one support point per shape, no GJK).
class BoundedPlaneShape : public btStaticPlaneShape {
 public:
  BoundedPlaneShape(float halfX, float halfZ, float depth)
      : btStaticPlaneShape(btVector3(0, 1, 0), 0), _min(-halfX, -depth, -halfZ), _max(halfX, 0, halfZ) {}
  void getAabb(const btTransform& t, btVector3& min, btVector3& max) const override {
    // The local box reaches from -depth up to 0, where the plane itself lies; turned into world
    // space, it is what the broadphase sees.
    btTransformAabb(_min, _max, 0, t, min, max);
  }

 private:
  btVector3 _min, _max;
};
}  // namespace

void RegisterColliderCheck(Resources& resources) {
  resources.AddSceneValidator([](const std::vector<SceneObject*>& roots, std::vector<std::string>& problems) {
    for (SceneObject* r : roots) CheckPlanes(r->GetTransform(), problems);
  });
}

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() { PhysicsScene::Of(GetEngine()).AddCollider(*this); }

void Collider::OnDisable() {
  if (_world) _world->RemoveCollider(*this);
}

void Collider::OnLayerChanged() {
  if (!_world) return;
  // A collider with its own collision object is refiltered alone; one merged into a body's shape
  // needs the whole body added again.
  if (Standalone()) _world->RefilterCollider(*this);
  else if (_body) _world->ReaddBody(*_body);
}

void Collider::OnPhysicsListenerAdded() {
  if (_world) _world->ListenerAdded(*this);
}

void Collider::ShapeChanged() {
  if (!_world) return;
  // Leaving and coming back: the shape and the body's mass properties are made anew.
  PhysicsScene& world = *_world;
  // The reference was taken beforehand, so adding does not rely on _world after the removal.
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
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
  // The floor keeps a zero scale from making an empty shape.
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
  // Clamped again because reflection reaches _direction without passing through SetDirection.
  const int axis = std::clamp(_direction, 0, 2);
  const float along = std::abs(scale[axis]);
  const float across = axis == 0 ? MaxAbs(scale.y, scale.z) : axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y);
  const float radius = std::max(_radius * across, 1e-4f);
  // Bullet wants the length between the cap centres, so both caps come off: height 2 and radius
  // 0.5 leave 1. A capsule shorter than its caps becomes a sphere.
  const float cylinder = std::max(_height * along - 2 * radius, 0.0f);
  return std::make_unique<btCapsuleShape>(radius, cylinder);
}

void BoxCollider::SetSize(const Vector3& size) {
  _size = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const {
  // Bullet takes half extents, and abs handles mirrored scales: size 1 at scale -2 gives 1.
  const Vector3 half = glm::max(glm::abs(_size * scale) * 0.5f, Vector3(1e-4f));
  return std::make_unique<btBoxShape>(BulletConvert::ToBt(half));
}

void PlaneCollider::SetSize(const Vector2& size) {
  _size = size;
  ShapeChanged();
}

void PlaneCollider::SetDepth(float depth) {
  _depth = depth;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> PlaneCollider::MakeShape(const Vector3& scale) const {
  const float halfX = std::max(std::abs(_size.x * scale.x) * 0.5f, 1e-4f);
  // The second component of _size runs along local Z.
  const float halfZ = std::max(std::abs(_size.y * scale.z) * 0.5f, 1e-4f);
  return std::make_unique<BoundedPlaneShape>(halfX, halfZ, std::max(std::abs(_depth * scale.y), 1e-4f));
}
