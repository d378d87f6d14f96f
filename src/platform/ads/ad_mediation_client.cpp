#include "platform/ads/ad_mediation_client.h"

#include "platform/ads/test_ad_network.h"
#include "platform/engine.h"

std::string AdError::ToString() const { return std::to_string(code) + ": " + description; }

namespace AdMediation {
// The desktop build has no outside ad service; the local network serves in its place.
AdMediationClient& Client(Engine& engine) { return engine.Service<TestAdNetwork>(); }
bool InEditor(Engine& engine) { return engine.Service<TestAdNetwork>().Settings().mode == TestAdMode::Editor; }
}  // namespace AdMediation
