/*
 * Runs the special weapon offer from the advert to the saved reward. OnShow fills the slots and
 * resets the state of the last showing; the advert's callback only sets _spinDue, and Update
 * starts the roulette once the advert is gone. Update then advances the roulette each frame, moves
 * the marker and, at the stop, gives the drawn weapon to the profile. Slot j stands for weapon j
 * of the config throughout, so both lists must keep their order while the window is open.
 */
#include "ui/window_lent_weapon.h"

#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "progression/game_data_manager.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "services/ads_manager.h"
#include "ui/click_action.h"
#include "ui/gui_manager.h"

namespace {
const std::vector<WeaponConfig*>& SpecialWeapons(Engine& engine) {
  // Outlives the call, so the function can return a reference even when there is no config.
  static const std::vector<WeaponConfig*> none;
  const SpecialWeaponConfig* config = GameDataManager::Instance(engine)->SpecialWeaponConfig;
  return config ? config->Weapons() : none;
}
}  // namespace

void WindowNewSpecialWeapon::Awake() {
  OnClick(_claimButton.Get(), this, &WindowNewSpecialWeapon::ClaimWeapon);
  OnClick(_cancel.Get(), this, &WindowNewSpecialWeapon::CloseClicked);
}

void WindowNewSpecialWeapon::OnShow(const WindowArgs& args) {
  WindowBase::OnShow(args);
  const std::vector<WeaponConfig*>& weapons = SpecialWeapons(GetEngine());
  // Offers only weapons that have a slot: 5 weapons and 4 slots give 4, so the marker has a slot
  // to stop on.
  _roulette.Offer(int(std::min(weapons.size(), _weaponSlots.size())));
  // A spin still due from an earlier showing must not start by itself in this one.
  _spinDue = false;
  if (Button* claim = _claimButton.Get()) claim->GetSceneObject().SetActive(true);
  if (Button* cancel = _cancel.Get()) cancel->SetInteractable(true);
  if (SceneObject* effect = _rewardEffect.Get()) effect->SetActive(false);
  if (weapons.size() > _weaponSlots.size())
    Log::Error("WindowNewSpecialWeapon: " + std::to_string(weapons.size()) + " special weapons for " +
               std::to_string(_weaponSlots.size()) + " slots; the last ones are not offered");
  for (std::size_t j = 0; j < _weaponSlots.size(); ++j) {
    SpecialWeaponSlot* slot = _weaponSlots[j].Get();
    if (!slot) continue;
    // Slots beyond the last weapon are hidden; with 3 weapons and 5 slots, slots 3 and 4 go.
    slot->GetSceneObject().SetActive(j < weapons.size());
    if (j >= weapons.size()) continue;
    slot->ApplyWeaponConfig(weapons[j]);
    slot->SetSelected(false);
  }
}

// Nothing changes until the advert pays. The callback then removes the claim button and locks
// cancel at once, so the player can neither claim again nor leave before the spin.
void WindowNewSpecialWeapon::ClaimWeapon() {
  Handle<WindowNewSpecialWeapon> self(this);
  AdsManager::WatchRewardedAd(GetEngine(), AdsManager::AdPlacement::NewSpecialWeapon, [self] {
    WindowNewSpecialWeapon* w = self.Get();
    if (!w) return;
    w->_spinDue = true;
    if (Button* claim = w->_claimButton.Get()) claim->GetSceneObject().SetActive(false);
    if (Button* cancel = w->_cancel.Get()) cancel->SetInteractable(false);
  });
}

void WindowNewSpecialWeapon::StartRoulette() {
  if (_roulette._maxSlotsCount <= 0) {
    Log::Error("WindowNewSpecialWeapon: no special weapon to draw");
    return;
  }
  if (Button* claim = _claimButton.Get()) claim->GetSceneObject().SetActive(false);
  if (Button* cancel = _cancel.Get()) cancel->SetInteractable(false);
  // The result is fixed before the marker moves; the roulette only plays its way to it.
  const int drawn = Random::Range(GetEngine(), 0, _roulette._maxSlotsCount);
  Log::Info("**==> Special Weapon watched for weapon " + std::to_string(drawn));
  _roulette._speedScale = _speedScale;
  _roulette._timeScale = _timeScale;
  _roulette.Start(drawn);
}

void WindowNewSpecialWeapon::Update() {
  if (_spinDue && !AdsManager::IsShowing(GetEngine())) {
    _spinDue = false;
    StartRoulette();
  }
  // Real time: the roulette runs in frames while the game may stand still behind the window.
  const SpecialWeaponRoulette::Step step = _roulette.Update(Time::UnscaledDeltaTime(GetEngine()));
  // The marker is moved before the gift is handled, so a step that both moves and stops leaves the
  // right slot marked.
  if (step.moved) SetWeaponSelected();
  if (step.stopped) GiveDrawnWeapon();
}

void WindowNewSpecialWeapon::SetWeaponSelected() {
  for (std::size_t j = 0; j < _weaponSlots.size(); ++j)
    if (SpecialWeaponSlot* slot = _weaponSlots[j].Get()) slot->SetSelected(int(j) == _roulette._selectedIndex);
}

void WindowNewSpecialWeapon::GiveDrawnWeapon() {
  // Cancel works again only now that the reward is being given. The claim button stays hidden
  // until the next OnShow, which limits a showing to one spin.
  if (Button* cancel = _cancel.Get()) cancel->SetInteractable(true);
  if (SceneObject* effect = _rewardEffect.Get()) effect->SetActive(true);
  const WeaponConfig* weapon = SpecialWeapons(GetEngine())[std::size_t(_roulette._weaponIndexToGive)];
  const int duration = GameDataManager::Instance(GetEngine())->SpecialWeaponConfig->GetSpecialWeaponLevelsDuration();
  Log::Info("**==> GiveSpecialWeapon " + weapon->Name() + " for " + std::to_string(duration));
  Profile& profile = *GameProgress::Profile(GetEngine());
  profile.GetSpecialWeapon().GiveSpecialWeapon(weapon->Name(), duration);
  // Paid for with an advert: kept at once, not with the profile's next change.
  profile.Updated();
}

void WindowNewSpecialWeapon::CloseClicked() { GUIManager::Instance(GetEngine())->CloseLastWindow(); }
