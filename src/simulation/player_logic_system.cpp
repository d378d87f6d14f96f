/*
 * Runs the level as a small state machine over the player's record. Each frame it tries to open a
 * battle at the player's way point, to close one that has no living enemy left, to run down the
 * pause and to send the player on; InBattle, MoveTo, WaitTime and GameStoppedTag decide which of
 * these steps may act. Friends walk their own chains apart from those marks. Events stop the level
 * on defeat and let it go on after a continue.
 */
#include "simulation/player_logic_system.h"

#include "core/constants.h"
#include "core/events.h"
#include "core/timers.h"
#include "platform/log.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/rigid_body.h"
#include "platform/random.h"
#include "platform/time.h"
#include "simulation/enemy_info.h"
#include "simulation/entity_manager.h"
#include "simulation/player_converter.h"

void PlayerLogicSystem::OnCreate() {
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnLevelFailed.Connect<&PlayerLogicSystem::OnDefeat>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnResurrectPlayer.Connect<&PlayerLogicSystem::ResurrectPlayer>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnLevelStarted.Connect<&PlayerLogicSystem::LevelStarted>(this));
}

void PlayerLogicSystem::OnDestroy() { _subscriptions.Clear(); }

void PlayerLogicSystem::OnDefeat() {
  if (PlayerConverter* p = PlayerConverter::Instance(GetEngine())) p->GameStoppedTag = true;
}

void PlayerLogicSystem::ResurrectPlayer() {
  PlayerConverter* p = PlayerConverter::Instance(GetEngine());
  if (!p) return;
  p->GameStoppedTag = false;
  // Kills come first, so that the knock-down skips the enemies that the kill handlers have already
  // marked dead.
  KillAllEnemiesAtMyPoint(p->NextWayPoint.Get());
  KnockDownEnemiesNear(p->GetTransform().Position());
}

void PlayerLogicSystem::KnockDownEnemiesNear(const Vector3& at) {
  const auto enemies = EntityManager::Enemies(GetEngine());
  for (const auto& h : enemies) {
    EnemyConverter* e = h.Get();
    EnemyInfo* info = e ? e->GetEnemyInfo() : nullptr;
    if (!info || e->IsDead || info->HitPoints() <= 0) continue;
    Vector3 away = e->GetTransform().Position() - at;
    // Flattened, so that height counts neither for the distance nor for the direction of the push.
    away.y = 0;
    const float d = glm::length(away);
    if (d > CONTINUE_CLEAR_RADIUS) continue;
    // An enemy almost on the spot gives no usable direction, and dividing by so small a length is
    // unreliable; it is pushed backwards from its own facing instead.
    const Vector3 direction = d > 1e-3f ? away / d : -e->GetTransform().Forward();
    const ActiveRagdoll* ragdoll = info->GetSceneObject().GetComponentInChildren<ActiveRagdoll>();
    Handle<RigidBody> root(ragdoll ? ragdoll->GetSceneObject().GetComponentInChildren<RigidBody>() : nullptr);
    // No damage: it falls, and gets up again after its fall-down and stand-up times.
    info->DamageEnemy(0, true, [root, direction] {
      // For an enemy 3 units away along x, direction is (1, 0, 0) and the impulse (1, 0.5, 0) * 60
      // = (60, 30, 0).
      if (RigidBody* b = root.Get()) b->AddForce((direction + Math::Up * 0.5f) * CONTINUE_PUSH, ForceMode::Impulse);
    });
  }
}

void PlayerLogicSystem::KillAllEnemiesAtMyPoint(WayPointConverter* point) {
  // Copied: a kill may lead to handlers that touch the list.
  const auto enemies = EntityManager::Enemies(GetEngine());
  for (const auto& h : enemies)
    if (EnemyConverter* e = h.Get(); e && e->WayPoint.Get() == point) GlobalEvents::Of(GetEngine()).OnKillEnemy.Raise(e);
}

