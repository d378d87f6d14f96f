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

  // Forgets that start-up ran (tests that start the game again in a fresh engine).
  static void ResetForTests();

 private:
  static inline bool _inited = false;
  static inline int _totalEnemies = 0;
  static inline bool _adsAvailable = false;
};
