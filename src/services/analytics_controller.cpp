/*
 * Listens to the game's advert and level events and reports them under analytics names. Each
 * handler builds the parameters special to its event and calls SendEvent, the single way out to
 * the providers. Init starts the providers, then sends the first event and subscribes last, so no
 * game event arrives through a subscription before the providers have had their start. The level
 * handlers also tell the Metrica client to send what it has buffered.
 */
#include "services/analytics_controller.h"

#include "core/events.h"
#include "core/saturating.h"
#include "platform/analytics/analytics_services.h"
#include "platform/device/device.h"
#include "platform/log.h"
#include "progression/game_progress.h"
#include "services/analytics_providers.h"

void AnalyticsController::Init() {
  Log::Info("**==>> _analyticsProviders " + std::to_string(_analyticsProviders.size()));
  for (AnalyticsProvider* provider : _analyticsProviders) {
    Log::Info("**==>> Init Analytics " + provider->GetTypeInfo()->name);
    // The Firebase provider stays in the list and is still handed every event, but it drops them
    // for as long as its own Init has not succeeded.
    if (dynamic_cast<AnalyticsProviderFireBase*>(provider)) continue;
    provider->Init();
  }
  // Has to follow the loop: the Facebook provider, for one, drops events while its client is not
  // initialized.
  SendEvent("af_open");
  Subscribe();
}

void AnalyticsController::Subscribe() {
  // Once only: the hub is destroyed with the content and takes every handler with it.
  if (!_subscriptions.Empty()) return;
  AdsManager::AdEvents& ads = AdsManager::Events(GetEngine());
  GlobalEvents& events = GlobalEvents::Of(GetEngine());
  // The kept connections double as the mark that subscribing is done, which the check above reads.
  _subscriptions.Add(ads.VideoAdsAvailable.Connect<&AnalyticsController::VideoAdsAvailable>(this));
  _subscriptions.Add(ads.RewardedAdWasWatched.Connect<&AnalyticsController::RewardedAdWasWatched>(this));
  _subscriptions.Add(ads.RewardedAdClosed.Connect<&AnalyticsController::RewardedAdClosed>(this));
  _subscriptions.Add(ads.RewardedAdStartWatching.Connect<&AnalyticsController::RewardedAdStartWatching>(this));
  _subscriptions.Add(ads.RewardedAdWasClicked.Connect<&AnalyticsController::RewardedAdWasClicked>(this));
  _subscriptions.Add(
      events.OnTargetClickedAndLevelStarted.Connect<&AnalyticsController::OnTargetClickedAndLevelStarted>(this));
  _subscriptions.Add(events.OnLevelFailed.Connect<&AnalyticsController::OnLevelFailed>(this));
  _subscriptions.Add(events.OnLevelFinished.Connect<&AnalyticsController::OnLevelFinished>(this));
}

// The parameters come by value, so the defaults go into a copy and the caller's set stays as it
// was.
void AnalyticsController::SendEvent(const std::string& eventName, EventParameters parameters) {
  AddDefaultParams(parameters);
  for (AnalyticsProvider* provider : _analyticsProviders) provider->SendEvent(eventName, parameters);
}

void AnalyticsController::AddDefaultParams(EventParameters& parameters) {
  const Profile* profile = GameProgress::Profile(GetEngine());
  // The index is sent one higher, so index 0 goes out as level 1, and the saturating add keeps the
  // largest index from wrapping. The profile is read for each event, so it must exist before the
  // first one is sent.
  parameters.Set("level", std::int32_t{SaturatingAdd(profile->LevelIndex, 1)});
  parameters.Set("coins", std::int32_t{SaturatingAdd(profile->Coins, 1)});
  // False only for NotReachable; any other kind of connection counts as true.
  parameters.Set("connection", (Device::InternetReachability() != NetworkReachability::NotReachable));
}

void AnalyticsController::SwitchGame() {
  // The base version does nothing; Facebook's override sets its app id again.
  for (AnalyticsProvider* provider : _analyticsProviders) provider->SwitchGame();
}

void AnalyticsController::VideoAdsAvailable(AdsManager::AdType type, AdsManager::AdPlacement placement, bool available) {
  // The texts are wrapped in std::string to be held as strings in the parameter value, since
  // ToString returns a view.
  SendEvent("video_ads_available", {{"ad_type", std::string(ToString(type))},
                                    {"result", std::string(available ? "success" : "not_available")},
                                    {"placement", std::string(ToString(placement))}});
}

void AnalyticsController::RewardedAdStartWatching(AdsManager::AdPlacement placement) {
  SendEvent("video_ads_started", {{"ad_type", std::string(ToString(AdsManager::AdType::Rewarded))},
                                  {"result", std::string("success")},
                                  {"placement", std::string(ToString(placement))}});
}

void AnalyticsController::RewardedAdWasWatched(AdsManager::AdPlacement placement) { RewardedAdEvent(placement, "watched"); }
void AnalyticsController::RewardedAdClosed(AdsManager::AdPlacement placement) { RewardedAdEvent(placement, "closed"); }
void AnalyticsController::RewardedAdWasClicked(AdsManager::AdPlacement placement) { RewardedAdEvent(placement, "clicked"); }

// The three outcomes share one event name and differ only in the result, so a single video can
// send several, such as "watched" and then "closed".
void AnalyticsController::RewardedAdEvent(AdsManager::AdPlacement placement, const std::string& result) {
  SendEvent("video_ads_watch", {{"ad_type", std::string(ToString(AdsManager::AdType::Rewarded))},
                                {"result", result},
                                {"placement", std::string(ToString(placement))}});
}

void AnalyticsController::OnTargetClickedAndLevelStarted() {
  Log::Info("OnTargetClickedAndLevelStarted");
  SendEvent("level_start");
  // Comes after SendEvent, so that the event just reported is already in the buffer being sent.
  Analytics::Services(GetEngine()).Metrica().SendEventsBuffer();
}

void AnalyticsController::OnLevelFinished() {
  Log::Info("OnLevelFinished");
  // A win and a loss go out under the same event name; Status alone tells them apart.
  SendEvent("level_finish", {{"Status", std::string("win")}});
  Analytics::Services(GetEngine()).Metrica().SendEventsBuffer();
}

void AnalyticsController::OnLevelFailed() {
  Log::Info("OnLevelFailed");
  SendEvent("level_finish", {{"Status", std::string("lose")}});
  Analytics::Services(GetEngine()).Metrica().SendEventsBuffer();
}
