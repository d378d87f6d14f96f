// The railshot program's frames: headless with screenshots, and a real window under Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/resources.h"
#include "platform/render/texture.h"
#include "support/test_engine.h"

namespace fs = std::filesystem;

namespace {
int RunProgram(const std::string& prefix, const std::string& args) {
  // Runs keep their settings store out of the user's data folder.
  const std::string command = "XDG_DATA_HOME='" + ::testing::TempDir() + "' " + prefix + " '" RAILSHOT_BINARY "' " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / name;
  fs::remove_all(dir);
  return dir;
}

// Mesa unloads its software GL driver when the window's context goes, before the leak check at exit
// runs, so what the driver keeps for the process's life can no longer be matched to the driver by
// the suppression file. The windowed run of a sanitizer build keeps every other check.
#ifdef __SANITIZE_ADDRESS__
constexpr const char* WINDOW_RUN_OPTIONS = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" ";
#else
constexpr const char* WINDOW_RUN_OPTIONS = "";
#endif

bool OnPath(const std::string& program) { return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0; }

// The libraries the program opened on its way, by the dynamic loader's own account: one name a line.
std::string LibrariesOpenedBy(const std::string& args) {
  const fs::path log = fs::path(::testing::TempDir()) / "railshot_libraries.txt";
  fs::remove(log);
  const std::string command = "XDG_DATA_HOME='" + ::testing::TempDir() + "' LD_DEBUG=files '" RAILSHOT_BINARY "' " + args +
                              " >/dev/null 2>'" + log.string() + "'";
  if (std::system(command.c_str()) != 0) return "the run failed";
  std::ifstream in(log);
  std::string opened, line;
  while (std::getline(in, line))
    if (const auto at = line.find("file="); at != std::string::npos) opened += line.substr(at + 5, line.find(' ', at) - at - 5) + "\n";
  return opened;
}
}  // namespace

TEST(RailshotRunTest, HeadlessWritesEveryKthFrame) {
  TestEngine engine;  // for the picture loader
  const fs::path dir = FreshDir("railshot_headless_frames");
  ASSERT_EQ(RunProgram("", "--headless --frames 6 --every 3 --window 120x200 --screenshots '" + dir.string() + "'"), 0);
  EXPECT_TRUE(fs::exists(dir / "frame_00003.png"));
  EXPECT_TRUE(fs::exists(dir / "frame_00006.png"));
  EXPECT_FALSE(fs::exists(dir / "frame_00001.png"));
  Resources folder(dir);
  const Texture* frame = folder.LoadAsset<Texture>("frame_00006");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Width(), 120);
  EXPECT_EQ(frame->Height(), 200);
}

TEST(RailshotRunTest, OnlyARunThatDrawsOpensTheGpuAndNoHeadlessRunOpensSdl) {
  const std::string plain = LibrariesOpenedBy("--headless --frames 30");
  EXPECT_NE(plain.find("libsqlite3"), std::string::npos) << plain;
  for (const char* library : {"libSDL2", "libGLESv2", "libEGL"}) EXPECT_EQ(plain.find(library), std::string::npos) << library;
  const fs::path dir = FreshDir("railshot_library_frames");
  const std::string drawing = LibrariesOpenedBy("--headless --frames 2 --every 2 --window 120x200 --screenshots '" + dir.string() + "'");
  EXPECT_NE(drawing.find("libGLESv2"), std::string::npos) << drawing;
  EXPECT_NE(drawing.find("libEGL"), std::string::npos) << drawing;
  EXPECT_EQ(drawing.find("libSDL2"), std::string::npos) << drawing;
}

TEST(RailshotRunTest, BadDisplayOptionsAreRefused) {
  for (const char* args : {"--headless --frames 0", "--headless --frames x", "--window 540", "--window 10x10", "--every -1",
                           "--headless --screenshots"})
    EXPECT_EQ(RunProgram("", args), 2) << args;
}

TEST(RailshotRunTest, WindowOpensRendersAndQuitsUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (./dev setup installs it): no desktop smoke test";
  const fs::path dir = FreshDir("railshot_window_frames");
  ASSERT_EQ(RunProgram(std::string(WINDOW_RUN_OPTIONS) + "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 800x1000x24'",
                "--frames 20 --every 10 --window 270x480 --screenshots '" + dir.string() + "'"),
            0);
  TestEngine engine;
  Resources folder(dir);
  const Texture* frame = folder.LoadAsset<Texture>("frame_00020");
  ASSERT_NE(frame, nullptr) << "the window rendered its frames";
  EXPECT_EQ(frame->Width(), 270);
  EXPECT_EQ(frame->Height(), 480);
}
