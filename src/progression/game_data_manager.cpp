/*
 * Gives access to the game's tuning data and answers questions about weapon unlocks, weapon lookup
 * and attack delay. The single instance lives in a session slot of the engine: Instance creates it
 * on first use, and Awake writes it into the slot. The unlock queries walk spetialWeapon from
 * front to back and take its last row as the highest, so the rows must be in ascending order of
 * level.
 */
#include "progression/game_data_manager.h"

#include "core/game_settings.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "platform/quoted.h"

GameDataManager* GameDataManager::Instance(Engine& engine) {
  // This must stay a reference to the slot: Awake fills the slot during the creation below, and
  // the later checks read the result through it.
  const Handle<GameDataManager>& instance = engine.Session<Handle<GameDataManager>>();
  if (GameDataManager* data = instance.Get()) return data;
  const GameSettings* settings = GameSettings::Get(engine);
  if (SceneObject* original = settings ? settings->TuningTemplate() : nullptr) Instantiate(*original);
  // The slot is still empty when there were no settings, no template, or a template without this
  // component.
  if (!instance) {
    Log::Error("GameDataManager: the game configuration names no template with a GameDataManager; using the defaults");
    SceneObject::Create(engine, "GameDataManager")->AddComponent<GameDataManager>();
  }
  return instance.Get();
}

void GameDataManager::Awake() {
  GetSceneObject().DontDestroyOnLoad();
  // The newest instance to wake takes the slot.
  GetEngine().Session<Handle<GameDataManager>>() = this;
}

const std::map<int, SpetialWeapon>& GameDataManager::NewWeaponUnlockLevels() const {
  // Built on the first call and then reused, so rows changed afterwards are not picked up here.
  // emplace never overwrites, so the first row of a level wins.
  if (!newWeaponUnlockLevels) {
    newWeaponUnlockLevels.emplace();
    for (const SpetialWeapon& row : spetialWeapon)
      if (!newWeaponUnlockLevels->emplace(row.GetLevel(), row).second)
        Log::Error("GameDataManager: the weapon-unlock table has level " + std::to_string(row.levelIndex) +
                   " twice; the row " + Quoted(row.name) + " is ignored");
  }
  return *newWeaponUnlockLevels;
}

int GameDataManager::GetLastUnlockLvl() const { return spetialWeapon.empty() ? -1 : spetialWeapon.back().GetLevel(); }

// Finds the next unlock at or above a level. With rows at 3, 7 and 12, level 5 gives 7, level 7
// gives 7 and level 20 gives 12; an empty table gives -1.
int GameDataManager::GetLastLvl(int levelIndex) const {
  Log::Info("GetLevelNewWeaponProgress " + std::to_string(levelIndex));
  const int last = GetLastUnlockLvl();
  if (levelIndex > last) return last;
  for (const SpetialWeapon& row : spetialWeapon)
    if (row.GetLevel() >= levelIndex) return row.GetLevel();
  return last;
}

float GameDataManager::GetLevelNewWeaponProgress(int levelIndex) const { return LevelNewWeaponProgress(spetialWeapon, levelIndex); }

// Gives the share of the way from the previous unlock to the next, 1 being reached. With rows at 3
// and 7, level 1 gives 2/4 and level 5 gives 2/4. Before the first unlock both sides add 1, so
// level 0 already counts as a step.
float GameDataManager::LevelNewWeaponProgress(const std::vector<SpetialWeapon>& table, int levelIndex) {
  if (table.empty() || levelIndex > table.back().GetLevel()) return 1;
  const int first = table.front().GetLevel();
  if (levelIndex <= first) return float(levelIndex + 1) / float(first + 1);
  for (std::size_t k = 1; k < table.size(); ++k) {
    const int to = table[k].GetLevel();
    if (to < levelIndex) continue;
    // Here `from` is below levelIndex and `to` is not, so the divisor is at least 1.
    const int from = table[k - 1].GetLevel();
    return float(levelIndex - from) / float(to - from);
  }
  return 1;
}

// Looks only at the first store page. If no weapon there starts as Available, its first entry is
// returned, which may itself be null.
WeaponConfig* GameDataManager::GetDefaultWeapon() const {
  if (StorePages.empty() || !StorePages[0] || StorePages[0]->Weapons().empty()) return nullptr;
  for (WeaponConfig* w : StorePages[0]->Weapons())
    if (w && w->InitialState() == WeaponState::Available) return w;
  return StorePages[0]->Weapons().front();
}

// Store pages are searched before the special weapons, so the first match wins if a name occurs in
// both.
WeaponConfig* GameDataManager::GetWeaponConfigByName(std::string_view name) const {
  for (const StorePageConfig* page : StorePages)
    if (page)
      for (WeaponConfig* w : page->Weapons())
        if (w && w->Name() == name) return w;
  if (SpecialWeaponConfig)
    for (WeaponConfig* w : SpecialWeaponConfig->Weapons())
      if (w && w->Name() == name) return w;
  return nullptr;
}

float GameDataManager::AttackDelayOf(std::string_view weapon) const {
  const WeaponConfig* config = GetWeaponConfigByName(weapon);
  // An unknown weapon, or one without a positive interval of its own, falls back to the shared
  // AttackDelay.
  return config && config->Traits().fireInterval > 0 ? config->Traits().fireInterval : AttackDelay;
}

void GameDataManager::PlayButtonClick() {
  if (AudioSource* sound = ButtonSound.Get()) sound->Play();
}
