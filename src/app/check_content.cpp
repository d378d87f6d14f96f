#include "app/check_content.h"

#include <cstdio>

#include "platform/content/resources.h"
#include "platform/engine.h"

int RunCheckContent(const Options& options) {
  EngineSettings settings;
  settings.contentDir = options.contentDir;
  Engine engine(settings);
  const std::vector<std::string> problems = engine.GetResources().CheckAll();
  for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  if (problems.empty()) {
    std::printf("content OK: %s\n", engine.GetResources().ContentDir().string().c_str());
    return 0;
  }
  std::printf("%zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
              engine.GetResources().ContentDir().string().c_str());
  return 1;
}
