#pragma once
// A test engine on the services fixtures whose analytics outboxes go to a fresh temporary folder.
#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics/analytics_services.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

struct OutboxFolder {
  TempDir dir;

  // The lines of a service's outbox; none when it was never written.
  std::vector<std::string> Lines(const std::string& service) const {
    std::vector<std::string> lines;
    std::ifstream in(dir.Path() / "analytics" / (service + ".jsonl"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

struct AnalyticsFixture {
  OutboxFolder outbox;  // made before the engine and removed after it, which flushes buffered events
  TestEngine engine{TestEngine::Fixtures() / "services"};
  AnalyticsFixture() { Analytics::SetDataFolder(engine.Get(), outbox.dir.Path()); }
};
