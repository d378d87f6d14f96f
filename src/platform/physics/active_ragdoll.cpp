#include "platform/physics/active_ragdoll.h"

#include "platform/animation/animator.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/pair_filter.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/watch_area.h"

using namespace BulletConvert;

namespace {
// A character alone for this many steps in a row (a fifth of a second) is parked: one that keeps
// brushing past something is left in place, as parking and taking back cost more than a step does.
constexpr int STEPS_ALONE_BEFORE_PARKING = 10;
}  // namespace

ActiveRagdoll::ActiveRagdoll() = default;
ActiveRagdoll::~ActiveRagdoll() = default;

void ActiveRagdoll::OnEnable() {
  PhysicsWorld::Of(GetEngine()).AddStepListener(this);
  AnimationSystem::Of(GetEngine()).Add(this);
}

void ActiveRagdoll::OnDisable() {
  PhysicsWorld::Of(GetEngine()).RemoveStepListener(this);
  AnimationSystem::Of(GetEngine()).Remove(this);
  Release();
}

void ActiveRagdoll::SetMode(RagdollMode mode) {
  if (_mode == mode) return;
  // What the bodies and their watch area meet depends on the mode: both look afresh.
  StopWatching();
  _mode = mode;
  ApplyMotion();
  LookUpBodies();
  // What a following body meets depends on the mode: the pair filter needs a fresh look.
  for (Bone& bone : _bones)
    if (RigidBody* b = bone.body; b && b->_world) b->_world->ReaddBody(*b);
}

void ActiveRagdoll::SetState(RagdollState state) {
  if (state == RagdollState::Dead && _state != state)
    for (Bone& bone : _bones) bone.settling = false;
  _state = state;
  ApplyMotion();
}

void ActiveRagdoll::SetPinWeight(float weight) {
  _pinWeight = Math::Clamp01(weight);
  ApplyMotion();
}

void ActiveRagdoll::SetMappingWeight(float weight) {
  _mappingWeight = Math::Clamp01(weight);
  ApplyMotion();
}

bool ActiveRagdoll::FollowsAnimation() const {
  if (_mode == RagdollMode::Disabled) return true;
  return _state == RagdollState::Alive && _pinWeight >= 1 && _mappingWeight <= 0;
}

void ActiveRagdoll::ApplyMotion() {
  // Switched at once, so that a push given together with a hit finds its body dynamic, where the
  // animation has it.
  const bool kinematic = FollowsAnimation();
  if (!kinematic) StopWatching();
  if (_motionApplied && _appliedKinematic == kinematic) return;
  LookUpBodies();
  bool changed = false, all = true;
  for (Bone& bone : _bones) {
    RigidBody* b = bone.body;
    if (!b) continue;
    if (!b->InWorld()) {
      all = false;  // switched once it is in
      continue;
    }
    if (b->_ragdollKinematic == kinematic) continue;
    b->_ragdollKinematic = kinematic;
    b->ApplyMotionType();
    b->_world->ReaddBody(*b);
    changed = true;
  }
  _motionApplied = all && _bonesReady;
  _appliedKinematic = kinematic;
  if (!changed) return;
  _followingDue = true;
  for (Bone& bone : _bones)
    if (RigidBody* b = bone.body; b && b->_world) b->_world->RefreshJointsOf(*b);
}

std::vector<RigidBody*> ActiveRagdoll::Bodies() const {
  std::vector<RigidBody*> out;
  for (const Handle<RigidBody>& h : _bodyHandles)
    if (RigidBody* body = h.Get()) out.push_back(body);
  return out;
}

