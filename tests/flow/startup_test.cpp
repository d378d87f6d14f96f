// From the splash to the first level: the fade, the start-up steps in order, the level and its weather.
#include <gtest/gtest.h>

#include <fstream>

#include "app/game_session.h"
#include "flow/config.h"
#include "core/events.h"
#include "flow/game_controller.h"
#include "flow/game_loader.h"
#include "flow/test_level_launcher.h"
#include "platform/content/resources.h"
#include "platform/content/scene_manager.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "core/weather.h"
#include "ui/gui_manager.h"

#include <map>
#include "platform/scene_query.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace {
// The loaded scene only comes in at the end of a step, so the step here is what makes the splash's
// objects findable for the caller.
void StartFromSplash(TestEngine& engine) {
  engine.Get().GetSceneManager().LoadScene(GameSession::STARTUP_SCENE);
  engine.Step();
}
}  // namespace

// Follows the splash by elapsed time: part faded at 0.25 s, fully shown but still held at 0.55 s,
// and all of start-up done with the level in place by 0.95 s.
TEST(StartupTest, SplashFadesInHoldsThenRunsStartupOnceAndLaunchesTheFirstLevel) {
  TestEngine engine;
  StartFromSplash(engine);
  CanvasGroup* splash = FindObjectOfType<CanvasGroup>(engine.Get());
  ASSERT_NE(splash, nullptr);
  engine.Advance(0.25f);
  // The wide bounds leave room for whole frames: a fade of half a second would stand near 0.5 here
  // and must have reached 1 by the next check.
  EXPECT_GT(splash->alpha, 0.3f);
  EXPECT_LT(splash->alpha, 0.7f);
  engine.Advance(0.3f);
  EXPECT_GE(splash->alpha, 1.0f);
  EXPECT_FALSE(engine.Log().Contains("**==> GameLogicHelper")) << "the picture is held before start-up";
  engine.Advance(0.4f);

  std::vector<std::string> steps;
  // A search from position 0 that gives 0 is a starts-with test. The first pattern wants a space
  // after one arrow, so it passes over the lines with a double arrow, and the second lets back in
  // the one that names the level.
  for (const std::string& line : engine.Log().Matching("**==>"))
    if (line.rfind("**==> ", 0) == 0 || line.rfind("**==>> Load level", 0) == 0) steps.push_back(line);
  const std::vector<std::string> expected = {"**==> GameLogicHelper", "**==> ANALYTI", "**==> ENTITY", "**==> GUI",
                                             "**==> HIDDEN", "**==> EVENTS", "**==> SOUNDS", "**==> DONE",
                                             "**==>> Load level scenes/Level1 index= 0 info scenes/Level1"};
  // Comparing the whole lists checks the order and also fails on a step that is missing or has run
  // twice.
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(engine.Get().GetSceneManager().ActiveScenePath(), "scenes/Level1");
  EXPECT_EQ(FindObjectOfType<GameLoader>(engine.Get()), nullptr) << "the start-up scene was replaced";
  EXPECT_TRUE(engine.Log().Contains(">> Loaded GameConfig GameConfig"));
}

