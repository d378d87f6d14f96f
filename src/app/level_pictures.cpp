#include "app/level_pictures.h"

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <optional>
#include <set>

#include "app/bot.h"
#include "app/game_session.h"
#include "app/start_choices.h"
#include "core/events.h"
#include "core/saturating.h"
#include "core/weather.h"
#include "flow/config.h"
#include "flow/game_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/scene_renderer.h"
#include "progression/game_progress.h"

namespace fs = std::filesystem;

namespace {
constexpr float FRAME_TIME = 1.0f / 60;
constexpr int MAX_FRAMES_PER_LEVEL = 60 * 90;

// A picture to take, so many frames after a moment of the level.
struct Shot {
  enum class Moment { Start, FirstShot, FirstKill };
  Moment moment;
  int framesAfter;
  std::string name;
};

struct Plan {
  int level;  // counted from 1
  std::vector<Shot> shots;
};

// Watches the levels for the moments the shots wait for.
class Moments {
 public:
  explicit Moments(Engine& engine) : _engine(engine) {
    GlobalEvents& events = GlobalEvents::Of(engine);
    _subscriptions.Add(events.OnLevelStarted.Connect<&Moments::Started>(this));
    _subscriptions.Add(events.OnShootInPoint.Connect<&Moments::Shot>(this));
    _subscriptions.Add(events.OnEnemyWasKilled.Connect<&Moments::Killed>(this));
  }
  Moments(const Moments&) = delete;
  Moments& operator=(const Moments&) = delete;

  // The level being played (from 1), and the frame at which a moment of it came, if it did.
  int Level() const { return _level; }
  std::optional<int> At(Shot::Moment m) const { return _at[int(m)]; }
  void SetFrame(int frame) { _frame = frame; }

 private:
  void Mark(Shot::Moment m) {
    if (!_at[int(m)]) _at[int(m)] = _frame;
  }
  void Started() {
    _level = SaturatingAdd(GameProgress::Profile(_engine)->LevelIndex, 1);
    for (auto& at : _at) at.reset();
    Mark(Shot::Moment::Start);
  }
  void Shot(Vector3, const RaycastHit&) { Mark(Shot::Moment::FirstShot); }
  void Killed(EnemyInfo*) { Mark(Shot::Moment::FirstKill); }

  Engine& _engine;
  int _level = 0;
  int _frame = 0;
  std::optional<int> _at[3];
  Subscriptions _subscriptions;
};

// The first level of each weather after the first level, by the level list of the configuration.
std::vector<Plan> PlanPictures(Engine& engine) {
  std::vector<Plan> plans{{1,
                           {{Shot::Moment::Start, 60, "start"},
                            {Shot::Moment::FirstShot, 4, "shot"},
                            {Shot::Moment::FirstShot, 30, "battle"},
                            {Shot::Moment::FirstKill, 22, "ragdoll"}}}};
  const GameConfig* config = GameConfig::GetGameConfig(engine);
  if (!config) return plans;
  std::set<std::string> seen;
  const auto& scenes = config->Levels().Scenes;
  if (!scenes.empty() && scenes[0].Weather) seen.insert(scenes[0].Weather->UniqueId());
  for (std::size_t i = 1; i < scenes.size(); ++i) {
    const WeatherConfig* weather = scenes[i].Weather;
    if (!weather || !seen.insert(weather->UniqueId()).second) continue;
    plans.push_back({int(i) + 1, {{Shot::Moment::FirstShot, 30, "weather_" + weather->UniqueId()}}});
  }
  return plans;
}
}  // namespace

int RunLevelPictures(const Options& base, const std::string& folder) {
  const fs::path dir(folder);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    Log::Error("pictures: cannot make the folder " + folder + " (" + ec.message() + ")");
    return 1;
  }
  // The bot plays from the first level on a fresh profile of its own, up to the last one pictured.
  Options options = base;
  options.headless = true;
  options.dataDir = (dir / ".profile").string();
  fs::remove_all(options.dataDir);
  int written = 0;
  std::size_t wanted = 0;
  {
    GameSession session(options);
    Engine& engine = session.GetEngine();
    if (!session.Start() || !ApplyStartChoices(engine, options)) return 1;
    engine.SetScreenSize(options.windowWidth, options.windowHeight);
    std::unique_ptr<SceneRenderer> renderer = SceneRenderer::CreateHeadless(engine, 4);
    if (!renderer) {
      Log::Error("pictures needs offscreen rendering (Mesa EGL surfaceless), and there is none");
      return 1;
    }
    const std::vector<Plan> plans = PlanPictures(engine);
    struct Pending {
      int level;
      Shot shot;
      bool taken = false;
    };
    std::vector<Pending> pending;
    for (const Plan& plan : plans)
      for (const Shot& shot : plan.shots) pending.push_back({plan.level, shot});
    wanted = pending.size();
    Moments moments(engine);
    Bot bot(engine, int(pending.size()) * 4, options.bot);
    for (int frame = 1; frame <= MAX_FRAMES_PER_LEVEL * plans.back().level; ++frame) {
      moments.SetFrame(frame);
      // Draw only the frames that are kept: the others play at many times real speed.
      Pending* due = nullptr;
      for (Pending& p : pending) {
        const std::optional<int> at = moments.At(p.shot.moment);
        if (!p.taken && p.level == moments.Level() && at && *at + p.shot.framesAfter == frame) due = &p;
      }
      renderer->SetDrawing(due != nullptr);
      engine.Step(FRAME_TIME);
      // The bot waits for the start picture: the main screen shows only until its first tap.
      const bool startDue = std::any_of(pending.begin(), pending.end(), [&](const Pending& p) {
        return !p.taken && p.level == moments.Level() && p.shot.moment == Shot::Moment::Start;
      });
      if (!startDue) bot.AfterFrame();
      if (due) {
        due->taken = true;
        const fs::path file = dir / (due->shot.name + ".png");
        if (renderer->ReadScreen().WritePng(file)) {
          ++written;
          std::printf("pictures: %s (level %d, %d draw calls, %llu GL calls, %d triangles)\n", file.string().c_str(),
                      due->level, renderer->DrawCalls(), static_cast<unsigned long long>(renderer->GlCalls()),
                      renderer->Triangles());
          std::fflush(stdout);
        }
      }
      if (std::size_t(written) == wanted) break;
      // The level has given its pictures: on to the next level pictured, without playing those between.
      if (due && std::none_of(pending.begin(), pending.end(), [&](const Pending& p) { return !p.taken && p.level == moments.Level(); })) {
        const auto next = std::find_if(pending.begin(), pending.end(), [](const Pending& p) { return !p.taken; });
        Profile& profile = *GameProgress::Profile(engine);
        profile.LevelIndex = next->level - 1;
        profile.Updated();
        GameController::LoadAndLaunchMyLevel(engine);
      }
    }
    for (const Pending& p : pending)
      if (!p.taken) Log::Warning("pictures: level " + std::to_string(p.level) + " never came to the moment of \"" + p.shot.name + "\"");
  }
  fs::remove_all(options.dataDir);
  std::printf("pictures: %d of %zu written to %s\n", written, wanted, folder.c_str());
  return std::size_t(written) == wanted ? 0 : 1;
}
