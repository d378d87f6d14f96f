/*
 * Runs rewarded videos for the game. A request leaves its callbacks and placement in the session's
 * single manager, the mediation client shows the video, and the client's notices come back as
 * method calls that run the callbacks and raise events. A reward runs the success list, while a
 * close or a failed show runs the fail list. Whichever runs first empties both lists, so one
 * request is not both rewarded and failed. Init connects the notices, so it has to run before the
 * first video is shown.
 */
#include "services/ads_manager.h"

#include <utility>

#include "core/events.h"
#include "core/game_settings.h"
#include "core/timers.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace {
template <class E>
std::string_view NameOf(E value) {
  for (const auto& e : EnumNames<E>::Entries())
    if (e.value == value) return e.name;
  // Reached by a value that has no entry in the name table.
  return {};
}

// The delay after which the editor grants an advert, standing in for a watched video.
constexpr float EDITOR_REWARD_DELAY = 0.01f;
}  // namespace

AdsManager* AdsManager::Instance(Engine& engine) {
  // The session keeps a handle, so a destroyed manager reads as null here and a new one takes its
  // place.
  Handle<AdsManager>& instance = engine.Session<Handle<AdsManager>>();
  if (AdsManager* m = instance.Get()) return m;
  SceneObject* o = SceneObject::Create(engine, "AdsManager");
  o->DontDestroyOnLoad();
  AdsManager* m = o->AddComponent<AdsManager>();
  // Stored before InitAds, so that a call to Instance made during it finds this manager instead of
  // creating a second.
  instance = m;
  m->InitAds();
  return m;
}

void AdsManager::InitAds() {
  const GameSettings* settings = GameSettings::Get(GetEngine());
  AdMediation::Client(GetEngine()).Init(settings ? settings->AdsApplicationKey() : std::string());
}

void AdsManager::Init(Engine& engine) {
  Instance(engine)->Verify();
  Instance(engine)->InitCallbacks();
}

void AdsManager::Verify() { AdMediation::Client(GetEngine()).ValidateIntegration(); }

void AdsManager::InitCallbacks() {
  // The handlers outlive nothing: a notice after this manager is gone is dropped.
  const Handle<AdsManager> self(this);
  // Wraps a method in a callable that looks the manager up at each notice and forwards whatever
  // arguments the notice carries.
  auto to = [self](auto method) {
    return [self, method](const auto&... args) {
      if (AdsManager* m = self.Get()) (m->*method)(args...);
    };
  };
  RewardedVideoNotices n;
  n.opened = to(&AdsManager::RewardedVideoAdOpenedEvent);
  n.clicked = to(&AdsManager::RewardedVideoAdClickedEvent);
  n.closed = to(&AdsManager::RewardedVideoAdClosedEvent);
  n.availabilityChanged = to(&AdsManager::RewardedVideoAvailabilityChangedEvent);
  n.started = to(&AdsManager::RewardedVideoAdStartedEvent);
  n.ended = to(&AdsManager::RewardedVideoAdEndedEvent);
  n.rewarded = to(&AdsManager::RewardedVideoAdRewardedEvent);
  n.showFailed = to(&AdsManager::RewardedVideoAdShowFailedEvent);
  AdMediation::Client(GetEngine()).SetRewardedVideoNotices(std::move(n));
}

bool AdsManager::IsRewardedAvailable(Engine& engine) {
  // Matches WatchRewardedAd, which in the editor grants the reward without asking the client.
  if (AdMediation::InEditor(engine)) return true;
  return AdMediation::Client(engine).IsRewardedVideoAvailable();
}

