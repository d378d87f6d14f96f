#pragma once
// Game-wide constants. The layer numbers come from the content's layer table on first use.
#include <string_view>

#include "platform/animation/parameter_hash.h"

class LayerMaskStruct {
 public:
  // The number of the named layer; names the table does not know are cached too (as not found).
  static int GetIndex(std::string_view name);
  static int ShootMask();

  static int Default() { return GetIndex("Default"); }
  static int Camera() { return GetIndex("Camera"); }
  static int Bullet() { return GetIndex("Bullet"); }
  static int Enemy() { return GetIndex("Enemy"); }
  static int Friend() { return GetIndex("Friend"); }
  static int HitEnemy() { return GetIndex("HitEnemy"); }
  static int EnemyKillZone() { return GetIndex("EnemyKillZone"); }

  // Forgets the cache (the content changed; tests).
  static void ResetCache();
};

namespace Constants {
// A layer number looked up by name the first time it is read.
struct NamedLayer {
  std::string_view name;
  operator int() const { return LayerMaskStruct::GetIndex(name); }
};

inline constexpr NamedLayer PHYSICS_LAYER_ENEMY{"Enemy"};
inline constexpr NamedLayer PHYSICS_LAYER_ENEMY_HIT{"HitEnemy"};
inline constexpr NamedLayer PHYSICS_LAYER_FRIEND{"Friend"};
inline constexpr int ANIMATION_MOVING = AnimationParameters::StringToHash("Moving");
inline constexpr float WAVE_END_DELAY = 1.0f;
inline constexpr int DAMAGE_HEAD_SCALE = 5;
inline constexpr const char* CAN_VIBRATE = "CAN_VIBRATE";
inline constexpr const char* SOUNDS_ON = "SOUNDS_ON";
inline constexpr const char* MUSIC_ON = "MUSIC_ON";
inline constexpr float BUTTON_APPEAR_DELAY = 4.0f;
// The privacy-policy address is a build setting (content "BuildSettings"), read on first use.
const std::string& PRIVACY_POLICY();
}  // namespace Constants
