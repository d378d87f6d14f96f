// The collision and trigger notices of the contact tracker, handed to the components that hear them.
#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

namespace {
// The components that hear about a collider: those on its object, and on its body's object.
template <class F>
void ForEachReceiver(Collider& c, F&& call) {
  const Handle<Collider> self(&c);
  auto run = [&](SceneObject& o) {
    for (std::size_t i = 0; i < o.Components().size(); ++i) {
      Component* comp = o.Components()[i].get();
      if (comp->IsAlive() && comp->IsActiveAndEnabled()) call(*comp);
      if (!self) return;
    }
  };
  SceneObject& own = c.GetSceneObject();
  RigidBody* body = c.AttachedRigidbody();
  SceneObject* bodyObject = body ? &body->GetSceneObject() : nullptr;
  run(own);
  if (bodyObject && bodyObject != &own && self) run(*bodyObject);
}

Collider* Live(ObjectId id) { return static_cast<Collider*>(Object::Find(id)); }
}  // namespace

void ContactTracker::DeliverCollision(Collider& self, Collider& other, const ContactEvent& e, bool sideA) {
  Collision& c = _collision;
  c.collider = &other;
  c.rigidbody = other.AttachedRigidbody();
  c.gameObject = &other.GetSceneObject();
  c.transform = c.rigidbody ? &c.rigidbody->GetTransform() : &other.GetTransform();
  c.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
  c.contacts.clear();
  for (int i = 0; i < e.contactCount; ++i) {
    const ContactData& d = _contactData[static_cast<std::size_t>(e.firstContact + i)];
    // normalOnB points from the second collider toward the first.
    c.contacts.push_back({sideA ? d.pointOnB : d.pointOnA, sideA ? d.normalOnB : -d.normalOnB, d.separation, &self, &other});
  }
  const Handle<Collider> otherHandle(&other);
  ForEachReceiver(self, [&](Component& comp) {
    if (otherHandle) comp.OnCollisionEnter(c);
  });
}

void ContactTracker::DeliverTrigger(Collider& self, Collider& other, bool enter) {
  // A collider on its way out (destroyed) is still named in its own leave notices.
  const Handle<Collider> otherHandle(&other);
  const bool otherLeaving = !other.IsAlive();
  ForEachReceiver(self, [&](Component& comp) {
    if (!otherLeaving && !otherHandle) return;
    if (enter) comp.OnTriggerEnter(other);
    else comp.OnTriggerExit(other);
  });
}

void ContactTracker::Dispatch() {
  // Handlers may create, move or destroy anything; the events hold ids and are checked before use.
  for (std::size_t i = 0; i < _contactEvents.size(); ++i) {
    const ContactEvent e = _contactEvents[i];
    if (Collider* a = Live(e.pair.a); a && Live(e.pair.b)) DeliverCollision(*a, *Live(e.pair.b), e, true);
    if (Collider* b = Live(e.pair.b); b && Live(e.pair.a)) DeliverCollision(*b, *Live(e.pair.a), e, false);
  }
  for (std::size_t i = 0; i < _triggerEvents.size(); ++i) {
    const TriggerEvent e = _triggerEvents[i];
    if (Collider* a = Live(e.pair.a); a && Live(e.pair.b)) DeliverTrigger(*a, *Live(e.pair.b), e.enter);
    if (Collider* b = Live(e.pair.b); b && Live(e.pair.a)) DeliverTrigger(*b, *Live(e.pair.a), e.enter);
  }
}
