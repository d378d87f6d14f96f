#include "app/check_content.h"

#include <cstdio>

#include "app/game_layers.h"
#include "flow/play_check.h"
#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/quoted.h"

int RunCheckContent(const Options& options) {
  EngineSettings settings;
  settings.contentDir = options.contentDir;
  Engine engine(settings);
  RegisterGameLayers(engine);
  const std::vector<std::string> problems = PlayCheck::CheckContent(engine.GetResources());
  const std::string folder = OneLine(engine.GetResources().ContentDir().string());
  for (const std::string& p : problems) std::printf("%s\n", OneLine(p).c_str());
  if (problems.empty()) {
    std::printf("content OK: %s\n", folder.c_str());
    return 0;
  }
  std::printf("%zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s", folder.c_str());
  return 1;
}
