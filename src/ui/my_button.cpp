/*
 * Adds the sound to each click and, for advert buttons, follows the availability of rewarded
 * adverts.
 */
#include "ui/my_button.h"

#include "core/events.h"
#include "progression/game_data_manager.h"
#include "services/ads_manager.h"

void MyButton::Awake() {
  Button::Awake();
  Engine& engine = GetEngine();
  AddClickAction([&engine] {
    if (GameDataManager* data = GameDataManager::Instance(engine)) data->PlayButtonClick();
  });
}

void MyButton::Start() {
  if (!_watchForAds) return;
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).RewardedVideoAvailabilityChangedEvent.Connect<&MyButton::SetInteractable>(this));
  // Sets the starting state, which would otherwise wait for the next event.
  SetInteractable(AdsManager::IsRewardedAvailable(GetEngine()));
}
