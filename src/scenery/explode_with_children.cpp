/*
 * Replaces a whole object with pieces that already hang below it. Awake collects handles to the
 * bodies and particle systems; a collision with an accepted layer then hides the whole object,
 * wakes the pieces and pushes them away from its position.
 */
#include "scenery/explode_with_children.h"

#include "core/constants.h"
#include "core/vibration.h"
#include "platform/physics/collision.h"
#include "platform/scene_object.h"

void ExplodeWithChildren::Awake() {
  _collider = GetComponent<Collider>();
  _meshRenderer = GetComponent<MeshRenderer>();
  // The true takes in inactive children; the pieces start inactive and would be missed otherwise.
  for (RigidBody* b : GetSceneObject().GetComponentsInChildren<RigidBody>(true)) _rigidbodies.emplace_back(b);
  for (ParticleSystem* p : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true)) _particles.emplace_back(p);
}

void ExplodeWithChildren::OnCollisionEnter(const Collision& collision) {
  const int layer = collision.collider->GetSceneObject().Layer();
  const bool breaks = layer == LayerMaskStruct::Bullet(GetEngine()) || (_destroyFromEnemy && layer == LayerMaskStruct::HitEnemy(GetEngine()));
  if (!breaks) return;
  // The whole collider goes off before the pieces wake, so they do not appear inside a solid
  // shape.
  TurnOffMainObject();
  ActivateChildren();
  Vibration::Vibrate(GetEngine());
}

void ExplodeWithChildren::TurnOffMainObject() {
  if (Collider* c = _collider.Get()) c->SetEnabled(false);
  if (MeshRenderer* r = _meshRenderer.Get()) r->SetEnabled(false);
}

void ExplodeWithChildren::ActivateChildren() {
  const Vector3 centre = GetTransform().Position();
  for (const auto& h : _rigidbodies) {
    RigidBody* body = h.Get();
    if (!body) continue;
    body->GetSceneObject().SetActive(true);
    body->AddExplosionForce(EXPLOSION_FORCE, centre, EXPLOSION_RADIUS, 0, ForceMode::Force);
  }
  // Splinters and dust: switched on, they play their burst.
  for (const auto& h : _particles)
    if (ParticleSystem* p = h.Get()) p->GetSceneObject().SetActive(true);
}