void AdsManager::WatchRewardedAd(Engine& engine, AdPlacement placement, Callback onSuccess, Callback onFail) {
  AdsManager* m = Instance(engine);
  // An empty callback may be stored, since CallTaken skips it. Requests made before an outcome
  // pile up in the list and are all answered by that outcome.
  m->_watchAdSuccess.push_back(std::move(onSuccess));
  m->_placement = placement;
  if (onFail) m->_watchAdFail.push_back(std::move(onFail));
  if (AdMediation::InEditor(engine)) {
    // In real time: adverts are watched from windows that pause the game.
    Coroutines::WaitRealtime(engine, EDITOR_REWARD_DELAY, [&engine] {
      // Reads the session's handle rather than calling Instance, so a manager destroyed during the
      // wait is not created again.
      if (AdsManager* current = engine.Session<Handle<AdsManager>>().Get())
        current->RewardedVideoAdRewardedEvent(AdPlacementRecord{});
    });
    return;
  }
  // Raised before the outcome is known and also when no video is ready, so listeners hear of
  // refused requests too.
  Events(engine).VideoAdsAvailable.Raise(AdType::Rewarded, placement, IsRewardedAvailable(engine));
  if (IsRewardedAvailable(engine)) {
    // Set before the show call, so that a failure reported during that call can still clear it.
    m->_showing = true;
    AdMediation::Client(engine).ShowRewardedVideo();
    return;
  }
  m->CallFail();
}

void AdsManager::CallSuccess() { CallTaken(_watchAdSuccess); }

void AdsManager::CallFail() { CallTaken(_watchAdFail); }

// Both lists are emptied before any callback runs, so a callback may request the next advert.
void AdsManager::CallTaken(std::vector<Callback>& list) {
  std::vector<Callback> taken = std::move(list);
  // Empties the other list as well: a reward discards the waiting fail callbacks, and a failure
  // discards the success ones.
  ClearCallbacks();
  for (const Callback& c : taken)
    if (c) c();
}

void AdsManager::ClearCallbacks() {
  _watchAdSuccess.clear();
  _watchAdFail.clear();
}

void AdsManager::OnApplicationPause(bool isPaused) { AdMediation::Client(GetEngine()).OnApplicationPause(isPaused); }

void AdsManager::RewardedVideoAdOpenedEvent() {}

void AdsManager::RewardedVideoAdStartedEvent() { Events(GetEngine()).RewardedAdStartWatching.Raise(_placement); }

void AdsManager::RewardedVideoAdEndedEvent() {}

void AdsManager::RewardedVideoAdRewardedEvent(const AdPlacementRecord&) {
  Log::Info("RewardedVideoAdRewardedEvent ");
  CallSuccess();
  Events(GetEngine()).RewardedAdWasWatched.Raise(_placement);
}

bool AdsManager::IsShowing(Engine& engine) {
  // Reads the handle directly, so that asking does not create a manager; without one the answer is
  // false.
  const AdsManager* m = engine.Session<Handle<AdsManager>>().Get();
  return m && m->_showing;
}

void AdsManager::RewardedVideoAdClosedEvent() {
  _showing = false;
  // This is how a video closed without a reward reports failure; after a reward, the fail
  // callbacks of that request are already gone.
  CallFail();
  Events(GetEngine()).RewardedAdClosed.Raise(_placement);
}

void AdsManager::RewardedVideoAdShowFailedEvent(const AdError& error) {
  _showing = false;
  Log::Info("RewardedVideoAdShowFailedEvent: " + error.ToString());
  CallFail();
}

void AdsManager::RewardedVideoAdClickedEvent(const AdPlacementRecord&) {
  Events(GetEngine()).RewardedAdWasClicked.Raise(_placement);
}

void AdsManager::RewardedVideoAvailabilityChangedEvent(bool available) {
  Log::Info(std::string("RewardedVideoAvailabilityChangedEvent ") + (available ? "True" : "False"));
  // Listeners get the availability as the game sees it, not the argument, so in the editor they
  // are told true.
  GlobalEvents::Of(GetEngine()).RewardedVideoAvailabilityChangedEvent.Raise(IsRewardedAvailable(GetEngine()));
}

std::string_view ToString(AdsManager::AdPlacement placement) { return NameOf(placement); }
std::string_view ToString(AdsManager::AdType type) { return NameOf(type); }
