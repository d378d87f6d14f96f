#include "platform/physics/physics_scene.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_objects.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_scene_bullet.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

using namespace BulletConvert;
using namespace BulletObjects;

namespace {
// A body that stays below its sleeping speeds this long (seconds) goes to sleep.
constexpr float STILL_TIME_TO_SLEEP = 1.0f;
// Passes of the solver in a step: 5, as in Bullet's own ragdoll benchmark, rather than Bullet's
// default of 10. A dead ragdoll falls and settles alike with either (the ragdoll settle test), and
// headless play costs a fifth fewer instructions.
constexpr int SOLVER_ITERATIONS = 5;
// Room for the partners of an object made with it, so that pairs coming and going in a running
// battle allocate nothing.
constexpr std::size_t PARTNERS_RESERVED = 32;

void EmptyCompound(btCompoundShape& compound) {
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
}

// The notices heard by the components of a body's objects (its own and its colliders'), or of a
// standalone collider's (its own and the body it moves with).
std::uint8_t NoticesOf(const RigidBody& b, const std::vector<Collider*>& colliders) {
  std::uint8_t notices = b.GetSceneObject().PhysicsNotices();
  for (const Collider* c : colliders) notices |= c->GetSceneObject().PhysicsNotices();
  return notices;
}
std::uint8_t NoticesOf(const Collider& c, const RigidBody* body) {
  return c.GetSceneObject().PhysicsNotices() | (body ? body->GetSceneObject().PhysicsNotices() : 0);
}
}  // namespace

PhysicsScene::PhysicsScene(Engine& engine)
    : _engine(engine), _bt(std::make_unique<Bullet>(_contacts, engine.GetResources())) {
  _bt->world.setGravity(ToBt(_gravity));
  // Bullet refreshes the bounds of awake objects only; whatever the layer moves itself (bodies,
  // standalone colliders) has its bounds refreshed where it is placed.
  _bt->world.setForceUpdateAllAabbs(false);
  _bt->world.getSolverInfo().m_numIterations = SOLVER_ITERATIONS;
  gDeactivationTime = STILL_TIME_TO_SLEEP;
  _movedStatics.reserve(64);
}

PhysicsScene::~PhysicsScene() {
  // Components outlive the world only when the engine is torn down without a scene unload.
  DetachWatches();
  while (!_joints.empty()) RemoveJoint(*_joints.back());
  while (!_colliders.empty()) RemoveCollider(*_colliders.back());
  while (!_bodies.empty()) RemoveBody(*_bodies.back());
}

void PhysicsScene::SetGravity(const Vector3& g) {
  _gravity = g;
  _bt->world.setGravity(ToBt(g));
  for (RigidBody* b : _bodies) b->ApplySettings();
}

int PhysicsScene::SolverIterations() const { return _bt->world.getSolverInfo().m_numIterations; }

const btDiscreteDynamicsWorld& PhysicsScene::BulletDynamics() const { return _bt->world; }

void PhysicsScene::SetSolverIterations(int iterations) {
  RS_ASSERT(iterations > 0, "the solver needs at least one pass");
  _bt->world.getSolverInfo().m_numIterations = iterations;
}

void PhysicsScene::AddStepListener(PhysicsStepListener* listener) { _listeners.push_back(listener); }

void PhysicsScene::RemoveStepListener(PhysicsStepListener* listener) {
  // Each listens once; a crowd leaving in the order it came finds each one near the front.
  if (auto it = std::find(_listeners.begin(), _listeners.end(), listener); it != _listeners.end()) _listeners.erase(it);
}

// ---- structure ---------------------------------------------------------------------------------

void PhysicsScene::MakeRoom() { _contacts.MakeRoom(_bodies.size()); }

RigidBody* PhysicsScene::BodyOn(const SceneObject& o) const {
  for (const auto& c : o.Components())
    if (auto* b = dynamic_cast<RigidBody*>(c.get()); b && b->_world == this) return b;
  return nullptr;
}

