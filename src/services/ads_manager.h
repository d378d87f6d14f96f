#pragma once
// The one long-lived go-between of the game and the ad-mediation service: shows rewarded videos for
// a placement and, from the service's notices, pays the reward or reports the failure.
#include <functional>
#include <string_view>
#include <vector>

#include "core/event.h"
#include "platform/ads/ad_mediation_client.h"
#include "platform/component.h"

class AdsManager : public Component {
  RS_REFLECT(AdsManager, Component)

 public:
  // Who asked for the advert; the names also reach analytics.
  enum class AdPlacement {
    VictoryDouble = 0,
    LoseContinue = 1,
    NewWeapon = 2,
    StoreEarnCoins = 3,
    StoreUnlockRandom = 4,
    StoreUnlockSelected = 5,
    NewSpecialWeapon = 6,
  };
  enum class AdType { Rewarded = 0 };
  using Callback = std::function<void()>;

  static inline Event<AdType, AdPlacement, bool> VideoAdsAvailable;
  static inline Event<AdPlacement> RewardedAdStartWatching;
  static inline Event<AdPlacement> RewardedAdWasWatched;
  static inline Event<AdPlacement> RewardedAdClosed;
  static inline Event<AdPlacement> RewardedAdWasClicked;

  // The manager; made (on a new object "AdsManager" that survives level loads) when there is none.
  static AdsManager* Instance();
  // Start-up: checks the service's integration and registers the notice handlers.
  static void Init();
  static bool IsRewardedAvailable();
  // An advert asked for is on the screen: from its show until the viewer closed it (or it failed).
  static bool IsShowing();
  // onSuccess runs on the next reward; onFail (may be empty) when no video can be shown or the
  // video ends without a reward.
  static void WatchRewardedAd(AdPlacement placement, Callback onSuccess, Callback onFail = {});

  void InitAds();
  void Verify();
  void InitCallbacks();
  void CallSuccess();
  void CallFail();
  void ClearCallbacks();
  void OnApplicationPause(bool isPaused) override;

  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent(const AdPlacementRecord& placement);
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAdShowFailedEvent(const AdError& error);
  void RewardedVideoAdClickedEvent(const AdPlacementRecord& placement);
  void RewardedVideoAvailabilityChangedEvent(bool available);

 private:
  void CallTaken(std::vector<Callback>& list);

  static inline Handle<AdsManager> _instance;
  bool _showing = false;
  std::vector<Callback> _watchAdSuccess;
  std::vector<Callback> _watchAdFail;
  AdPlacement _placement = AdPlacement::VictoryDouble;
};

RS_ENUM_NAMES(AdsManager::AdPlacement, {"VictoryDouble", AdsManager::AdPlacement::VictoryDouble},
              {"LoseContinue", AdsManager::AdPlacement::LoseContinue}, {"NewWeapon", AdsManager::AdPlacement::NewWeapon},
              {"StoreEarnCoins", AdsManager::AdPlacement::StoreEarnCoins},
              {"StoreUnlockRandom", AdsManager::AdPlacement::StoreUnlockRandom},
              {"StoreUnlockSelected", AdsManager::AdPlacement::StoreUnlockSelected},
              {"NewSpecialWeapon", AdsManager::AdPlacement::NewSpecialWeapon})
RS_ENUM_NAMES(AdsManager::AdType, {"Rewarded", AdsManager::AdType::Rewarded})

// The member's name, e.g. "VictoryDouble".
std::string_view ToString(AdsManager::AdPlacement placement);
std::string_view ToString(AdsManager::AdType type);
