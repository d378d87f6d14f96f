#pragma once
// The analytics hub: turns level and advert events into analytics events, adds the default
// parameters to each and hands it to every provider in order. Started once, it listens for the run.
#include <string>
#include <vector>

#include "core/event.h"
#include "platform/analytics/event_parameters.h"
#include "platform/asset.h"
#include "services/ads_manager.h"
#include "services/analytics_provider.h"

class AnalyticsController : public Asset {
  RS_REFLECT(AnalyticsController, Asset)

 public:
  // Starts the providers (the Firebase one stays unstarted), sends "af_open" and subscribes.
  void Init();
  void Subscribe();
  void SendEvent(const std::string& eventName, EventParameters parameters = {});
  // "level", "coins" and "connection".
  void AddDefaultParams(EventParameters& parameters);
  void SwitchGame();

  void VideoAdsAvailable(AdsManager::AdType type, AdsManager::AdPlacement placement, bool available);
  void RewardedAdWasWatched(AdsManager::AdPlacement placement);
  void RewardedAdClosed(AdsManager::AdPlacement placement);
  void RewardedAdStartWatching(AdsManager::AdPlacement placement);
  void RewardedAdWasClicked(AdsManager::AdPlacement placement);
  void OnTargetClickedAndLevelStarted();
  void OnLevelFailed();
  void OnLevelFinished();
  void RewardedAdEvent(AdsManager::AdPlacement placement, const std::string& result);

  const std::vector<AnalyticsProvider*>& Providers() const { return _analyticsProviders; }

  static void Reflect(TypeBuilder<AnalyticsController>& t) {
    t.Field("_analyticsProviders", &AnalyticsController::_analyticsProviders);
  }

 private:
  std::vector<AnalyticsProvider*> _analyticsProviders;
  Subscriptions _subscriptions;
};