void PhysicsScene::CollidersBelow(const Transform& t, const RigidBody& body, std::vector<Collider*>& out) const {
  const SceneObject& o = t.GetSceneObject();
  if (&o != &body.GetSceneObject() && BodyOn(o)) return;
  for (const auto& c : o.Components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->_world == this) out.push_back(collider);
  for (const Transform* child : t.Children()) CollidersBelow(*child, body, out);
}

RigidBody* PhysicsScene::FindBody(Collider& collider) const {
  for (Transform* t = &collider.GetTransform(); t; t = t->Parent())
    if (RigidBody* b = BodyOn(t->GetSceneObject())) return b;
  return nullptr;
}

void PhysicsScene::AddBody(RigidBody& body) {
  RS_ASSERT(!_stepping, "bodies cannot be added during a physics step");
  body._world = this;
  body._entry = std::make_unique<PhysicsEntry>(PhysicsEntry{&body, nullptr, {}});
  body._entry->partners.reserve(PARTNERS_RESERVED);
  btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, &_bt->shapeless);
  body._body = new btRigidBody(info);
  body._body->setUserPointer(body._entry.get());
  PushIn(_bodies, body);
  MakeRoom();
  _bodiesToEnter.emplace_back(&body);
  // Colliders below that belonged to a body further up (or to none) move to this one.
  _below.clear();
  CollidersBelow(body.GetTransform(), body, _below);
  for (Collider* c : _below) {
    if (c->_body == &body || !c->CanMove()) continue;
    Detach(*c);
    c->_body = &body;
    Attach(*c);
  }
  RebuildBody(body);
}

void PhysicsScene::RemoveBody(RigidBody& body, bool collidersGone) {
  RS_ASSERT(!_stepping, "bodies cannot be removed during a physics step");
  DropJointsOf(body);
  if (body._body->isInWorld()) _bt->world.removeRigidBody(body._body);
  SwapOut(_bodies, body);
  // Its colliders fall to the next body up, or become static.
  _below.clear();
  if (!collidersGone) CollidersBelow(body.GetTransform(), body, _below);
  body._world = nullptr;
  for (Collider* c : _below) {
    if (c->_body != &body) continue;
    if (c->Standalone()) RemoveStandalone(*c);
    c->_body = nullptr;
    if (!c->IsAlive()) continue;  // destroyed with it, on its way out too: it moves to no other body
    c->_body = FindBody(*c);
    Attach(*c);
  }
  body._colliders.clear();
  body._compound.reset();
  delete body._body;
  body._body = nullptr;
  body._shape = nullptr;
  body._entry.reset();
}

void PhysicsScene::Attach(Collider& c) {
  if (c._isTrigger || !c._body) {
    AddStandalone(c);
    return;
  }
  c._body->_colliders.push_back(&c);
  RebuildBody(*c._body);
}

void PhysicsScene::Detach(Collider& c) {
  if (c.Standalone()) {
    RemoveStandalone(c);
  } else if (c._body) {
    auto& list = c._body->_colliders;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    if (c._body->IsAlive()) RebuildBody(*c._body);
    else Strip(*c._body);
  }
}

bool PhysicsScene::TakeApart(RigidBody& b) {
  DropJointsOf(b);  // their frames depend on where the body's centre sits
  const bool inWorld = b._body->isInWorld();
  if (inWorld) {
    WakeBodiesBeside(*b._entry);  // what lay on a part it loses
    _bt->world.removeRigidBody(b._body);
  }
  if (b._compound) EmptyCompound(*b._compound);
  return inWorld;
}

void PhysicsScene::Strip(RigidBody& b) {
  // A body destroyed with its colliders is not made again around what is left of them, nor put back
  // into Bullet's world just before it goes: it leaves now, shapeless, and RemoveBody ends the rest.
  if (!b._body) return;
  TakeApart(b);
  b._shape = &_bt->shapeless;
  b._body->setCollisionShape(b._shape);
}

