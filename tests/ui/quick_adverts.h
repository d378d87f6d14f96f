#pragma once
// Rewarded adverts that load at once and are watched to the end in a few frames.
#include "platform/ads/test_ad_network.h"
#include "services/ads_manager.h"
#include "support/test_engine.h"

inline void UseQuickAdverts(TestEngine& engine) {
  TestAdNetworkSettings s;
  s.mode = TestAdMode::Watch;
  s.loadDelay = 0.05f;
  s.videoLength = 0.1f;
  s.closeDelay = 0.05f;
  engine.Get().Service<TestAdNetwork>().Configure(s);
  AdsManager::Init(engine.Get());
  engine.Advance(0.2f);
}
