/*
 * Loads the configuration as a plain Asset and cross-casts it to the interface; an asset of
 * another class yields nullptr.
 */
#include "core/game_settings.h"

#include "platform/asset.h"
#include "platform/content/resources.h"
#include "platform/engine.h"

const GameSettings* GameSettings::Get(Engine& engine) {
  return dynamic_cast<const GameSettings*>(engine.GetResources().LoadAsset(ASSET_NAME, TypeOf<Asset>()));
}
