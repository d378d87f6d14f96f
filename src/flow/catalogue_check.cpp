// The content check of the weapon catalogue: every weapon of the store pages and of the special
// weapons has its three pictures, a template the hands can hold and a projectile that can fly, and
// every weapon the unlock table gives away is one the player can hold (on a store page or among the
// special weapons). The templates the game makes on its own (weapons, projectiles, the game data,
// the weapon preview) are each of their kind and never make themselves again.
#include <algorithm>
#include <type_traits>

#include "flow/config.h"
#include "flow/play_check.h"
#include "platform/content/resources.h"
#include "platform/quoted.h"
#include "platform/render/texture.h"
#include "progression/game_data_manager.h"
#include "simulation/player_converter.h"
#include "weapons/flying_bullet.h"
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

// The parts of the player's set-up: hands and the preview instantiate the weapon they hold (asking
// for the game data first) when they are made, and a player is made once per level. A template the
// game makes for anything else (a weapon, a projectile, the game data) that holds one would make
// itself again without end, or a second player.
struct PlayersPart {
  const Component* component;
  const char* does;
  bool makesWeapon;
};

PlayersPart FindPlayersPart(SceneObject& model, bool previewAllowed) {
  for (const Component* c : model.GetComponentsInChildren<HandsScript>(true)) return {c, "instantiates the weapon in hand", true};
  if (!previewAllowed)
    for (const Component* c : model.GetComponentsInChildren<HiddenCameraBeh>(true)) return {c, "instantiates the weapon it shows", true};
  for (const Component* c : model.GetComponentsInChildren<PlayerConverter>(true)) return {c, "makes it a player", false};
  return {nullptr, nullptr, false};
}

// The template made in a role must carry that role's component on its root and none of the
// player's parts; `withWeapon` says what one that makes a weapon would do.
template <typename Root>
void CheckMadeTemplate(SceneObject& model, const std::string& where, const char* kind, const char* withWeapon,
                       std::vector<std::string>& problems) {
  if (!model.GetComponent<Root>())
    problems.push_back(where + "the " + kind + " " + Quoted(model.Name()) + " has no " + TypeOf<Root>().name + " on its root");
  const bool preview = std::is_same_v<Root, HiddenCameraBeh>;
  if (const PlayersPart part = FindPlayersPart(model, preview); part.component)
    problems.push_back(where + "the " + kind + " " + Quoted(model.Name()) + " holds a " + part.component->GetTypeInfo()->name + " (on " +
                       Shown(part.component->GetSceneObject().GetTransform().Path(), 160) + "), which " + part.does + ": " +
                       (part.makesWeapon ? withWeapon : "the game would have a second player"));
}

void CheckTemplate(Resources& resources, const WeaponConfig& weapon, std::vector<std::string>& problems) {
  const std::string where = resources.AssetFile(weapon.Name()) + ": _template: ";
  SceneObject* model = weapon.Template();
  if (!model) {
    problems.push_back(where + "the weapon " + Quoted(weapon.Name()) + " names no template");
    return;
  }
  CheckMadeTemplate<WeaponModel>(*model, where, "template", "the weapon would instantiate itself without end", problems);
  const WeaponModel* shooter = model->GetComponent<WeaponModel>();
  if (SceneObject* bullet = shooter ? shooter->Bullet() : nullptr)
    CheckMadeTemplate<FlyingBullet>(*bullet, resources.TemplateFile(model->Name()) + ": " + Shown(model->Name()) + ": WeaponModel._bullet: ",
                                    "projectile", "every shot would make another weapon in hand", problems);
}

// The game data and the weapon preview are made by the game when first asked for, once each.
void CheckGameData(Resources& resources, SceneObject* holder, std::vector<std::string>& problems) {
  const std::string where = "assets/GameConfig.json: _gameDataManager: ";
  if (!holder) problems.push_back(where + "no template is named: the game would have no weapons to hold");
  else
    CheckMadeTemplate<GameDataManager>(*holder, where, "template", "the game data would be made again while it is made, without end",
                                       problems);
  if (SceneObject* preview = resources.FindTemplate(HiddenCameraBeh::TEMPLATE))
    CheckMadeTemplate<HiddenCameraBeh>(*preview, resources.TemplateFile(HiddenCameraBeh::TEMPLATE) + ": " + Shown(preview->Name()) + ": ",
                                       "preview template", "the preview would hold a second weapon in hand", problems);
}

}  // namespace

void PlayCheck::CheckCatalogue(Resources& resources, std::vector<std::string>& problems) {
  if (!resources.Has("GameConfig", TypeOf<GameConfig>())) return;  // reported with the asset itself
  SceneObject* holder = resources.LoadAsset<GameConfig>("GameConfig")->GameDataManager();
  CheckGameData(resources, holder, problems);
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