void PlayerLogicSystem::LevelStarted() {
  Engine& engine = GetEngine();
  // The count is taken a frame after the event, so enemies that join the list in between are in
  // the total.
  Coroutines::WaitOneFrame(engine, [&engine] {
    GlobalEvents::Of(engine).OnTotalEnemiesWereCalculated.Raise(static_cast<int>(EntityManager::Enemies(engine).size()));
  });
}

// The order matters: a battle that starts here sets InBattle before walking is tried, or the
// player would leave living enemies behind. A battle that ends sets WaitTime, which starts to run
// down in the same frame and holds the walk back.
void PlayerLogicSystem::OnUpdate() {
  PlayerConverter* player = PlayerConverter::Instance(GetEngine());
  if (!player) return;
  TryToStartBattle(*player);
  TryToStopBattle(*player);
  UpdateTimer(*player);
  TryToStartWalking(*player);
  FriendsWalkingLogic();
}

void PlayerLogicSystem::TryToStartBattle(PlayerConverter& player) {
  if (player.GameStoppedTag || player.InBattle || player.MoveTo || !player.NextWayPoint) return;
  const Vector3 p = player.GetTransform().Position();
  WayPointConverter* w = player.NextWayPoint.Get();
  bool found = false;
  for (const auto& h : EntityManager::Enemies(GetEngine())) {
    EnemyConverter* e = h.Get();
    if (!e || e->WayPoint.Get() != w || e->IsDead) continue;
    const Vector3 from = e->Component::GetTransform().Position();
    Vector3 look = p - from;
    look.y = 0;
    // Each enemy heads for the player's present position. It needs no refresh, as
    // TryToStartWalking refuses while InBattle is set.
    e->MoveTo = MoveTo{from, p, Math::Normalized(look)};
    e->StartBattle();
    found = true;
  }
  for (const auto& h : EntityManager::Friends(GetEngine()))
    if (FriendConverter* f = h.Get(); f && f->WayPoint.Get() == w && !f->IsDead) f->StartBattle();
  // A point without living enemies leaves InBattle false, so the player walks on from it without
  // the pause that ends a battle.
  if (found) player.InBattle = true;
}

void PlayerLogicSystem::TryToStopBattle(PlayerConverter& player) {
  if (player.GameStoppedTag || !player.InBattle || player.MoveTo || !player.NextWayPoint) return;
  // One living enemy at the point keeps the battle open; an enemy whose handle is empty no longer
  // counts.
  for (const auto& h : EntityManager::Enemies(GetEngine()))
    if (EnemyConverter* e = h.Get(); e && !e->IsDead && e->WayPoint.Get() == player.NextWayPoint.Get()) return;
  player.InBattle = false;
  player.WaitTime = Constants::WAVE_END_DELAY;
}

void PlayerLogicSystem::UpdateTimer(PlayerConverter& player) {
  // With 0.01 left, a frame of 0.016 gives -0.006, which no longer counts as waiting.
  if (player.WaitTime > 0) player.WaitTime -= Time::DeltaTime(GetEngine());
}

bool PlayerLogicSystem::TryToStartWalking(PlayerConverter& player) {
  if (player.GameStoppedTag || player.InBattle || player.MoveTo || !player.NextWayPoint || player.WaitTime > 0) return false;
  WayPointConverter* c = player.NextWayPoint.Get();
  WayPointConverter* next = c->NextWayPoint();
  // The end of the chain. The stop mark makes the guard above return on the next frames, so this
  // branch does not repeat. Friends get their moves before the check, so that those moves already
  // hold the win back.
  if (!next) {
    player.GameStoppedTag = true;
    MoveAllFriendsToSafeZone(player.GetTransform().Position());
    CheckForLevelComplete();
    return false;
  }
  // Called before NextWayPoint changes, with the point being left: its friends are the ones
  // announced as saved.
  CheckForSavedFriends(c);
  player.NextWayPoint = next;
  player.MoveTo = MoveTo{player.GetTransform().Position(), next->GetTransform().Position(), next->GetTransform().Forward()};
  return true;
}

