// The content check of the weapon catalogue: every weapon of the store pages and of the special
// weapons has its three pictures and a template the hands can hold, and every weapon the unlock
// table gives away is one the player can hold (on a store page or among the special weapons).
#include <algorithm>

#include "flow/config.h"
#include "flow/play_check.h"
#include "platform/content/resources.h"
#include "platform/quoted.h"
#include "platform/render/texture.h"
#include "progression/game_data_manager.h"
#include "simulation/player_converter.h"
#include "weapons/hands_script.h"
#include "weapons/hidden_camera_beh.h"
#include "weapons/weapon_model.h"

namespace {
void CheckPictures(Resources& resources, const WeaponConfig& weapon, std::vector<std::string>& problems) {
  const struct {
    const char* field;
    const std::string& name;
  } pictures[] = {{"_unLockedSprite", weapon.GetSprite(false)},
                  {"_lockedSprite", weapon.GetSprite(true)},
                  {"nextUnlockWeaponSpriteConture", weapon.NextUnlockWeaponSpriteConture()}};
  const std::string where = resources.AssetFile(weapon.Name()) + ": ";
  for (const auto& p : pictures) {
    if (p.name.empty())
      problems.push_back(where + p.field + ": the weapon " + Quoted(weapon.Name()) + " names no picture");
    else if (!resources.Has(p.name, TypeOf<Texture>()))
      problems.push_back(where + p.field + ": the weapon " + Quoted(weapon.Name()) + " has no picture " + Quoted(p.name) +
                         " (looked for " + Shown(p.name) + ".png; ./dev content bakes the weapon pictures)");
  }
}

// Hands instantiate the weapon in hand when they are made; a weapon's template that holds hands (or
// a player, or the preview that shows weapons) would instantiate weapons again without end.
const Component* Holder(SceneObject& model) {
  for (const Component* c : model.GetComponentsInChildren<HandsScript>(true)) return c;
  for (const Component* c : model.GetComponentsInChildren<HiddenCameraBeh>(true)) return c;
  for (const Component* c : model.GetComponentsInChildren<PlayerConverter>(true)) return c;
  return nullptr;
}

void CheckTemplate(Resources& resources, const WeaponConfig& weapon, std::vector<std::string>& problems) {
  const std::string where = resources.AssetFile(weapon.Name()) + ": _template: ";
  SceneObject* model = weapon.Template();
  if (!model) {
    problems.push_back(where + "the weapon " + Quoted(weapon.Name()) + " names no template");
    return;
  }
  if (!model->GetComponent<WeaponModel>())
    problems.push_back(where + "the template " + Quoted(model->Name()) + " has no WeaponModel on its root");
  if (const Component* holder = Holder(*model))
    problems.push_back(where + "the template " + Quoted(model->Name()) + " holds a " + holder->GetTypeInfo()->name + " (on " +
                       Shown(holder->GetSceneObject().GetTransform().Path(), 160) +
                       "), which instantiates the weapon in hand: the weapon would instantiate itself without end");
}

}  // namespace

void PlayCheck::CheckCatalogue(Resources& resources, std::vector<std::string>& problems) {
  if (!resources.Has("GameConfig", TypeOf<GameConfig>())) return;  // reported with the asset itself
  const SceneObject* holder = resources.LoadAsset<GameConfig>("GameConfig")->GameDataManager();
  const GameDataManager* data = holder ? holder->GetComponent<GameDataManager>() : nullptr;
  if (!data) return;
  std::vector<const WeaponConfig*> catalogue;
  auto add = [&](const WeaponConfig* w) {
    if (w && std::find(catalogue.begin(), catalogue.end(), w) == catalogue.end()) catalogue.push_back(w);
  };
  for (const StorePageConfig* page : data->StorePages)
    if (page)
      for (const WeaponConfig* w : page->Weapons()) add(w);
  if (data->SpecialWeaponConfig)
    for (const WeaponConfig* w : data->SpecialWeaponConfig->Weapons()) add(w);
  for (const WeaponConfig* w : catalogue) {
    CheckPictures(resources, *w, problems);
    CheckTemplate(resources, *w, problems);
  }

  const std::string where = resources.TemplateFile(holder->Name()) + ": " + holder->Name() + ": GameDataManager: ";
  for (std::size_t i = 0; i < data->spetialWeapon.size(); ++i) {
    const WeaponConfig* w = data->spetialWeapon[i].weaponConfig;
    const std::string field = "spetialWeapon[" + std::to_string(i) + "].weaponConfig: ";
    if (!w) problems.push_back(where + field + "the unlock row names no weapon");
    else if (std::find(catalogue.begin(), catalogue.end(), w) == catalogue.end())
      problems.push_back(where + field + Quoted(w->Name()) + " is on no store page and is no special weapon");
  }
}