// Launches levels by indexes past the end of the list and checks that they wrap around to its
// entries, each bringing its own scene, weather identifier and sky.
TEST(StartupTest, LevelIndexRepeatsTheListAndWeatherColoursTheLevel) {
  TestEngine engine;
  GameConfig* config = GameConfig::GetGameConfig(engine.Get());
  ASSERT_NE(config, nullptr);
  const int n = static_cast<int>(config->Levels().Scenes.size());
  // The cases expect n + 1 to land on entry 1, which is there only when the list has two levels or
  // more.
  ASSERT_GE(n, 2);
  struct Case {
    int index;
    int entry;
  };
  // With five levels the indexes are 0, 5, 6 and 36, which wrap to the entries 0, 0, 1 and 1.
  for (Case c : {Case{0, 0}, Case{n, 0}, Case{n + 1, 1}, Case{7 * n + 1, 1}}) {
    GameController::LaunchLevel(engine.Get(), c.index);
    engine.Step();
    const GameConfig::LevelInfo& info = config->Levels().Scenes[static_cast<std::size_t>(c.entry)];
    EXPECT_EQ(engine.Get().GetSceneManager().ActiveScenePath(), info.Scene) << c.index;
    // Entries 0 and 1 must both have a weather, since it is read here without a null check.
    EXPECT_EQ(GlobalEvents::Of(engine.Get()).WeatherUniqueId, info.Weather->UniqueId());
    engine.Step();
    // The level was asked for between frames: its scene came in at the end of the first step, and its
    // own camera (not the one of the level before) takes the weather's sky on the next.
    Camera* main = Camera::Main(engine.Get());
    ASSERT_NE(main, nullptr);
    // Only the presence of the sun is checked here; the recolouring of lights is checked on the
    // fixture content in the weather test below.
    const SceneObject* sun = SceneObject::Find(engine.Get(), "Sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(main->backgroundColor, info.Weather->BackgroundColor()) << "level entry " << c.entry;
    EXPECT_EQ(main->clearFlags, CameraClearFlags::Sky);
  }
}

// The authors' launcher, placed in a level scene to play that level without the splash.
TEST(StartupTest, TheLevelLauncherStartsTheGameInItsSceneAndSetsTheAuthorsFog) {
  // One step with the launcher in the scene must run the whole start-up, up to its last step, and
  // bring up the GUI manager. Fog is then set by a direct call.
  TestEngine engine;
  auto* launcher = SceneObject::Create(engine.Get(), "Launcher")->AddComponent<TestLevelLauncher>();
  engine.Step();
  EXPECT_TRUE(engine.Log().Contains("**==> DONE"));
  EXPECT_NE(GUIManager::Existing(engine.Get()), nullptr);
  // This refers to the engine's own settings object, so the checks after SetupFog see the new
  // values without fetching it again.
  const RenderSettings& settings = engine.Get().Service<RenderSettings>();
  EXPECT_FALSE(settings.fog) << "fog only when the level asks for it";
  // Fog was just seen to be off, so the values checked below come from this call and not from the
  // start-up.
  launcher->SetupFog();
  EXPECT_TRUE(settings.fog);
  EXPECT_EQ(settings.fogMode, FogMode::Linear);
  EXPECT_EQ(settings.fogStartDistance, 30);
  EXPECT_EQ(settings.fogEndDistance, 50);
  EXPECT_EQ(settings.fogColor, Color::FromBytes(16, 143, 173));
}

// Applies one weather in its two parts, ApplyPreLoad before the scene is loaded and Apply once its
// objects exist, and checks what each kind of object does with it.
TEST(WeatherTest, ApplyRecoloursDirectionalLightsOnlyAndObjectsOfOtherWeathersSwitchOff) {
  TestEngine engine(TestEngine::Fixtures() / "content_weather");
  auto* weather = engine.Get().GetResources().LoadAsset<WeatherConfig>("Rain");
  ASSERT_NE(weather, nullptr);
  // The weather is made current before the load so that the scene's weather objects find its
  // identifier when they first run.
  weather->ApplyPreLoad();
  engine.Get().GetSceneManager().LoadScene("scenes/Street");
  // The first step brings the scene in, and the second gives its objects a frame of their own
  // before they are looked at.
  engine.Step(2);
  // Camera and lights can only be recoloured once the scene holding them is in, so this has to
  // follow the steps.
  weather->Apply();
  EXPECT_EQ(Camera::Main(engine.Get())->backgroundColor, Color::FromBytes(0x30, 0x40, 0x50));
  EXPECT_EQ(SceneObject::Find(engine.Get(), "Sun")->GetComponent<Light>()->color, Color::FromBytes(0x80, 0x90, 0xA0));
  EXPECT_EQ(SceneObject::Find(engine.Get(), "Lamp")->GetComponent<Light>()->color, Color(1, 0, 0, 1)) << "a point light keeps its colour";
  EXPECT_TRUE(SceneObject::Find(engine.Get(), "Puddles")->ActiveSelf());
  EXPECT_FALSE(SceneObject::Find(engine.Get(), "Snowmen")->ActiveSelf());
  EXPECT_FALSE(SceneObject::Find(engine.Get(), "AnyWeather")->ActiveSelf()) << "no identifier matches only an absent one";
}

// Loads the same street with no weather applied. The current identifier is then absent, so the
// object without one matches it and stays, while Puddles has one and switches off.
TEST(WeatherTest, ObjectWithoutIdentifierStaysWhileNoWeatherWasApplied) {
  TestEngine engine(TestEngine::Fixtures() / "content_weather");
  engine.Get().GetSceneManager().LoadScene("scenes/Street");
  engine.Step(2);
  EXPECT_TRUE(SceneObject::Find(engine.Get(), "AnyWeather")->ActiveSelf());
  EXPECT_FALSE(SceneObject::Find(engine.Get(), "Puddles")->ActiveSelf());
}

// For each weather in the level list, plays its first level and expects its objects and fog, then
// loads the same scene under a different weather and expects those objects hidden.
TEST(WeatherTest, EachShippedWeatherShowsItsOwnObjectsAndFogAndNoOtherWeatherShowsThem) {
  TestEngine engine;
  const std::vector<GameConfig::LevelInfo>& levels = GameConfig::GetGameConfig(engine.Get())->Levels().Scenes;
  std::map<std::string, int> firstLevel;  // weather id -> index of its first level
  // The emplace call leaves an existing key alone, so the first level of a weather wins: for snow,
  // rain, snow the map holds snow at 0 and rain at 1. Levels without a weather are left out.
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i].Weather) firstLevel.emplace(levels[i].Weather->UniqueId(), static_cast<int>(i));
  EXPECT_GE(firstLevel.size(), 4u) << "snow, rain, dusk and fog at least";
  for (const auto& [id, index] : firstLevel) {
    const GameConfig::LevelInfo& info = levels[static_cast<std::size_t>(index)];
    GameController::LaunchLevel(engine.Get(), index);
    engine.Step(2);
    std::vector<WeatherObject*> own;
    for (WeatherObject* w : FindObjectsOfType<WeatherObject>(engine.Get(), true))
      if (w->WeatherUniqueId() == id) own.push_back(w);
    // Without this an empty list would pass the loop below with nothing checked.
    ASSERT_FALSE(own.empty()) << info.Scene << " has objects of its weather " << id;
    for (WeatherObject* w : own) EXPECT_TRUE(w->GetSceneObject().ActiveInHierarchy()) << info.Scene;
    const RenderSettings& look = engine.Get().Service<RenderSettings>();
    EXPECT_TRUE(look.fog) << id;
    EXPECT_LT(look.fogStartDistance, look.fogEndDistance) << id;

    // The same scene under another weather hides them from their first frame.
    const WeatherConfig* other = nullptr;
    // The loop does not stop at a match, so the last differing identifier in the map's sorted
    // order is taken. With a, b, c and d, the first three are each paired with d, and d with c.
    for (const auto& [otherId, otherIndex] : firstLevel)
      if (otherId != id) other = levels[static_cast<std::size_t>(otherIndex)].Weather;
    // The count of four above does not end the test when it fails, so with a single weather this
    // check is what keeps the null pointer from being used.
    ASSERT_NE(other, nullptr);
    // The scene is loaded directly because LaunchLevel would make the level's own weather current
    // again.
    other->ApplyPreLoad();
    engine.Get().GetSceneManager().LoadScene(info.Scene);
    engine.Step(2);
    int shown = 0;
    for (WeatherObject* w : FindObjectsOfType<WeatherObject>(engine.Get(), true))
      if (w->WeatherUniqueId() == id && w->GetSceneObject().ActiveInHierarchy()) ++shown;
    EXPECT_EQ(shown, 0) << info.Scene << " under " << other->UniqueId();
  }
}