void ActiveRagdoll::EnsureBones() {
  if (_bonesReady) return;
  _bonesReady = true;
  _motionApplied = false;
  _animatedPosesDue = false;
  _followingDue = true;
  _bones.clear();
  _bodyHandles.clear();
  _rootParents.clear();
  for (RigidBody* b : GetSceneObject().GetComponentsInChildren<RigidBody>()) {
    if (b->_ragdoll && b->_ragdoll != this) continue;
    // From here on the ragdoll places the body: first where its bone is now.
    if (b->_world) b->_world->SyncBodyToTransform(*b);
    b->_ragdoll = this;
    Transform& t = b->GetTransform();
    Bone bone;
    bone.body = b;
    bone.transform = &t;
    bone.animatedLocalPosition = t.LocalPosition();
    bone.animatedLocalRotation = t.LocalRotation();
    bone.animatedPosition = t.Position();
    bone.animatedRotation = t.Rotation();
    bone.writtenVersion = t.Version();
    for (std::size_t i = 0; i < _bones.size(); ++i)
      if (_bones[i].transform == t.Parent()) bone.parent = static_cast<std::int16_t>(i);
    if (bone.parent < 0) {
      bone.root = static_cast<std::int16_t>(_rootParents.size());
      _rootParents.emplace_back(1);
    }
    _bones.push_back(bone);
    _bodyHandles.emplace_back(b);
    // Bones of one ragdoll do not collide with each other; the pair filter needs a fresh look.
    if (b->_world) b->_world->ReaddBody(*b);
  }
  _bodiesLookedUp = Object::Destructions();
  // However the animation bends the bones, a body stays within its chain of bones from the hips.
  std::vector<float> chain(_bones.size(), 0);
  _reach = 0;
  for (std::size_t i = 0; i < _bones.size(); ++i) {
    const Bone& bone = _bones[i];
    const Vector3 from = bone.parent >= 0 ? _bones[static_cast<std::size_t>(bone.parent)].animatedPosition
                                          : _bones[0].animatedPosition;
    chain[i] = (bone.parent >= 0 ? chain[static_cast<std::size_t>(bone.parent)] : 0) +
               Math::Distance(bone.animatedPosition, from);
    btVector3 centre;
    btScalar radius = 0;
    if (bone.body->_shape) bone.body->_shape->getBoundingSphere(centre, radius);
    _reach = std::max(_reach, chain[i] + glm::length(bone.body->_comOffset) + centre.length() + radius);
  }
}

void ActiveRagdoll::LookUpBodies() {
  if (_bodiesLookedUp == Object::Destructions()) return;
  _bodiesLookedUp = Object::Destructions();
  for (std::size_t i = 0; i < _bones.size(); ++i) _bones[i].body = _bodyHandles[i].Get();
}

void ActiveRagdoll::Release() {
  StopWatching();
  for (const Handle<RigidBody>& h : _bodyHandles) {
    RigidBody* b = h.Get();
    if (!b) continue;
    b->_ragdoll = nullptr;
    b->_ragdollKinematic = false;
    b->_syncedPosition = b->GetTransform().Position();
    b->_syncedRotation = b->GetTransform().Rotation();
    if (!b->_world) continue;
    b->ApplyMotionType();
    b->_world->ReaddBody(*b);
  }
  _bones.clear();
  _bodyHandles.clear();
  _rootParents.clear();
  _bonesReady = false;
  _motionApplied = false;
}

void ActiveRagdoll::BeforePhysicsStep(float dt) {
  if (!IsAlive()) return;
  EnsureBones();
  ApplyMotion();
  LookUpBodies();
  if (FollowsAnimation()) {
    Watch();
    if (!_parked) PlaceFollowingBodies();
  } else if (_state == RagdollState::Alive && _pinWeight > 0) {
    AnimatedPoses();
    for (Bone& bone : _bones)
      if (RigidBody* b = bone.body; b && b->InWorld()) Drive(bone, *b, dt);
  } else if (_state == RagdollState::Dead) {
    const bool fallen = _deadFor > RagdollSettling::FALL_TIME;
    for (Bone& bone : _bones) {
      RigidBody* b = bone.body;
      if (!b || !b->InWorld()) continue;
      // An asleep body is still (the world stops it as it falls asleep) and keeps its thresholds.
      if (bone.settling && !b->_body->isActive()) continue;
      Settle(*b->_body, fallen);
      bone.settling = true;
    }
  }
  _deadFor = _state == RagdollState::Dead ? _deadFor + dt : 0;
}

