#pragma once
// Scenery that bursts into prepared pieces (inactive children with their own bodies) when a
// projectile hits it, or, when allowed, when a knocked-down character falls against it.
#include <vector>

#include "platform/component.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

class ExplodeWithChildren : public Component {
  RS_REFLECT(ExplodeWithChildren, Component)

 public:
  static constexpr float EXPLOSION_FORCE = 300;
  static constexpr float EXPLOSION_RADIUS = 2;

  void Awake() override;
  void OnCollisionEnter(const Collision& collision) override;

  void TurnOffMainObject();
  void ActivateChildren();

  static void Reflect(TypeBuilder<ExplodeWithChildren>& t) {
    t.Field("_destroyFromEnemy", &ExplodeWithChildren::_destroyFromEnemy);
  }

 private:
  Handle<Collider> _collider;
  Handle<MeshRenderer> _meshRenderer;
  std::vector<Handle<RigidBody>> _rigidbodies;
  std::vector<Handle<ParticleSystem>> _particles;
  bool _destroyFromEnemy = false;
};
