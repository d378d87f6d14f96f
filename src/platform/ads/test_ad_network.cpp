/*
 * Simulates rewarded videos with a queue of timed steps that PollInput runs as they fall due. Init
 * queues a load, ShowRewardedVideo puts up the overlay and queues one video's notices, and Close
 * drops those still waiting and starts the next load. Loading and showing notify through the
 * queue, so handlers do not run inside the call that caused them; closed is sent straight from
 * Close.
 */
#include "platform/ads/test_ad_network.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/log.h"
#include "platform/time.h"

namespace {
// The settings the engine's network starts with.
struct TestAdDefaults {
  TestAdNetworkSettings settings;
};

// Returned by reference into the engine's session, so writes last. A network copies the settings
// when it is made and does not follow later changes.
TestAdNetworkSettings& Defaults(Engine& engine) { return engine.Session<TestAdDefaults>().settings; }

constexpr std::array<std::pair<std::string_view, TestAdMode>, 5> MODE_NAMES{{
    {"watch", TestAdMode::Watch},
    {"skip", TestAdMode::Skip},
    {"fail", TestAdMode::Fail},
    {"none", TestAdMode::None},
    {"editor", TestAdMode::Editor},
}};

std::string_view ModeName(TestAdMode mode) {
  for (const auto& [name, m] : MODE_NAMES)
    if (m == mode) return name;
  return "?";
}

const AdPlacementRecord PLACEMENT{"DefaultRewardedVideo", "Virtual Item", 1};

template <class F, class... Args>
void Notify(const F& handler, Args&&... args) {
  if (handler) handler(std::forward<Args>(args)...);
}
}  // namespace

TestAdNetwork::TestAdNetwork(Engine& engine) : _engine(engine), _settings(Defaults(engine)) {}

void TestAdNetwork::SetDefaultSettings(Engine& engine, const TestAdNetworkSettings& settings) {
  Defaults(engine) = settings;
}
const TestAdNetworkSettings& TestAdNetwork::DefaultSettings(Engine& engine) { return Defaults(engine); }

void TestAdNetwork::Init(const std::string& appKey) {
  if (_started) return;
  _started = true;
  _appKeySet = !appKey.empty();
  StartLoading();
}

void TestAdNetwork::ValidateIntegration() {
  Log::Info(std::string("Ad network integration: local test network, mode ") + std::string(ModeName(_settings.mode)) +
            (_started ? ", started" : ", not started") + ", application key " + (_appKeySet ? "set" : "missing"));
}

void TestAdNetwork::StartLoading() {
  // In None and Editor no load is queued, so a network started that way answers each show with
  // error 509.
  if (_loaded || _settings.mode == TestAdMode::None || _settings.mode == TestAdMode::Editor) return;
  Queue(_settings.loadDelay, [this] {
    _loaded = true;
    Notify(_notices.availabilityChanged, true);
  });
}

void TestAdNetwork::ShowRewardedVideo() {
  // A request made while the video is on its way to the screen is served by that video.
  if (_showing) return;
  if (!_loaded) {
    Queue(0, [this] { Notify(_notices.showFailed, AdError{509, "Show Fail - No ads to show"}); });
    return;
  }
  if (_settings.mode == TestAdMode::Fail) {
    Queue(0, [this] { Notify(_notices.showFailed, AdError{520, "Show Fail - Internal error"}); });
    return;
  }
  _showing = true;
  _videoEnds = Time::RealtimeSinceStartup(_engine) + _settings.videoLength;
  // The viewer's close control sits on the advert itself.
  _overlay = std::make_unique<AdOverlay>(_engine, [](void* self) { static_cast<TestAdNetwork*>(self)->Close(); }, this);
  // Availability drops only when this step runs; until then _showing keeps a second show out.
  Queue(0, [this] {
    _loaded = false;
    Notify(_notices.availabilityChanged, false);
    Notify(_notices.opened);
  }, true);
  Queue(0, [this] { Notify(_notices.started); }, true);
  if (_settings.mode == TestAdMode::Skip) {
    Queue(_settings.skipAfter, [this] { Close(); }, true);
    return;
  }
  // With the default 5 and 0.5 second settings, a show at 10 s sends rewarded, then ended, at 15 s
  // and closes at 15.5 s.
  Queue(_settings.videoLength, [this] { Notify(_notices.rewarded, PLACEMENT); }, true);
  Queue(_settings.videoLength, [this] { Notify(_notices.ended); }, true);
  Queue(_settings.videoLength + _settings.closeDelay, [this] { Close(); }, true);
}

void TestAdNetwork::Close() {
  if (!_showing) return;
  // What the video had still to send is dropped: closed early means no reward.
  std::erase_if(_steps, [](const Step& s) { return s.ofVideo; });
  _showing = false;
  _overlay.reset();
  Notify(_notices.closed);
  StartLoading();
}

// A repeated call with the same state is ignored, so the pause is measured once. A step due at 15
// s, paused at 12 s and resumed at 20 s, moves to 23 s; waiting steps shift alike, so their order
// holds.
void TestAdNetwork::OnApplicationPause(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  const double now = Time::RealtimeSinceStartup(_engine);
  if (paused) {
    _pausedAt = now;
    return;
  }
  // A paused app shows nothing: the video and the loading resume where they stopped.
  for (Step& s : _steps) s.at += now - _pausedAt;
  _videoEnds += now - _pausedAt;
}

void TestAdNetwork::Queue(double delay, std::function<void()> action, bool ofVideo) {
  const double at = Time::RealtimeSinceStartup(_engine) + delay;
  // upper_bound puts a step after those due at the same time, so equal times run in the order
  // queued: rewarded before ended.
  auto pos = std::upper_bound(_steps.begin(), _steps.end(), at, [](double t, const Step& s) { return t < s.at; });
  _steps.insert(pos, Step{at, ofVideo, std::move(action)});
}

void TestAdNetwork::PollInput() {
  if (_paused) return;
  const double now = Time::RealtimeSinceStartup(_engine);
  if (_overlay) _overlay->SetSecondsLeft(_videoEnds - now);
  // A notice's handler may queue more steps or close the video; take one step at a time.
  while (!_steps.empty() && _steps.front().at <= now) {
    // Moved out and erased before it runs, because the action may insert into or erase from
    // _steps.
    std::function<void()> action = std::move(_steps.front().action);
    _steps.erase(_steps.begin());
    action();
  }
}

bool ConfigureTestAdNetwork(Engine& engine, std::string_view mode) {
  for (const auto& [name, m] : MODE_NAMES)
    if (name == mode) {
      // Only the mode changes; the delays stay as they were. The word must match exactly, so
      // "Skip" is refused.
      Defaults(engine).mode = m;
      return true;
    }
  return false;
}