void ActiveRagdoll::PlaceFollowingBodies() {
  // Once per animated pose: a second step before the next animation would put every body where
  // it already is.
  if (_followingDue) PlaceAtAnimation(false);
}

void ActiveRagdoll::PlaceAtAnimation(bool still) {
  AnimatedPoses();
  bool all = true;
  for (Bone& bone : _bones) {
    RigidBody* b = bone.body;
    if (!b) continue;
    if (!b->InWorld()) {
      all = false;  // placed once it is in
      continue;
    }
    // Bullet takes the kinematic body's velocity from this move, unless it is to be still.
    const btTransform pose = ToBt(bone.animatedPosition + bone.animatedRotation * b->_comOffset,
                                  bone.animatedRotation * b->_comRotation);
    b->_body->setWorldTransform(pose);
    if (still) b->_body->setInterpolationWorldTransform(pose);
  }
  _followingDue = !all;
}

void ActiveRagdoll::Watch() {
  // Watched once every body is in the world and follows the animation.
  if (!_motionApplied || _bones.empty() || !_bones[0].body) return;
  PhysicsScene* scene = _bones[0].body->_world;
  if (!scene) return;
  const bool fresh = !_watch;
  if (fresh) _watch = std::make_unique<WatchArea>(*scene, *this);
  // What the box found in the last step, before it moves on with the character.
  const bool alone = !fresh && _watch->Clear();
  _watch->Place(_bones[0].animatedPosition, _reach);
  _stepsAlone = alone ? _stepsAlone + 1 : 0;
  if (!alone && _parked) Unpark();
  else if (alone && !_parked && _stepsAlone >= STEPS_ALONE_BEFORE_PARKING) Park();
}

void ActiveRagdoll::WatchAfresh() { _watch.reset(); }

void ActiveRagdoll::StopWatching() {
  if (_parked) Unpark();
  _watch.reset();
}

void ActiveRagdoll::Park() {
  _parked = true;
  for (Bone& bone : _bones)
    if (RigidBody* b = bone.body; b && b->_world) {
      b->_world->Park(*b);
      _parkedIn = b->_world;
    }
  if (_parkedIn) _parkedIn->ParkedRagdoll(*this, true);
}

void ActiveRagdoll::Unpark() {
  LookUpBodies();
  _parked = false;
  _stepsAlone = 0;
  PlaceAtAnimation(true);
  for (Bone& bone : _bones)
    if (RigidBody* b = bone.body; b && b->_world) b->_world->Unpark(*b);
  if (_parkedIn) _parkedIn->ParkedRagdoll(*this, false);
  _parkedIn = nullptr;
}

void ActiveRagdoll::BringUpToDate() {
  if (!_parked || !_followingDue || !IsAlive()) return;
  LookUpBodies();
  PlaceAtAnimation(true);
  for (Bone& bone : _bones)
    if (RigidBody* b = bone.body; b && b->_world) b->_world->RefreshBoundsOf(*b);
}

bool ActiveRagdoll::BodiesWouldMeet(const PairFilter& filter, const PhysicsEntry& other) const {
  for (const Handle<RigidBody>& h : _bodyHandles)
    if (const RigidBody* b = h.Get(); b && b->_entry && filter.Accepts(*b->_entry, other)) return true;
  return false;
}

