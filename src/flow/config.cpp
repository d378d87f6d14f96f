/*
 * Loads the two configuration assets on first use and keeps a handle to each for later calls.
 * GetGameConfig returns nullptr when the load fails and tries again on the next call, while
 * BuildSettings::Get falls back to default settings.
 */
#include "flow/config.h"

#include <cstdlib>

#include "core/constants.h"
#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"

RS_REGISTER(GameConfig)
RS_REGISTER(BuildSettings)

GameConfig* GameConfig::GetGameConfig() {
  if (GameConfig* c = _loaded.Get()) return c;
  GameConfig* c = Engine::Current().GetResources().LoadAsset<GameConfig>("GameConfig");
  if (c) Log::Warning(">> Loaded GameConfig " + c->Name());
  _loaded = c;
  return c;
}

const BuildSettings& BuildSettings::Get() {
  if (BuildSettings* s = _loaded.Get()) return *s;
  // Static, because a reference to it may be returned and must outlive this call.
  static BuildSettings fallback;
  BuildSettings* s = Engine::Current().GetResources().LoadAsset<BuildSettings>("BuildSettings");
  if (!s) s = &fallback;
  // Comes after the choice of asset or fallback, so the environment wins over either.
  if (const char* v = std::getenv("RAILSHOT_PRIVACYPOLICY")) s->PrivacyPolicy = v;
  _loaded = s;
  return *s;
}

const std::string& Constants::PRIVACY_POLICY() { return BuildSettings::Get().PrivacyPolicy; }
