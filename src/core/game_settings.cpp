/*
 * Looks the asset up by content name and cross-casts it to GameSettings, giving nullptr if it does
 * not implement that interface.
 */
#include "core/game_settings.h"

#include "platform/asset.h"
#include "platform/content/resources.h"
#include "platform/engine.h"

const GameSettings* GameSettings::Get() {
  return dynamic_cast<const GameSettings*>(Engine::Current().GetResources().LoadAsset(ASSET_NAME, TypeOf<Asset>()));
}
