/*
 * Adds the layer's component types to the type table held by the given engine's resources, so each
 * engine needs its own call to know them.
 */
#include "weapons/registration.h"

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "weapons/ballistic_test.h"
#include "weapons/flying_bullet.h"
#include "weapons/handanimation.h"
#include "weapons/hands_script.h"
#include "weapons/hidden_camera_beh.h"
#include "weapons/preview_stage.h"
#include "weapons/weapon_model.h"

void RegisterWeapons(Engine& engine) {
  engine.GetResources().Types().Add<
      BallisticTest, FlyingBullet, Handanimation, HandsScript, HiddenCameraBeh, PreviewStage, WeaponModel>();
}
