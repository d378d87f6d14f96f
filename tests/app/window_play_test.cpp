// A real window under Xvfb: the test clicks the main screen's target and, once the level is won,
// the victory window's Next, through SDL's own mouse events, and sees the second level load.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_session.h"
#include "core/events.h"
#include "platform/content/scene_manager.h"
#include "platform/device/application.h"
#include "platform/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/app_runner.h"
#include "support/temp_dir.h"
#include "ui/gui_manager.h"
#include "ui/window_main.h"
#include "ui/window_victory.h"

namespace {
constexpr const char* CHILD = "RAILSHOT_WINDOW_PLAY_CHILD";
// Mesa unloads its software GL driver when the window's context goes, before the leak check at
// exit, so the suppression file cannot match what the driver keeps; the sanitizer build's windowed
// run keeps every other check.
#ifdef __SANITIZE_ADDRESS__
constexpr const char* WINDOW_RUN_OPTIONS = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" ";
#else
constexpr const char* WINDOW_RUN_OPTIONS = "";
#endif

// A left click at a widget's centre, as the window system would send it.
void Click(const Component* widget) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  // Window size and drawable size can differ on a scaled display; the widget's centre is in
  // drawable pixels, while SDL's mouse events use window units.
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  const Vector2 p = widget->GetComponent<RectTransform>()->ScreenCenter();
  SDL_Event e{};
  e.button.windowID = SDL_GetWindowID(window);
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = int(p.x * float(ww) / float(dw));
  // Screen y grows upwards and SDL's grows downwards, hence the flip. With a drawable height of
  // 1000, a window height of 500 and p.y of 200, the click lands at (1000 - 200) * 500 / 1000 =
  // 400.
  e.button.y = int((float(dh) - p.y) * float(wh) / float(dh));
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    e.type = type;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
}

bool Visible(const Component* c) { return c && c->GetSceneObject().ActiveInHierarchy(); }
}  // namespace

TEST(WindowPlayTest, ClickingTheTargetThenNextLoadsTheSecondLevel) {
  if (!std::getenv(CHILD)) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed (./dev setup installs it)";
    TempDir data;
    const std::string command = std::string(WINDOW_RUN_OPTIONS) + CHILD + "=1 SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + data.Path().string() +
                                "' xvfb-run -a -s '-screen 0 800x1100x24' '" + std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=WindowPlayTest.* >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run in the window failed";
    return;
  }
  Options options;
  options.dataDir = (std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "railshot").string();
  GameSession session(options);
  ASSERT_TRUE(session.Start());
  Engine& engine = session.GetEngine();
  enum class Step { Target, Won, Next, Level2 } step = Step::Target;
  bool sawRunning = false;
  RunOptions run;
  run.frames = 60 * 60;
  run.afterFrame = [&](int) {
    GUIManager* gui = GUIManager::Existing(engine);
    if (!gui || gui->SplashShown() || engine.GetSceneManager().ActiveScenePath().empty()) return;
    auto* main = static_cast<WindowMain*>(gui->GetWindow(WinType::Main));
    auto* victory = static_cast<WindowVictory*>(gui->GetWindow(WinType::Victory));
    switch (step) {
      case Step::Target:
        if (engine.GetSceneManager().ActiveScenePath() != "scenes/Level1" || !Visible(main->_targetButton.Get())) return;
        Click(main->_targetButton.Get());
        step = Step::Won;
        break;
      case Step::Won:
        if (GlobalEvents::Of(engine).IsPaused()) return;
        sawRunning = true;
        // The battle itself is the bot's test; here the level counts as won, as its reset button would.
        GlobalEvents::Of(engine).OnLevelFinished.Raise();
        step = Step::Next;
        break;
      case Step::Next:
        if (gui->TopWindow() != victory) {
          if (gui->OpenedWindows().size() > 1) gui->CloseLastWindow();
          return;
        }
        if (!Visible(victory->_nextButton.Get())) return;
        Click(victory->_nextButton.Get());
        step = Step::Level2;
        break;
      case Step::Level2:
        if (engine.GetSceneManager().ActiveScenePath() == "scenes/Level2") Application::Quit(engine);
        break;
    }
  };
  EXPECT_EQ(RunFrames(engine, run), 0);
  EXPECT_TRUE(sawRunning) << "the click on the target started the level";
  EXPECT_EQ(engine.GetSceneManager().ActiveScenePath(), "scenes/Level2");
}
