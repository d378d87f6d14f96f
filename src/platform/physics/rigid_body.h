#pragma once
// A body simulated by the physics world. A dynamic body moves its object's transform; a kinematic
// one follows it; setting the transform of a dynamic body teleports it. The colliders on the body's
// object and on its children (down to the next body) make up its shape.
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

class ActiveRagdoll;
class Collider;
class CharacterJoint;
class PhysicsScene;
class btRigidBody;
class btCollisionShape;
class btCompoundShape;
struct PhysicsEntry;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
RS_ENUM_NAMES(ForceMode, {"Force", ForceMode::Force}, {"Acceleration", ForceMode::Acceleration},
              {"Impulse", ForceMode::Impulse}, {"VelocityChange", ForceMode::VelocityChange})

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
RS_ENUM_NAMES(CollisionDetectionMode, {"Discrete", CollisionDetectionMode::Discrete},
              {"Continuous", CollisionDetectionMode::Continuous},
              {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
              {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative})

class RigidBody : public Component {
  RS_REFLECT(RigidBody, Component)

 public:
  RigidBody();
  ~RigidBody() override;

  float Mass() const { return _mass; }
  void SetMass(float mass);
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool use);
  bool IsKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool kinematic);
  float Drag() const { return _drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  // Radians per second; faster spins are clamped after every step.
  float MaxAngularVelocity() const { return _maxAngularVelocity; }
  void SetMaxAngularVelocity(float radiansPerSecond);
  CollisionDetectionMode GetCollisionDetectionMode() const { return _collisionDetectionMode; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  Vector3 Velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 AngularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vector3& w);
  Vector3 WorldCenterOfMass() const;
  // The pose the simulation has for the body's object (its transform may show a blend of it).
  Vector3 Position() const;
  Quaternion Rotation() const;
  bool IsSleeping() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // Pushes away from `centre`, full strength at the centre falling linearly to none at `radius`
  // (radius 0: full strength everywhere). The push direction is taken from a centre lowered by
  // `upwardsModifier`, which lifts what it throws.
  void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // The ragdoll that drives this body, if any.
  ActiveRagdoll* Ragdoll() const { return _ragdoll; }
  // The collider at a child index of the body's shape (out of range: the first), or nullptr.
  Collider* ColliderAt(int index) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnLayerChanged() override;
  void OnPhysicsListenerAdded() override;

  static void Reflect(TypeBuilder<RigidBody>& t) {
    t.Field("mass", &RigidBody::_mass).Field("useGravity", &RigidBody::_useGravity);
    t.Field("isKinematic", &RigidBody::_isKinematic).Field("drag", &RigidBody::_drag);
    t.Field("angularDrag", &RigidBody::_angularDrag).Field("maxAngularVelocity", &RigidBody::_maxAngularVelocity);
    t.Field("collisionDetectionMode", &RigidBody::_collisionDetectionMode);
  }

 private:
  friend class PhysicsScene;
  friend class PairFilter;  // reads whether the simulation moves it
  friend class ActiveRagdoll;
  bool InWorld() const { return _body != nullptr; }
  void ApplySettings();
  void ApplyMotionType();
  bool Simulated() const;  // dynamic right now (not kinematic, not held by a ragdoll's animation)
  // A parked body is placed where its ragdoll's animation has it before it is read.
  void BringUpToDate() const;

  float _mass = 1;
  bool _useGravity = true;
  bool _isKinematic = false;

  // Owned by the physics world while the body is enabled. What the ragdoll's passes read of every
  // bone's body each frame, the Bullet body and the body frame, sits together: 36 bytes, in one
  // cache line or two as the heap places the component. (Aligned to a line, the component would
  // make it one always, but the heap's aligned blocks cost more to free than that saves.)
  btRigidBody* _body = nullptr;
  Vector3 _comOffset{0};  // body frame relative to the object frame
  Quaternion _comRotation{1, 0, 0, 0};
  ActiveRagdoll* _ragdoll = nullptr;  // the ragdoll that moves this body and its bone, if any
  PhysicsScene* _world = nullptr;
  std::size_t _worldIndex = 0;
  std::unique_ptr<PhysicsEntry> _entry;
  std::unique_ptr<btCompoundShape> _compound;  // once the body needs one
  btCollisionShape* _shape = nullptr;  // the compound, the single collider's own shape, or the world's empty one
  std::vector<Collider*> _colliders;   // in the order of the compound's children
  std::vector<CharacterJoint*> _joints;  // built joints that hold this body
  Vector3 _syncedPosition{0};          // the object's pose when body and transform last agreed
  Quaternion _syncedRotation{1, 0, 0, 0};
  bool _ragdollKinematic = false;      // held on the animation by a disabled ragdoll
  bool _boundsFitted = false;          // asleep, its broadphase bounds fitted to it
  bool _parked = false;                // left unmoved by its ragdoll (see ActiveRagdoll)

  float _drag = 0;
  float _angularDrag = 0.05f;
  float _maxAngularVelocity = 7;
  CollisionDetectionMode _collisionDetectionMode = CollisionDetectionMode::Discrete;
};
