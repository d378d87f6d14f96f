#pragma once
// A local ad network that serves rewarded videos without any outside service, on real time so that
// the game's time scale does not stretch a video. It loads a video a while after it starts (and
// after every video), and plays one as the notices opened, started, rewarded and ended at the end of
// the video, then closed. The viewer's close control (Close) may end a video early: no reward then.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_mediation_client.h"
#include "platform/ads/ad_overlay.h"
#include "platform/engine.h"

enum class TestAdMode {
  Watch,   // videos load and are watched to the end
  Skip,    // videos load and are closed before their end
  Fail,    // videos load but every show fails
  None,    // no video ever loads
  Editor,  // development mode: the game grants adverts without the network
};

struct TestAdNetworkSettings {
  TestAdMode mode = TestAdMode::Watch;
  float loadDelay = 1.0f;    // seconds until a video is loaded, after the start and after each video
  float videoLength = 5.0f;  // seconds from a video's start to its end
  float closeDelay = 0.5f;   // seconds after the end until the viewer closes the video
  float skipAfter = 1.5f;    // Skip: seconds after the start until the viewer closes the video
};

class TestAdNetwork final : public AdMediationClient, public EngineModule {
 public:
  explicit TestAdNetwork(Engine& engine);  // with the engine's default settings

  // The settings of the engine's network when it is made.
  static void SetDefaultSettings(Engine& engine, const TestAdNetworkSettings& settings);
  static const TestAdNetworkSettings& DefaultSettings(Engine& engine);
  // Takes effect for what the network does next; set it before Init to change the first load.
  void Configure(const TestAdNetworkSettings& settings) { _settings = settings; }
  const TestAdNetworkSettings& Settings() const { return _settings; }

  void Init(const std::string& appKey) override;
  void ValidateIntegration() override;
  bool IsRewardedVideoAvailable() const override { return _loaded; }
  void ShowRewardedVideo() override;
  void OnApplicationPause(bool paused) override;
  void SetRewardedVideoNotices(RewardedVideoNotices notices) override { _notices = std::move(notices); }

  // The viewer's close control: ends the video being shown.
  void Close();
  bool IsShowing() const { return _showing; }
  // The advert on the screen while a video plays, or nullptr.
  const AdOverlay* Overlay() const { return _overlay.get(); }
  // The registered handlers, for scripting notices the way the service would send them.
  const RewardedVideoNotices& Notices() const { return _notices; }

  void PollInput() override;

 private:
  struct Step {
    double at;
    bool ofVideo;  // part of the video being shown; dropped when it is closed
    std::function<void()> action;
  };
  void Queue(double delay, std::function<void()> action, bool ofVideo = false);
  void StartLoading();

  Engine& _engine;
  TestAdNetworkSettings _settings;
  RewardedVideoNotices _notices;
  std::vector<Step> _steps;  // in time order
  bool _started = false;
  bool _appKeySet = false;
  bool _loaded = false;
  bool _showing = false;
  std::unique_ptr<AdOverlay> _overlay;
  double _videoEnds = 0;
  bool _paused = false;
  double _pausedAt = 0;
};

// Sets the mode of the engine's test network, before it is made, from a command-line word: watch,
// skip, fail, none or editor. False (and nothing changed) for any other word.
bool ConfigureTestAdNetwork(Engine& engine, std::string_view mode);
