#pragma once
// The one long-lived go-between of the game and the ad-mediation service: shows rewarded videos for
// a placement and, from the service's notices, pays the reward or reports the failure.
#include <functional>
#include <string_view>
#include <vector>

#include "core/event.h"
#include "platform/ads/ad_mediation_client.h"
#include "platform/component.h"
#include "platform/engine.h"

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

  // The advert events of an engine's game session.
  struct AdEvents {
    Event<AdType, AdPlacement, bool> VideoAdsAvailable;
    Event<AdPlacement> RewardedAdStartWatching;
    Event<AdPlacement> RewardedAdWasWatched;
    Event<AdPlacement> RewardedAdClosed;
    Event<AdPlacement> RewardedAdWasClicked;
  };
  static AdEvents& Events(Engine& engine) { return engine.Session<AdEvents>(); }

  // The engine's manager; made (on a new object "AdsManager" that survives level loads) when there
  // is none.
  static AdsManager* Instance(Engine& engine);
  // Start-up: checks the service's integration and registers the notice handlers.
  static void Init(Engine& engine);
  static bool IsRewardedAvailable(Engine& engine);
  // An advert asked for is on the screen: from its show until the viewer closed it (or it failed).
  static bool IsShowing(Engine& engine);
  // onSuccess runs on the next reward; onFail (may be empty) when no video can be shown or the
  // video ends without a reward.
  static void WatchRewardedAd(Engine& engine, AdPlacement placement, Callback onSuccess, Callback onFail = {});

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
