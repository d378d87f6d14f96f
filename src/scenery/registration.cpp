/*
 * Adds the scenery layer's component types to the type registry held by the engine's resources.
 */
#include "scenery/registration.h"

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "scenery/death_reactions.h"
#include "scenery/dis_active_object.h"
#include "scenery/effect_base.h"
#include "scenery/explode_with_children.h"
#include "scenery/hit_feedback.h"
#include "scenery/level_end_sounds.h"
#include "scenery/scene_object_animation.h"
#include "scenery/scene_object_animation_script.h"
#include "scenery/scene_object_beh.h"
#include "scenery/scene_object_kill.h"
#include "scenery/visual_effect.h"
#include "scenery/weapon_effects.h"

void RegisterScenery(Engine& engine) {
  // VisualEffect is left out because its Subscribe is pure virtual, so it cannot be created by
  // itself; its two derived classes stand here instead. EffectBase can be listed, as its methods
  // have default bodies.
  engine.GetResources().Types().Add<
      DeathMaterial, DeathSound, Dissolve, HideColliders, HideWeapon, DisActiveObject, ExplodeWithChildren,
      HitFeedback, HitFlash, LevelEndSounds, SceneObjectAnimation, SceneObjectAnimationScript, SceneObjectBeh,
      SceneObjectKill, DamageEffect, FriendSaveEffect, EffectActivateObject, EffectAnimateEnemy, EffectBase,
      EffectChangeMaterial, EffectFreeze, EffectInstantiateObject>();
}
