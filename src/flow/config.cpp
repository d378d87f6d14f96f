/*
 * Finds the game configuration and the build settings by asset name and keeps both in session
 * state of the engine. GetGameConfig can return null, which callers must test; a failed lookup is
 * tried again on the next call. BuildSettings::Get has a fallback object to return instead.
 */
#include "flow/config.h"

#include <cstdlib>

#include "core/constants.h"
#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace {
// What the engine's game uses: looked up once.
struct ConfigInUse {
  Handle<GameConfig> gameConfig;
  BuildSettings* buildSettings = nullptr;  // the content's, or the fallback
  BuildSettings fallback;
};
}  // namespace

GameConfig* GameConfig::GetGameConfig(Engine& engine) {
  Handle<GameConfig>& loaded = engine.Session<ConfigInUse>().gameConfig;
  if (GameConfig* c = loaded.Get()) return c;
  GameConfig* c = engine.GetResources().LoadAsset<GameConfig>("GameConfig");
  if (c) Log::Warning(">> Loaded GameConfig " + c->Name());
  loaded = c;
  return c;
}

const BuildSettings& BuildSettings::Get(Engine& engine) {
  ConfigInUse& config = engine.Session<ConfigInUse>();
  if (config.buildSettings) return *config.buildSettings;
  BuildSettings* s = engine.GetResources().LoadAsset<BuildSettings>("BuildSettings");
  if (!s) s = &config.fallback;
  // Read once, before the result is cached: a later change of the variable has no effect.
  if (const char* v = std::getenv("RAILSHOT_PRIVACYPOLICY")) s->PrivacyPolicy = v;
  config.buildSettings = s;
  return *s;
}

const std::string& Constants::PRIVACY_POLICY(Engine& engine) { return BuildSettings::Get(engine).PrivacyPolicy; }
