#pragma once
// The one-time start-up of an engine's long-lived managers and the game-wide handlers of level events.
class Engine;
class EnemyInfo;

class GameLogicHelper {
 public:
  static void Init(Engine& engine);
  static int TotalEnemiesOnLevel(Engine& engine);
  static void LoadSoundsSettings(Engine& engine);
  // The availability poll: raises the bus event when rewarded-advert availability changed.
  static void CheckAds(Engine& engine);

  static void OnTotalEnemiesWereCalculated(Engine& engine, int count);
  // A killed character vibrates the device and its body is removed a few seconds later.
  static void EnemyWasKilled(Engine& engine, EnemyInfo* obj);
  // Pays the level's coins and offers what the win earned, one frame after the win.
  static void OnLevelFinished(Engine& engine);
  static bool CheckForSpecialWeapon(Engine& engine);
  static void CheckForWeaponUnlock(Engine& engine);

  // Start-up creates the window manager through this hook; the user interface, which lives above,
  // sets it when its layer is registered with the engine.
  using WindowManagerFactory = void (*)(Engine& engine);
  static void SetWindowManagerFactory(Engine& engine, WindowManagerFactory factory);
};
