#include "weapons/flying_bullet.h"

#include <cmath>
#include <sstream>

#include "platform/engine.h"
#include "platform/log.h"
#include "weapons/ballistics.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/time.h"
#include "simulation/head_manager.h"
#include "weapons/weapon_model.h"

namespace {
std::string FloatText(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

Transform* FlyingBullet::Child() const {
  SceneObject* c = _child.Get();
  return c ? &c->GetTransform() : nullptr;
}

void FlyingBullet::Awake() {
  // An authored main child wins over the first child. Its rotation is saved here because the
  // launch overwrites it and LockObjectAtCollider puts it back.
  if (SceneObject* main = _mainChild.Get()) _child = main;
  else if (GetTransform().ChildCount() > 0) _child = &GetTransform().GetChild(0)->GetSceneObject();
  if (Transform* c = Child()) _originalRotation = c->LocalRotation();
  if (SceneObject* effect = _hitEffect.Get()) effect->SetActive(false);
  // The launch adds a fresh one.
  if (auto* sphere = GetComponent<SphereCollider>()) {
    sphere->SetEnabled(false);
    Destroy(sphere);
  }
}

void FlyingBullet::Update() {
  if (_attached) return;
  _time += Time::DeltaTime(GetEngine());
  if (_time >= LIFE_TIME) ::Destroy(&GetSceneObject());
}

void FlyingBullet::CheckPhysics() {
  RigidBody* body = GetComponent<RigidBody>();
  if (!body) body = GetSceneObject().AddComponent<RigidBody>();
  body->SetEnabled(true);
  body->SetMass(MASS);
  body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
  body->SetUseGravity(true);
  thisBody = body;
  SphereCollider* sphere = GetComponent<SphereCollider>();
  if (!sphere) sphere = GetSceneObject().AddComponent<SphereCollider>();
  sphere->SetEnabled(true);
  sphere->SetRadius(RADIUS);
  sphere->SetCenter(Vector3(0));
  thisCollider = sphere;
}

float FlyingBullet::GetAngle(float& speed, float gravity, float height, float distance) {
  Log::Info("height " + FloatText(height));
  // Straight aim: with no gravity, height -3 and distance 3 give atan2(3, 3), 45 degrees upwards.
  if (!Ballistics::HasArc(gravity, height, distance)) return std::atan2(-height, distance);
  const Ballistics::Solution s = Ballistics::Solve(speed, gravity, height, distance);
  speed = s.speed;
  // A target level with the launch point takes the upward arc, as one a hair higher does.
  return height <= 0 ? s.angle : -s.angle;
}

void FlyingBullet::SetBulletSpeed(float speed, Vector3 target, const RaycastHit&, HitCallback onHit) {
  _speed = speed;
  _attached = false;
  _onHit = std::move(onHit);
  CheckPhysics();
  RigidBody& body = *thisBody;
  Transform& t = GetTransform();
  Transform* child = Child();
  const Vector3 p = child ? child->Position() : t.Position();
  const CollisionDetectionMode mode = body.GetCollisionDetectionMode();
  body.SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
  body.SetIsKinematic(true);
  t.SetPosition(p);
  if (child) child->SetPosition(p);

  Vector3 flat = target - p;
  flat.y = 0;
  const float g = -Physics::Gravity(GetEngine()).y;
  if (p.y > target.y) {
    // Downhill, 1.1 times as fast, along the arc that comes down on the target: aimed straight at
    // it, the throw would fall short under gravity.
    _speed *= 1.1f;
    t.LookAt(target, Math::Up);
    if (Ballistics::HasArc(g, p.y - target.y, glm::length(flat))) {
      t.LookAt(p + flat, Math::Up);
      t.SetRotation(t.Rotation() * Math::AngleAxis(-Ballistics::Elevation(_speed, g, p.y - target.y, glm::length(flat)) * Math::Rad2Deg,
                                                   Math::Right));
    }
  } else {
    const float angle = GetAngle(_speed, g, p.y - target.y, glm::length(flat));
    t.LookAt(p + flat, Math::Up);
    t.SetRotation(t.Rotation() * Math::AngleAxis(-angle * Math::Rad2Deg, Math::Right));
  }
  if (child) {
    SceneObject* start = startDirection.Get();
    child->SetRotation(start ? start->GetTransform().Rotation() : t.Rotation());
  }
  body.SetIsKinematic(false);
  body.SetCollisionDetectionMode(mode);
  body.SetVelocity(t.Forward() * _speed);
  if (rotate) {
    body.SetMaxAngularVelocity(rotSpeed);
    body.SetAngularVelocity(t.Right() * rotSpeed);
  }
}

void FlyingBullet::OnCollisionEnter(const Collision& collision) {
  if (_attached || collision.contacts.empty()) return;
  // Handled before the callback: it may destroy what was hit, and the flight must end all the same.
  _attached = true;
  // The contact is copied and the collider is held by handle, so both can still be examined after
  // the callback.
  const ContactPoint contact = collision.contacts.front();
  Handle<Collider> other(collision.collider);
  if (_onHit) _onHit(&collision.collider->GetSceneObject(), contact.point);
  if (!IsAlive()) return;
  if (!other) {
    // Nothing left to stick in: it ends where it hit, with only its impact showing.
    GetTransform().SetPosition(contact.point);
    ApplyOnHitLogic();
    HideChild();
    return;
  }
  LockObjectAtCollider(contact);
  ApplyOnHitLogic();
  WeaponModel* weapon = GetComponent<WeaponModel>();
  // Only a thrown weapon whose hit effects all allow the ragdoll stays visible; a plain projectile
  // has no WeaponModel and is hidden.
  if (!weapon || !weapon->CanActivateRagDollOnHit() || hideChildOnHit) {
    HideChild();
    return;
  }
  KeepBody(*other, contact.normal);
}

void FlyingBullet::LockObjectAtCollider(const ContactPoint& contact) {
  if (Transform* c = Child()) c->SetLocalRotation(_originalRotation);
  Transform& t = GetTransform();
  t.SetPosition(contact.point);
  t.SetForward(-contact.normal);
  // Parented with its world pose kept, so it follows whatever it struck.
  t.SetParent(&contact.otherCollider->GetTransform(), true);
}

void FlyingBullet::ApplyOnHitLogic() {
  // A ray hit arrives here with _attached still false; setting it stops the ageing and makes
  // OnCollisionEnter ignore later contacts.
  _attached = true;
  if (hideChildOnHit) HideChild();
  RemovePhysics();
  if (SceneObject* effect = _hitEffect.Get()) effect->SetActive(true);
}

void FlyingBullet::HideChild() {
  if (SceneObject* c = _child.Get()) c->SetActive(false);
}

namespace {
struct SlowMotionDip {
  bool running = false;
};
}  // namespace

bool& FlyingBullet::delayEffect(Engine& engine) { return engine.Session<SlowMotionDip>().running; }

void FlyingBullet::KeepBody(Collider& hitCollider, Vector3 normal) {
  // The body is already out of the world (RemovePhysics), so the object stops where it is.
  Transform& t = GetTransform();
  const Vector3 cameraRight = Camera::Main(GetEngine()) ? Camera::Main(GetEngine())->GetTransform().Right() : Math::Right;
  t.LookAt(t.Position() + glm::cross(normal, cameraRight), -normal);
  if (Transform* c = Child()) {
    c->SetLocalPosition(Vector3(0));
    c->SetLocalRotation(Math::Identity());
  }
  if (auto* part = hitCollider.GetSceneObject().GetComponent<ColliderHitManager>()) {
    t.SetParent(&part->GetTransform(), true);
    if (!delayEffect(GetEngine()) && GetSceneObject().ActiveInHierarchy()) OnDelayEffect();
  }
}

void FlyingBullet::RemovePhysics() {
  // Switched off at once, so that the rest of this physics step no longer sees it, while the other
  // side of this collision still hears about it.
  if (RigidBody* body = thisBody.Get()) {
    body->SetEnabled(false);
    Destroy(body);
  }
  if (SphereCollider* sphere = thisCollider.Get()) {
    sphere->SetEnabled(false);
    Destroy(sphere);
  }
}

// Ends the flight at a ray hit without calling _onHit; the weapon that cast the ray reports the
// hit itself.
void FlyingBullet::BulletHit(const RaycastHit& hit) {
  Transform& t = GetTransform();
  t.SetPosition(hit.point);
  t.SetParent(&hit.collider->GetTransform(), true);
  ApplyOnHitLogic();
}

void FlyingBullet::OnDelayEffect() {
  if (AudioSource* sound = _delayEffectSound.Get()) sound->Play();
  _delayRoutine = StartRoutine(DelayRoutine());
}

Routine FlyingBullet::DelayRoutine() {
  Engine& engine = GetEngine();
  delayEffect(engine) = true;
  _runsDelay = true;
  float t = 0;
  const float end = DELAY_TIME;
  while (t <= end) {
    Time::SetTimeScale(engine, std::abs(std::cos(Math::PI * t / end)) * 0.75f + 0.25f);
    t += Time::DeltaTime(engine);
    co_await EndOfFrame{};
  }
  EndDelay();
}

void FlyingBullet::EndDelay() {
  Time::SetTimeScale(GetEngine(), 1);
  delayEffect(GetEngine()) = false;
  _runsDelay = false;
}

void FlyingBullet::OnDisable() {
  // A switched-off component keeps its routines, so the dip is stopped here; time must not stay slowed.
  if (!_runsDelay) return;
  StopRoutine(_delayRoutine);
  EndDelay();
}
