#pragma once
// What sets a weapon apart beyond its model's damage, speed and arc: declared by the weapon's entry
// in the catalogue, honoured by the weapon in hand. The defaults make a plain weapon.
#include "platform/type_info.h"

struct WeaponTraits {
  RS_RECORD(WeaponTraits)
  // Real seconds between two shots; 0: the game's AttackDelay.
  float fireInterval = 0;
  // Instant shots: rays per shot, spread evenly at random within a cone of this half angle.
  int pellets = 1;
  float spreadDegrees = 0;
  // Characters a hit goes on through behind the first, within pierceReach units of it.
  int pierce = 0;
  float pierceReach = 6;
  // A hit hurts every other character within this many units of it, with the full damage.
  float blastRadius = 0;
  // The push of a hit, as a multiple of the game's push forces.
  float push = 1;

  static void Reflect(TypeBuilder<WeaponTraits>& t) {
    t.Field("fireInterval", &WeaponTraits::fireInterval).Field("pellets", &WeaponTraits::pellets);
    t.Field("spreadDegrees", &WeaponTraits::spreadDegrees).Field("pierce", &WeaponTraits::pierce);
    t.Field("pierceReach", &WeaponTraits::pierceReach).Field("blastRadius", &WeaponTraits::blastRadius);
    t.Field("push", &WeaponTraits::push);
  }
};
