#pragma once
// Effects of a character that follow the event bus: shown by switching an object on (or off)
// whenever the event is about their own character.
#include "core/event.h"
#include "platform/component.h"
#include "platform/scene_object.h"

class EnemyInfo;

class VisualEffect : public Component {
  RS_REFLECT(VisualEffect, Component)

 public:
  void Awake() override;

  // Registers the handler of the effect's event.
  virtual Subscription Subscribe() = 0;
  // With _turnOn every play restarts the effect object (off, then on).
  void PlayEffect();

  static void Reflect(TypeBuilder<VisualEffect>& t) {
    t.Field("_damageEffect", &VisualEffect::_damageEffect).Field("_turnOn", &VisualEffect::_turnOn);
  }

 protected:
  Handle<SceneObject> _damageEffect;
  bool _turnOn = true;
  Handle<EnemyInfo> _enemyInfo;

 private:
  Subscription _subscription;
};

class DamageEffect : public VisualEffect {
  RS_REFLECT(DamageEffect, VisualEffect)

 public:
  Subscription Subscribe() override;
  void EnemyWasDamaged(EnemyInfo* enemy, int damage);
};

class FriendSaveEffect : public VisualEffect {
  RS_REFLECT(FriendSaveEffect, VisualEffect)

 public:
  Subscription Subscribe() override;
  void FriendWasSaved(EnemyInfo* friendInfo);

  static void Reflect(TypeBuilder<FriendSaveEffect>& t) { t.Field("_delay", &FriendSaveEffect::_delay); }

 private:
  float _delay = 0;
};
