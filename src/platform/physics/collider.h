#pragma once
// Collision volumes. A collider belongs to the nearest body on its object or above it; without one it
// is static and follows its transform (a moving parent carries it along). A trigger reports what
// enters and leaves it and takes part in no collision response.
#include <cstdint>
#include <memory>

#include "platform/component.h"
#include "platform/math.h"

class PhysicsScene;
class Resources;
class RigidBody;
class btCollisionObject;
class btCollisionShape;
struct PhysicsEntry;

class Collider : public Component {
  RS_REFLECT(Collider, Component)

 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);
  Vector3 Center() const { return _center; }
  void SetCenter(const Vector3& centre);
  // The body this collider is part of (or, for a trigger, moves with), or nullptr when static.
  RigidBody* AttachedRigidbody() const;
  // The collider's centre in world space.
  Vector3 WorldCenter() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnLayerChanged() override;
  void OnPhysicsListenerAdded() override;

  static void Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::_isTrigger).Field("center", &Collider::_center);
  }

 protected:
  // The shape for the given world scale of the object, around the collider's centre, and the rotation
  // of its frame relative to the object (capsules lie along an axis).
  virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const = 0;
  virtual Quaternion ShapeRotation() const { return Quaternion(1, 0, 0, 0); }
  // Whether the collider can be part of a body's shape; one that cannot stays static.
  virtual bool CanMove() const { return true; }
  void ShapeChanged();

 private:
  friend class PhysicsScene;
  friend class ContactTracker;  // keeps when its pairs last ended
  friend class RigidBody;
  bool Standalone() const { return _object != nullptr; }

  bool _isTrigger = false;
  Vector3 _center{0};

  // Owned by the physics world while the collider is enabled.
  PhysicsScene* _world = nullptr;
  std::size_t _worldIndex = 0;
  std::uint32_t _endedAfter = ~0u;  // the contact collection after which its pairs last ended
  std::unique_ptr<PhysicsEntry> _entry;
  std::unique_ptr<btCollisionShape> _shape;
  std::unique_ptr<btCollisionObject> _object;  // static colliders and triggers have their own
  RigidBody* _body = nullptr;                  // attached body
  Vector3 _syncedPosition{0};
  Quaternion _syncedRotation{1, 0, 0, 0};
};

class SphereCollider : public Collider {
  RS_REFLECT(SphereCollider, Collider)

 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  static void Reflect(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::_radius); }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;

 private:
  float _radius = 0.5f;
};

// Axis of a capsule: 0 = X, 1 = Y, 2 = Z.
class CapsuleCollider : public Collider {
  RS_REFLECT(CapsuleCollider, Collider)

 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }  // end to end, caps included
  void SetHeight(float height);
  int Direction() const { return _direction; }
  void SetDirection(int axis);
  static void Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Field("radius", &CapsuleCollider::_radius).Field("height", &CapsuleCollider::_height);
    t.Field("direction", &CapsuleCollider::_direction);
  }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
  Quaternion ShapeRotation() const override;

 private:
  float _radius = 0.5f;
  float _height = 2;
  int _direction = 1;
};

class BoxCollider : public Collider {
  RS_REFLECT(BoxCollider, Collider)

 public:
  Vector3 Size() const { return _size; }
  void SetSize(const Vector3& size);
  static void Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::_size); }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;

 private:
  Vector3 _size{1};
};

// A flat floor: the plane of the object's local X and Z axes through the centre, facing up its Y
// axis, `size` across (before the object's scale; the default matches the 10 by 10 plane mesh).
// Whatever comes down onto it, or is pushed up to `depth` below it, is pushed back up; beyond its
// edges nothing meets it. It is always static: a body above it leaves it out of its shape.
class PlaneCollider : public Collider {
  RS_REFLECT(PlaneCollider, Collider)

 public:
  Vector2 Size() const { return _size; }
  void SetSize(const Vector2& size);
  float Depth() const { return _depth; }
  void SetDepth(float depth);
  static void Reflect(TypeBuilder<PlaneCollider>& t) {
    t.Field("size", &PlaneCollider::_size).Field("depth", &PlaneCollider::_depth);
  }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
  bool CanMove() const override { return false; }

 private:
  Vector2 _size{10};
  float _depth = 1;
};

// Refuses scenes that put a plane inside a body.
void RegisterColliderCheck(Resources& resources);
