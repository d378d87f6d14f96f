#pragma once
// The rewarded-video side of an ad-mediation service, as the game sees it. Every notice is delivered
// on the main thread, inside the frame loop.
#include <functional>
#include <string>

// The service's record of the placement a notice belongs to.
struct AdPlacementRecord {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

struct AdError {
  int code = 0;
  std::string description;
  std::string ToString() const;
};

// Handlers of the rewarded-video notices; an empty one ignores its notice.
struct RewardedVideoNotices {
  std::function<void()> opened;
  std::function<void(const AdPlacementRecord&)> clicked;
  std::function<void()> closed;
  std::function<void(bool)> availabilityChanged;
  std::function<void()> started;
  std::function<void()> ended;
  std::function<void(const AdPlacementRecord&)> rewarded;
  std::function<void(const AdError&)> showFailed;
};

class AdMediationClient {
 public:
  virtual ~AdMediationClient() = default;

  // Starts the service; it begins loading videos.
  virtual void Init(const std::string& appKey) = 0;
  // Writes a diagnostic of the service's set-up to the log.
  virtual void ValidateIntegration() = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  // Shows the loaded video; the outcome arrives as notices.
  virtual void ShowRewardedVideo() = 0;
  virtual void OnApplicationPause(bool paused) = 0;
  // Replaces the handlers of every notice.
  virtual void SetRewardedVideoNotices(RewardedVideoNotices notices) = 0;
};

class Engine;

namespace AdMediation {
// The engine's client.
AdMediationClient& Client(Engine& engine);
// Development mode: adverts are granted without asking the service.
bool InEditor(Engine& engine);
}  // namespace AdMediation