void ActiveRagdoll::Settle(btRigidBody& body, bool fallen) {
  body.setSleepingThresholds(RagdollSettling::STILL_SPEED, RagdollSettling::STILL_SPIN);
  if (!fallen) return;
  const btVector3 v = body.getLinearVelocity(), w = body.getAngularVelocity();
  constexpr float STILL_SPEED = RagdollSettling::STILL_SPEED, STILL_SPIN = RagdollSettling::STILL_SPIN;
  if (v.length2() < STILL_SPEED * STILL_SPEED && w.length2() < STILL_SPIN * STILL_SPIN) {
    body.setLinearVelocity(v * RagdollSettling::KEEP);
    body.setAngularVelocity(w * RagdollSettling::KEEP);
  }
}

void ActiveRagdoll::Drive(Bone& bone, RigidBody& body, float dt) const {
  // The muscle: blend the body's velocities toward those that reach the animated pose in one step,
  // as far as the pin weight says (gravity of the coming step already paid for).
  btRigidBody& rb = *body._body;
  const btTransform& now = rb.getWorldTransform();
  const btVector3 targetPos = ToBt(bone.animatedPosition + bone.animatedRotation * body._comOffset);
  const btQuaternion targetRot = ToBt(bone.animatedRotation * body._comRotation);
  const btVector3 wantV = (targetPos - now.getOrigin()) / dt - rb.getGravity() * dt;
  btQuaternion dq = targetRot * now.getRotation().inverse();
  if (dq.getW() < 0) dq = -dq;
  const btScalar angle = dq.getAngle();
  const btVector3 wantW = angle > 1e-6f ? dq.getAxis() * (angle / dt) : btVector3(0, 0, 0);
  const btScalar p = _pinWeight;
  rb.setLinearVelocity(rb.getLinearVelocity().lerp(wantV, p));
  rb.setAngularVelocity(rb.getAngularVelocity().lerp(wantW, p));
  rb.activate(true);
}

const Animator* ActiveRagdoll::PosedAnimator() const { return GetSceneObject().GetComponent<Animator>(); }

void ActiveRagdoll::BeforeAnimation() {
  if (!IsAlive()) return;
  EnsureBones();
  LookUpBodies();
  for (Bone& bone : _bones) {
    RigidBody* b = bone.body;
    if (!b) continue;
    Transform& t = *bone.transform;
    bone.untouched = t.Version() == bone.writtenVersion;
    if (!bone.untouched && _mode == RagdollMode::Active && b->InWorld() && !_parked) {
      // Someone placed the bone since we showed it: the body goes there.
      const btTransform pose = ToBt(t.Position() + t.Rotation() * b->_comOffset, t.Rotation() * b->_comRotation);
      b->_body->setWorldTransform(pose);
      b->_body->setInterpolationWorldTransform(pose);
      b->_body->activate(true);
    }
    // Back to the animated pose, for the animation to carry on from: a bone that showed no body
    // and that nobody moved still holds it.
    if (bone.shown || !bone.untouched) t.SetLocalPositionAndRotation(bone.animatedLocalPosition, bone.animatedLocalRotation);
  }
}

bool ActiveRagdoll::Rests(const Bone& bone, const RigidBody& body) const {
  if (!bone.shown || !bone.untouched || body._body->isActive()) return false;
  if (bone.parent >= 0) return _bones[static_cast<std::size_t>(bone.parent)].held;
  const Transform* parent = bone.transform->Parent();
  return (parent ? parent->LocalToWorld() : Matrix4(1)) == _rootParents[static_cast<std::size_t>(bone.root)];
}

