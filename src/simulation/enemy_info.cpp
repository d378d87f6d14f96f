/*
 * Keeps a character's hit points and turns blows, freezes and kill events into changes of its
 * body, layers and entity record. DamageEnemy topples the body if allowed, pauses the entity and
 * puts the body parts on the hit layer; for a survivor the ragdoll is given ModelStoodUp to call,
 * which undoes the pause and the layer. FreezeModel comes back through Unfreeze in the same way.
 * Awake fetches the sibling components, while the entity arrives separately through SetEntity and
 * may be absent.
 */
#include "simulation/enemy_info.h"

#include "core/constants.h"
#include "core/events.h"
#include "core/utils.h"
#include "simulation/animation_handler.h"
#include "simulation/entity_manager.h"
#include "simulation/freeze_effect_beh.h"
#include "simulation/human_converter.h"
#include "simulation/rag_doll_controller.h"

namespace {
void SetLayerRecursively(Transform& t, int layer) {
  t.GetSceneObject().SetLayer(layer);
  for (Transform* c : t.Children()) SetLayerRecursively(*c, layer);
}
}  // namespace

::AnimationHandler* EnemyInfo::AnimationHandler() const { return _animationHandler.Get(); }
HumanConverter* EnemyInfo::Entity() const { return _entity.Get(); }
void EnemyInfo::SetEntity(HumanConverter* entity) { _entity = entity; }
RagDollController* EnemyInfo::Controller() const { return _controller.Get(); }

// Without a Config the character starts at 0 hit points, which DamageEnemy treats as already dead.
// The root's own layer is copied to the body parts here, so they start out alike.
void EnemyInfo::Awake() {
  _controller = GetComponent<RagDollController>();
  _animationHandler = GetComponent<::AnimationHandler>();
  _hitPoints = Config ? Config->HitPoints() : 0;
  ApplyLayer(GetSceneObject().Layer());
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnFriendWasSavedEntity.Connect<&EnemyInfo::FriendWasSavedEntity>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnKillEnemy.Connect<&EnemyInfo::OnKillEnemy>(this));
}

void EnemyInfo::ApplyLayer(int layer) {
  SceneObject* killZone = KillZone.Get();
  for (Transform* c : GetTransform().Children())
    if (&c->GetSceneObject() != killZone) SetLayerRecursively(*c, layer);
}

void EnemyInfo::SwitchOffFarDistanceObject() {
  if (SceneObject* o = _farDistanceDamageObject.Get()) o->SetActive(false);
}

// A character at 0 or below ignores further blows, so its kill event goes out once. With 50 hit
// points, a blow of 30 leaves 20 and passes a stand-up callback to the ragdoll; a second 30 leaves
// -10, passes none, and CheckForDeath marks the entity dead.
void EnemyInfo::DamageEnemy(int damage, bool canActivateRagDoll, std::function<void()> callback) {
  if (_hitPoints <= 0) return;
  _hitPoints -= damage;
  if (canActivateRagDoll) {
    SwitchOffFarDistanceObject();
    std::function<void()> standUp;
    if (_hitPoints > 0) {
      // The ragdoll may call back when this character is gone, so the lambda holds a handle and
      // not `this`.
      Handle<EnemyInfo> self(this);
      standUp = [self] {
        if (EnemyInfo* e = self.Get()) e->ModelStoodUp();
      };
    }
    if (RagDollController* c = _controller.Get()) c->ActivateRagDoll(std::move(standUp), std::move(callback));
  }
  if (_hitPoints <= 0) {
    GlobalEvents::Of(GetEngine()).OnEnemyWasKilled.Raise(this);
    if (SceneObject* k = KillZone.Get()) k->SetActive(false);
  }
  if (HumanConverter* e = _entity.Get()) e->IsPaused = true;
  ApplyLayer(LayerMaskStruct::HitEnemy(GetEngine()));
  GlobalEvents::Of(GetEngine()).OnEnemyWasDamaged.Raise(this, damage);
  CheckForDeath();
}

void EnemyInfo::CheckForDeath() {
  if (_hitPoints > 0) return;
  HumanConverter* e = _entity.Get();
  if (!e) return;
  e->IsDead = true;
  EntityManager::MarkKilled(e);
  if (dynamic_cast<FriendConverter*>(e)) GlobalEvents::Of(GetEngine()).OnLevelFailed.Raise();
}

void EnemyInfo::FreezeModel(float duration) {
  auto* freeze = Utils::GetOrAddComponent<FreezeEffectBeh>(*this);
  Handle<EnemyInfo> self(this);
  freeze->Init(duration, [self] {
    if (EnemyInfo* e = self.Get()) e->Unfreeze();
  });
  if (HumanConverter* e = _entity.Get()) e->IsPaused = true;
  if (::AnimationHandler* a = _animationHandler.Get()) a->Freeze();
}

void EnemyInfo::Unfreeze() {
  if (::AnimationHandler* a = _animationHandler.Get()) a->UnFreeze();
  // A blow may have landed during the freeze, so the hit points are read now and not when it
  // began.
  if (_hitPoints > 0) {
    ModelStoodUp();
    return;
  }
  // The dead fall where they stood, and stay among the hit: nothing takes them for a runner again.
  if (RagDollController* c = _controller.Get()) c->ActivateRagDoll(nullptr, nullptr);
}

void EnemyInfo::ModelStoodUp() {
  ApplyLayer(LayerMaskStruct::Enemy(GetEngine()));
  if (HumanConverter* e = _entity.Get()) e->IsPaused = false;
}

void EnemyInfo::StopWalking() {
  if (HumanConverter* e = _entity.Get()) e->IsPaused = true;
}

void EnemyInfo::ContinueWalking() {
  if (HumanConverter* e = _entity.Get()) e->IsPaused = false;
}

void EnemyInfo::StartBattle() {
  SwitchOffFarDistanceObject();
  if (RagDollController* c = _controller.Get()) c->StartBattle();
}

// The event reaches each subscribed character; the comparison picks the one whose own entity is
// named, and the null test keeps characters without an entity from matching.
void EnemyInfo::OnKillEnemy(EnemyConverter* enemy) {
  if (enemy && enemy == _entity.Get()) DamageEnemy(RESURRECT_KILL_DAMAGE, true, nullptr);
}

void EnemyInfo::FriendWasSavedEntity(FriendConverter* friendEntity) {
  if (friendEntity && friendEntity == _entity.Get()) GlobalEvents::Of(GetEngine()).OnFriendWasSaved.Raise(this);
}

void EnemyInfo::Update() {
  HumanConverter* e = _entity.Get();
  if (!e) return;
  const bool moving = !e->IsPaused && !GlobalEvents::Of(GetEngine()).IsPaused() && e->MoveTo.has_value();
  if (::AnimationHandler* a = _animationHandler.Get()) a->SetBool(Constants::ANIMATION_MOVING, moving);
}