void PhysicsScene::AddCollider(Collider& c) {
  RS_ASSERT(!_stepping, "colliders cannot be added during a physics step");
  c._world = this;
  c._shape = c.MakeShape(c.GetTransform().LossyScale());
  c._body = FindBody(c);
  if (c._body && !c.CanMove()) {
    Log::Error("a " + std::string(c.GetTypeInfo()->name) + " on \"" + c.GetSceneObject().Name() +
               "\" cannot be part of the body on \"" + c._body->GetSceneObject().Name() + "\"; it stays static");
    c._body = nullptr;
  }
  PushIn(_colliders, c);
  Attach(c);
}

void PhysicsScene::RemoveCollider(Collider& c) {
  RS_ASSERT(!_stepping, "colliders cannot be removed during a physics step");
  SwapOut(_colliders, c);
  Detach(c);
  c._body = nullptr;
  c._world = nullptr;
  _contacts.EndPairsOf(c, true);
  c._shape.reset();
}

void PhysicsScene::RefilterCollider(Collider& c) {
  if (c.Standalone() && c._object->getBroadphaseHandle()) {
    _bt->world.removeCollisionObject(c._object.get());
    AddStandaloneObject(c);
  }
}

void PhysicsScene::ListenerAdded(RigidBody& b) {
  // The pairs that nobody heard were refused: entering again, the body meets them.
  if (!b._entry || !b._body->isInWorld()) return;  // it hears what it hears when it enters
  if (PairFilter::WouldMeetMore(*b._entry, NoticesOf(b, b._colliders) & ~b._entry->hears)) ReaddBody(b);
}

void PhysicsScene::ListenerAdded(Collider& c) {
  if (!c.Standalone()) {
    if (c._body) ListenerAdded(*c._body);
  } else if (PairFilter::WouldMeetMore(*c._entry, NoticesOf(c, c._body) & ~c._entry->hears)) {
    RefilterCollider(c);
  }
}