void PlayerLogicSystem::CheckForSavedFriends(WayPointConverter* point) {
  const auto friends = EntityManager::Friends(GetEngine());
  for (const auto& h : friends)
    if (FriendConverter* f = h.Get(); f && f->WayPoint.Get() == point) GlobalEvents::Of(GetEngine()).OnFriendWasSavedEntity.Raise(f);
}

// Spreads the friends in two lines around the direction from the start point to the player, 20
// degrees to either side in turn, then lets them walk in. The first stands as far from the point
// as the player does, each next one 2 to 3 units farther. If the player is 10 units away and each
// random gap is 2.5, the distances are 10, 12.5 and 15, on alternating sides.
void PlayerLogicSystem::MoveAllFriendsToSafeZone(const Vector3& playerPos) {
  WayPointConverter* s = WayPointConverter::WayPointStartFriendTag(GetEngine());
  // A level with friends but no friends' start way point is refused by the content check.
  if (!s) return;
  const Vector3 sPos = s->GetTransform().Position();
  Vector3 d = playerPos - sPos;
  float r = glm::length(d);
  d = Math::Normalized(d);
  int i = 0;
  for (const auto& h : EntityManager::Friends(GetEngine())) {
    FriendConverter* f = h.Get();
    if (!f || f->IsDead) {
      Log::Error("Friend is dead");
      continue;
    }
    // Only placed friends advance i, so a skipped one leaves no gap in the alternation.
    const float sign = i % 2 == 0 ? -1.0f : 1.0f;
    const Vector3 v = Math::AngleAxis(sign * FRIENDS_ANGLE, Math::Up) * d;
    const float extra = Random::Range(GetEngine(), FRIENDS_SPACING_MIN, FRIENDS_SPACING_MAX);
    const Vector3 q = sPos + v * r;
    Transform& root = f->GetTransform();
    root.SetPosition(q);
    // LookRotation needs a direction; a vector of almost no length leaves the friend's rotation as
    // it was.
    if (glm::length(v) > 1e-6f) root.SetRotation(Math::LookRotation(-v, Math::Up));
    f->WayPoint = s;
    // With the start point as NextWayPoint, FriendsWalkingLogic takes the friend on along the
    // chain from there once this first move is over.
    f->NextWayPoint = s;
    f->MoveTo = MoveTo{q, sPos, s->GetTransform().Forward()};
    ++i;
    r += extra;
  }
}

void PlayerLogicSystem::FriendsWalkingLogic() {
  for (const auto& h : EntityManager::Friends(GetEngine())) {
    FriendConverter* f = h.Get();
    if (!f || f->MoveTo || !f->NextWayPoint) continue;
    WayPointConverter* next = f->NextWayPoint->NextWayPoint();
    if (!next) {
      // Resetting the handle makes the loop skip this friend from now on, so its arrival asks for
      // the win check once and not every frame.
      f->NextWayPoint.Reset();
      CheckForLevelComplete();
      continue;
    }
    f->NextWayPoint = next;
    f->MoveTo = MoveTo{f->GetTransform().Position(), next->GetTransform().Position(), next->GetTransform().Forward()};
  }
}

// Asked at the end of the player's chain and again at the end of a friend's. With an empty friends
// list the loop holds nothing back and the level is finished at once.
void PlayerLogicSystem::CheckForLevelComplete() {
  if (!PlayerConverter::Instance(GetEngine())) return;
  // A friend still on its way holds the win back; one killed on its way does so for good, also
  // once its body is removed.
  for (const auto& h : EntityManager::Friends(GetEngine())) {
    const FriendConverter* f = h.Get();
    if (f ? f->MoveTo.has_value() : h.MovingWhenKilled) return;
  }
  GlobalEvents::Of(GetEngine()).OnLevelFinished.Raise();
}
