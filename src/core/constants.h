#pragma once
// Game-wide constants. The layer numbers come from the content's layer table of the engine, looked
// up once per engine.
#include <string>
#include <string_view>

#include "platform/animation/parameter_hash.h"

class Engine;

class LayerMaskStruct {
 public:
  // The number of the named layer; names the table does not know are cached too (as not found).
  static int GetIndex(Engine& engine, std::string_view name);
  static int ShootMask(Engine& engine);

  static int Default(Engine& engine) { return GetIndex(engine, "Default"); }
  static int Camera(Engine& engine) { return GetIndex(engine, "Camera"); }
  static int Bullet(Engine& engine) { return GetIndex(engine, "Bullet"); }
  static int Enemy(Engine& engine) { return GetIndex(engine, "Enemy"); }
  static int Friend(Engine& engine) { return GetIndex(engine, "Friend"); }
  static int HitEnemy(Engine& engine) { return GetIndex(engine, "HitEnemy"); }
  static int EnemyKillZone(Engine& engine) { return GetIndex(engine, "EnemyKillZone"); }
};

namespace Constants {
// A layer named here, numbered by each engine's layer table.
struct NamedLayer {
  std::string_view name;
  int Of(Engine& engine) const { return LayerMaskStruct::GetIndex(engine, name); }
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
const std::string& PRIVACY_POLICY(Engine& engine);
}  // namespace Constants
