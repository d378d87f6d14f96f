#pragma once
// Base of the effects a weapon lists: shoot effects play on every shot, hit effects on every
// character hit, and a hit effect may forbid the ragdoll fall of the weapon's hits.
#include "platform/component.h"
#include "platform/math.h"

class EnemyInfo;

class EffectBase : public Component {
  RS_REFLECT(EffectBase, Component)

 public:
  virtual void Play() {}
  virtual void PlayWithEnemy(EnemyInfo* /*enemy*/, Vector3 /*hitPoint*/) {}
  virtual bool CanActivateRagDollOnHit() { return true; }
};
