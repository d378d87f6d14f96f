#pragma once
// The kinds of weapon effects.
#include <string>

#include "platform/render/material.h"
#include "platform/scene_object.h"
#include "scenery/effect_base.h"

// Restarts an effect object on every shot: off at once, on again after the delay.
class EffectActivateObject : public EffectBase {
  RS_REFLECT(EffectActivateObject, EffectBase)

 public:
  void Play() override;

  static void Reflect(TypeBuilder<EffectActivateObject>& t) {
    t.Field("_effectObject", &EffectActivateObject::_effectObject).Field("_delay", &EffectActivateObject::_delay);
  }

 private:
  Handle<SceneObject> _effectObject;
  float _delay = 0;
};

// Plays a hit reaction on the character instead of toppling it.
class EffectAnimateEnemy : public EffectBase {
  RS_REFLECT(EffectAnimateEnemy, EffectBase)

 public:
  void PlayWithEnemy(EnemyInfo* enemy, Vector3 hitPoint) override;
  bool CanActivateRagDollOnHit() override { return false; }

  static void Reflect(TypeBuilder<EffectAnimateEnemy>& t) { t.Field("_triggerName", &EffectAnimateEnemy::_triggerName); }

 private:
  std::string _triggerName;
};

// Recolours the hit character's body.
class EffectChangeMaterial : public EffectBase {
  RS_REFLECT(EffectChangeMaterial, EffectBase)

 public:
  void PlayWithEnemy(EnemyInfo* enemy, Vector3 hitPoint) override;

  static void Reflect(TypeBuilder<EffectChangeMaterial>& t) { t.Field("_newMaterial", &EffectChangeMaterial::_newMaterial); }

 private:
  Material* _newMaterial = nullptr;
};

// Freezes the hit character where it stands.
class EffectFreeze : public EffectBase {
  RS_REFLECT(EffectFreeze, EffectBase)

 public:
  void PlayWithEnemy(EnemyInfo* enemy, Vector3 hitPoint) override;
  bool CanActivateRagDollOnHit() override { return false; }

  static void Reflect(TypeBuilder<EffectFreeze>& t) { t.Field("_duration", &EffectFreeze::_duration); }

 private:
  float _duration = 0;
};

// Authored as a marker; it adds nothing to the defaults.
class EffectInstantiateObject : public EffectBase {
  RS_REFLECT(EffectInstantiateObject, EffectBase)
};
