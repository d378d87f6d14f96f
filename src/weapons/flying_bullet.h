#pragma once
// Makes a projectile (or a thrown weapon) fly to the aim point on a ballistic arc, and on its first
// collision reports the hit, pins itself to what it hit and shows its impact effect. A thrown
// weapon stuck in a body part starts a short slow-motion dip of the global time scale.
#include <functional>

#include "platform/audio/audio_source.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/collision.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene_object.h"

class RigidBody;
class SphereCollider;

class FlyingBullet : public Component {
  RS_REFLECT(FlyingBullet, Component)

 public:
  using HitCallback = std::function<void(SceneObject*, Vector3)>;

  static constexpr float LIFE_TIME = 10;
  static constexpr float DELAY_TIME = 0.5f;
  static constexpr float MASS = 0.001f;
  static constexpr float RADIUS = 0.05f;

  // A slow-motion dip is running among the engine's projectiles; only the projectile that started
  // it writes the time scale.
  static bool& delayEffect(Engine& engine);

  Handle<SceneObject> startDirection;
  bool rotate = true;
  float rotSpeed = 2000;
  bool hideChildOnHit = false;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnCollisionEnter(const Collision& collision) override;

  void SetBulletSpeed(float speed, Vector3 target, const RaycastHit& hit, HitCallback onHit);
  // The elevation in radians for a launch at `speed` to a point `distance` away horizontally and
  // `height` below the launch point (negative: above), raising `speed` to the least that reaches it.
  // Without gravity pulling down, or with the target on the launch point, the aim is straight at it.
  static float GetAngle(float& speed, float gravity, float height, float distance);
  void CheckPhysics();
  void BulletHit(const RaycastHit& hit);
  void ApplyOnHitLogic();
  void LockObjectAtCollider(const ContactPoint& contact);
  void KeepBody(Collider& hitCollider, Vector3 normal);
  void RemovePhysics();
  void OnDelayEffect();

  bool Attached() const { return _attached; }
  float Speed() const { return _speed; }
  Transform* Child() const;

  static void Reflect(TypeBuilder<FlyingBullet>& t) {
    t.Field("startDirection", &FlyingBullet::startDirection).Field("rotate", &FlyingBullet::rotate);
    t.Field("rotSpeed", &FlyingBullet::rotSpeed).Field("_hitEffect", &FlyingBullet::_hitEffect);
    t.Field("_mainChild", &FlyingBullet::_mainChild).Field("hideChildOnHit", &FlyingBullet::hideChildOnHit);
    t.Field("_delayEffectSound", &FlyingBullet::_delayEffectSound);
  }

 private:
  Routine DelayRoutine();
  void EndDelay();
  void HideChild();

  float _speed = 0;
  float _time = 0;
  bool _attached = true;
  HitCallback _onHit;
  Handle<SceneObject> _hitEffect;
  Handle<AudioSource> _delayEffectSound;  // authored, optional: heard when the slow-motion dip starts
  Handle<SceneObject> _mainChild;
  Handle<SceneObject> _child;
  Quaternion _originalRotation{1, 0, 0, 0};
  Handle<RigidBody> thisBody;
  Handle<SphereCollider> thisCollider;
  bool _runsDelay = false;
  RoutineHandle _delayRoutine;
};
