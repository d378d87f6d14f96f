#pragma once
// The game's tuning data: forces, timings, the coin reward, the store pages, the special-weapon
// settings, the audio mixers and click sound, and the table of levels that win new weapons. One
// instance for the run, cloned from the template named by the game configuration.
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "core/content_ranges.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/component.h"
#include "platform/scene_object.h"
#include "progression/lent_weapon_config.h"
#include "progression/spetial_weapon.h"
#include "progression/store_page_config.h"

class GameDataManager : public Component {
  RS_REFLECT(GameDataManager, Component)

 public:
  float PushForwardForce = 20;
  float AttackDelay = 0.5f;
  bool PushOnlyAtHead = false;
  float PushUpForce = 10;
  int GoldPerEnemy = 5;
  // The weapon-unlock table, in ascending level order with no level twice.
  std::vector<SpetialWeapon> spetialWeapon;
  float EnemyFallDownTime = 4;
  float EnemyStandUpTime = 4;
  float EnemyDisappearTime = 8;
  std::vector<StorePageConfig*> StorePages;  // in display order; page 0 holds the default weapon
  ::SpecialWeaponConfig* SpecialWeaponConfig = nullptr;
  Handle<AudioSource> ButtonSound;
  AudioMixer* MusicMixer = nullptr;
  AudioMixer* SoundsMixer = nullptr;

  // The engine's instance, cloned from its template the first time (or after it was destroyed).
  static GameDataManager* Instance(Engine& engine);

  void Awake() override;

  // The unlock table by level index (from 0), built on first use.
  const std::map<int, SpetialWeapon>& NewWeaponUnlockLevels() const;
  // The level index of the last unlock row; -1 for an empty table.
  int GetLastUnlockLvl() const;
  // The unlock level the player is heading for after levelIndex: the first one not below it, or the
  // last one past the end. Equals levelIndex exactly on an unlock level.
  int GetLastLvl(int levelIndex) const;
  // Progress (0..1] towards the next weapon after winning levelIndex; 1 on every unlock level.
  float GetLevelNewWeaponProgress(int levelIndex) const;
  // The same over any unlock table (ascending levels; an empty table gives 1).
  static float LevelNewWeaponProgress(const std::vector<SpetialWeapon>& table, int levelIndex);
  // Page 0's first weapon that starts Available, else page 0's first weapon.
  WeaponConfig* GetDefaultWeapon() const;
  // Store pages first (in order), then the special weapons; exact names.
  WeaponConfig* GetWeaponConfigByName(std::string_view name) const;
  // Real seconds between two shots of that weapon: its own fire interval, else AttackDelay.
  float AttackDelayOf(std::string_view weapon) const;
  void PlayButtonClick();

  static void Reflect(TypeBuilder<GameDataManager>& t) {
    t.Field("PushForwardForce", &GameDataManager::PushForwardForce).Field("AttackDelay", &GameDataManager::AttackDelay, ContentRanges::SECONDS);
    t.Field("PushOnlyAtHead", &GameDataManager::PushOnlyAtHead).Field("PushUpForce", &GameDataManager::PushUpForce);
    t.Field("GoldPerEnemy", &GameDataManager::GoldPerEnemy, ContentRanges::COINS).Field("spetialWeapon", &GameDataManager::spetialWeapon);
    t.Field("EnemyFallDownTime", &GameDataManager::EnemyFallDownTime, ContentRanges::SECONDS);
    t.Field("EnemyStandUpTime", &GameDataManager::EnemyStandUpTime, ContentRanges::SECONDS);
    t.Field("EnemyDisappearTime", &GameDataManager::EnemyDisappearTime, ContentRanges::SECONDS);
    t.Field("StorePages", &GameDataManager::StorePages).Field("SpecialWeaponConfig", &GameDataManager::SpecialWeaponConfig);
    t.Field("ButtonSound", &GameDataManager::ButtonSound);
    t.Field("MusicMixer", &GameDataManager::MusicMixer).Field("SoundsMixer", &GameDataManager::SoundsMixer);
  }

 private:
  mutable std::optional<std::map<int, SpetialWeapon>> newWeaponUnlockLevels;
};