void ActiveRagdoll::AfterAnimation() {
  if (!IsAlive()) return;
  LookUpBodies();
  _passing.resize(_bones.size());
  for (std::size_t i = 0; i < _bones.size(); ++i) {
    Bone& bone = _bones[i];
    RigidBody* b = bone.body;
    _passing[i].posed = false;
    bone.fromParent = false;
    if (!b) continue;
    const Transform& t = *bone.transform;
    bone.animatedLocalPosition = t.LocalPosition();
    bone.animatedLocalRotation = t.LocalRotation();
    // Below a parent bone of even scale, the world pose follows from the parent's, without the
    // transform's matrices: later, if anything needs it.
    const auto p = static_cast<std::size_t>(bone.parent);
    const Vector3 ps = bone.parent >= 0 ? _bones[p].animatedScale : Vector3(0);
    bone.fromParent = bone.parent >= 0 && _bones[p].body && ps.x == ps.y && ps.y == ps.z;
    if (bone.fromParent) {
      bone.animatedScale = ps * t.LocalScale();
    } else {
      bone.animatedPosition = t.Position();
      bone.animatedRotation = t.Rotation();
      bone.animatedScale = t.LossyScale();
    }
  }
  _animatedPosesDue = _followingDue = true;
  const float mapping = _mode == RagdollMode::Disabled ? 0.0f : _mappingWeight;
  if (mapping > 0 && mapping < 1) AnimatedPoses();
  for (std::size_t i = 0; i < _bones.size(); ++i) {
    Bone& bone = _bones[i];
    RigidBody* b = bone.body;
    bone.held = false;
    if (!b) continue;
    Transform& t = *bone.transform;
    const bool show = mapping > 0 && b->InWorld();
    if (show && mapping >= 1 && Rests(bone, *b)) {
      // An asleep body under a bone that nobody moved since: the same local pose as last frame,
      // without working it out from the body again.
      t.SetLocalPositionAndRotation(bone.shownLocalPosition, bone.shownLocalRotation);
      bone.held = true;
    } else if (show) {
      // The body's pose, read once (the body's frame sits at its centre of mass).
      const btTransform& pose = b->_body->getWorldTransform();
      const Quaternion rotation = FromBt(pose.getRotation()) * glm::inverse(b->_comRotation);
      const Vector3 position = FromBt(pose.getOrigin()) - rotation * b->_comOffset;
      if (mapping >= 1)
        Show(i, position, rotation);
      else
        Show(i, Math::Lerp(bone.animatedPosition, position, mapping), Math::Slerp(bone.animatedRotation, rotation, mapping));
    }
    bone.shown = show;
    if (show) {
      bone.shownLocalPosition = t.LocalPosition();
      bone.shownLocalRotation = t.LocalRotation();
      if (bone.parent < 0 && !bone.held)
        _rootParents[static_cast<std::size_t>(bone.root)] = t.Parent() ? t.Parent()->LocalToWorld() : Matrix4(1);
    }
    bone.writtenVersion = t.Version();
  }
}

void ActiveRagdoll::Show(std::size_t index, const Vector3& position, const Quaternion& rotation) {
  const Bone& bone = _bones[index];
  Transform& t = *bone.transform;
  Passing& now = _passing[index];
  now.posed = true;
  now.position = position;
  now.rotation = rotation;
  const auto p = static_cast<std::size_t>(bone.parent);
  if (bone.fromParent && _passing[p].posed) {
    // The parent bone has just shown a pose of its own: the local pose follows from it, without
    // the parent's matrices.
    const Passing& parent = _passing[p];
    const Quaternion toParent = glm::conjugate(parent.rotation);
    t.SetLocalPositionAndRotation(toParent * (position - parent.position) / _bones[p].animatedScale.x,
                                  toParent * rotation);
  } else {
    t.SetPositionAndRotation(position, rotation);
  }
}

void ActiveRagdoll::AnimatedPoses() {
  if (!_animatedPosesDue) return;
  _animatedPosesDue = false;
  for (Bone& bone : _bones) {
    if (!bone.fromParent) continue;
    const Bone& parent = _bones[static_cast<std::size_t>(bone.parent)];
    bone.animatedPosition = parent.animatedPosition + parent.animatedRotation * (parent.animatedScale * bone.animatedLocalPosition);
    bone.animatedRotation = glm::normalize(parent.animatedRotation * bone.animatedLocalRotation);
  }
}
