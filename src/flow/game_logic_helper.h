#pragma once
// The one-time start-up of the long-lived managers and the game-wide handlers of level events.

class EnemyInfo;

class GameLogicHelper {
 public:
  static void Init();
  static int TotalEnemiesOnLevel() { return _totalEnemies; }
  static void LoadSoundsSettings();
  // The availability poll: raises the bus event when rewarded-advert availability changed.
  static void CheckAds();

  static void OnTotalEnemiesWereCalculated(int count);
  // A killed character vibrates the device and its body is removed a few seconds later.
  static void EnemyWasKilled(EnemyInfo* obj);
  // Pays the level's coins and offers what the win earned, one frame after the win.
  static void OnLevelFinished();
  static bool CheckForSpecialWeapon();
  static void CheckForWeaponUnlock();

  // Start-up creates the window manager through this; the user interface sets it (it lives above).
  static void SetWindowManagerFactory(void (*factory)()) { _windowManagerFactory = factory; }

  // Forgets that start-up ran (tests that start the game again in a fresh engine).
  static void ResetForTests();

 private:
  static void SubscribeHandlers();
  static inline bool _inited = false;
  static inline void (*_windowManagerFactory)() = nullptr;
  static inline int _totalEnemies = 0;
  static inline bool _adsAvailable = false;
};