void PhysicsScene::AddStandalone(Collider& c) {
  c._entry = std::make_unique<PhysicsEntry>(PhysicsEntry{c._body, &c, {}});
  c._entry->partners.reserve(PARTNERS_RESERVED);
  c._object = std::make_unique<btCollisionObject>();
  c._object->setCollisionShape(c._shape.get());
  c._object->setUserPointer(c._entry.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  // Like Bullet's own static bodies, a static collider rests: a body asleep on it is not tested
  // against it every step. One that is moved wakes for the step it moves in.
  c._object->setActivationState(ISLAND_SLEEPING);
  if (c._isTrigger) {
    // Triggers are looked at every step, also beside resting bodies.
    flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c._object->setActivationState(DISABLE_DEACTIVATION);
  }
  c._object->setCollisionFlags(flags);
  Describe(*c._object, c._isTrigger, &c);
  _collidersToEnter.emplace_back(&c);
  _walksStale = true;
}

void PhysicsScene::AddStandaloneObject(Collider& c) {
  c._entry->hears = NoticesOf(c, c._body);
  _bt->world.addCollisionObject(c._object.get(), PairFilter::StandaloneGroup(), PairFilter::StandaloneMask());
}

void PhysicsScene::WakeBodiesBeside(const PhysicsEntry& entry) {
  // Bullet leaves a body asleep when what it lies on goes: it would hang in the air.
  for (const PhysicsEntry::Partner& p : entry.partners) {
    const PhysicsEntry& other = *EntryOf(p.proxy);
    if (other.body && !other.collider && other.body->Simulated()) other.body->_body->activate(true);
  }
}

void PhysicsScene::RemoveStandalone(Collider& c) {
  if (c._object->getBroadphaseHandle()) {
    if (!c._isTrigger) WakeBodiesBeside(*c._entry);
    _bt->world.removeCollisionObject(c._object.get());
  }
  c._object.reset();
  c._entry.reset();
  _walksStale = true;
}

void PhysicsScene::PlaceStandalone(Collider& c) {
  const Transform& t = c.GetTransform();
  c._syncedPosition = t.Position();
  c._syncedRotation = t.Rotation();
  const Vector3 centre = c._syncedPosition + c._syncedRotation * (t.LossyScale() * c._center);
  c._object->setWorldTransform(ToBt(centre, c._syncedRotation * c.ShapeRotation()));
}

void PhysicsScene::PlaceBody(RigidBody& b) {
  const Transform& t = b.GetTransform();
  const Vector3 pos = t.Position();
  const Quaternion rot = t.Rotation();
  b._body->setWorldTransform(ToBt(pos + rot * b._comOffset, rot * b._comRotation));
  b._body->setInterpolationWorldTransform(b._body->getWorldTransform());
  b._syncedPosition = pos;
  b._syncedRotation = rot;
}

void PhysicsScene::RebuildBody(RigidBody& b) {
  if (!b._body) return;
  const bool inWorld = TakeApart(b);

  const Transform& t = b.GetTransform();
  const bool single = b._colliders.size() == 1 && &b._colliders[0]->GetSceneObject() == &b.GetSceneObject();
  if (single) {
    // One collider on the body's own object: the body sits at the collider's centre.
    Collider& c = *b._colliders[0];
    b._shape = c._shape.get();
    b._comOffset = t.LossyScale() * c._center;
    b._comRotation = c.ShapeRotation();
  } else {
    b._shape = &_bt->shapeless;
    if (!b._colliders.empty()) {
      // Colliders on objects below the body, or more than one: a compound of them, made the first
      // time the body needs one.
      if (!b._compound) b._compound = std::make_unique<btCompoundShape>();
      const Vector3 pos = t.Position();
      const Quaternion invRot = glm::inverse(t.Rotation());
      for (Collider* c : b._colliders) {
        const Transform& ct = c->GetTransform();
        const Vector3 centre = ct.Position() + ct.Rotation() * (ct.LossyScale() * c->_center);
        b._compound->addChildShape(ToBt(invRot * (centre - pos), invRot * ct.Rotation() * c->ShapeRotation()),
                                   c->_shape.get());
      }
      b._shape = b._compound.get();
    }
    b._comOffset = Vector3(0);
    b._comRotation = Quaternion(1, 0, 0, 0);
  }
  b._body->setCollisionShape(b._shape);
  Describe(*b._body, false, single ? b._colliders[0] : nullptr);
  PlaceBody(b);
  b.ApplyMotionType();
  b.ApplySettings();
  if (inWorld) Enter(b);
}

void PhysicsScene::ReaddBody(RigidBody& b) {
  if (!b._body) return;
  _walksStale = true;  // called after a change of ragdoll or motion
  if (!b._body->isInWorld()) return;  // not in yet: it enters with the filter of its time
  _bt->world.removeRigidBody(b._body);
  Enter(b);
  RefreshJointsOf(b);  // a body that starts or stops moving takes its joints into the solver or out
}

void PhysicsScene::Enter(RigidBody& b) {
  const bool dynamic = !b._body->isStaticOrKinematicObject();
  const std::uint8_t hears = NoticesOf(b, b._colliders);
  const int layer = b.GetSceneObject().Layer();
  // What a ragdoll's watch area lets through follows what its bodies would meet.
  if (b._ragdoll && (hears != b._entry->hears || layer != b._entry->layer)) b._ragdoll->WatchAfresh();
  b._entry->hears = hears;
  b._entry->layer = layer;
  _bt->world.addRigidBody(b._body, PairFilter::BodyGroup(b, dynamic), PairFilter::BodyMask(dynamic, b._parked));
  if (b._parked) b._body->forceActivationState(ISLAND_SLEEPING);
  b.ApplySettings();  // adding resets the gravity to the world's
  _jointsPending = true;  // joints waiting for this body can be made now
}

void PhysicsScene::EnterPending() {
  // In the order they came, each where its transform has it now.
  for (const Handle<RigidBody>& h : _bodiesToEnter) {
    RigidBody* b = h.Get();
    if (!b || b->_world != this || b->_body->isInWorld()) continue;
    PlaceBody(*b);
    Enter(*b);
  }
  _bodiesToEnter.clear();
  for (const Handle<Collider>& h : _collidersToEnter) {
    Collider* c = h.Get();
    if (!c || c->_world != this || !c->Standalone() || c->_object->getBroadphaseHandle()) continue;
    PlaceStandalone(*c);
    AddStandaloneObject(*c);
  }
  _collidersToEnter.clear();
}