namespace {
// Copies the weather identifier at the moment the event is raised, whatever the event's argument;
// a later call overwrites it. The pointer is not owned.
struct WeatherAtLoad {
  const GlobalEvents* events;
  std::string seen;
  void Record(bool) { seen = events->WeatherUniqueId; }
};
}  // namespace

TEST(StartupTest, TheLoadsListenersSeeTheNewLevelsWeather) {
  TestEngine engine;
  GameConfig* config = GameConfig::GetGameConfig(engine.Get());
  ASSERT_NE(config, nullptr);
  const GameConfig::LevelInfo& second = config->Levels().Scenes.at(1);
  ASSERT_NE(second.Weather, nullptr);
  GlobalEvents& events = GlobalEvents::Of(engine.Get());
  // A marker no level sets: if the event came before the new weather was made current, the
  // listener would record this text.
  events.WeatherUniqueId = "the old weather";
  WeatherAtLoad atLoad{&events, {}};
  events.OnChangeSplashState.Subscribe<&WeatherAtLoad::Record>(&atLoad);
  // No step follows, so the event has to be raised inside this call for the listener to see
  // anything.
  GameController::LaunchLevel(engine.Get(), 1);
  // The subscription holds the address of a local object, so it is taken back before that object
  // goes out of scope.
  events.OnChangeSplashState.Unsubscribe<&WeatherAtLoad::Record>(&atLoad);
  EXPECT_EQ(atLoad.seen, second.Weather->UniqueId());
}

TEST(StartupTest, ALevelThatCannotBeLoadedIsSkippedForTheNextOne) {
  // Declared before the engine, so the folder outlives it. The test spoils a level file, which is
  // why it works on a copy of the content.
  TempDir content;
  std::filesystem::copy(RAILSHOT_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
  TestEngine engine(content.Path());
  GameConfig* config = GameConfig::GetGameConfig(engine.Get());
  ASSERT_NE(config, nullptr);
  const auto& levels = config->Levels().Scenes;
  ASSERT_GE(levels.size(), 2u);
  // The temporary stream empties the old file, writes JSON whose array is never closed, and closes
  // at the end of the statement, so the broken file is on disk before the launch.
  std::ofstream(content.Path() / (levels[0].Scene + ".json")) << "{\"objects\": [";
  GameController::LaunchLevel(engine.Get(), 0);
  engine.Step();
  EXPECT_EQ(engine.Get().GetSceneManager().ActiveScenePath(), levels[1].Scene);
  // The message counts levels from one, so index 0 is reported as level 1.
  EXPECT_TRUE(engine.Log().Contains("Level 1 (" + levels[0].Scene + ") cannot be loaded; the next level of the list is launched"));
  // The weather must be that of the level that came in, not of the one that failed; a level
  // without a weather leaves an empty identifier.
  EXPECT_EQ(GlobalEvents::Of(engine.Get()).WeatherUniqueId, levels[1].Weather ? levels[1].Weather->UniqueId() : "");
}
