#pragma once
// An authors' tool placed in a level scene: pressing T logs the progress bar's value (in percent)
// after winning its level, from its own copy of the weapon-unlock table, so a table can be tried
// out before it goes into the tuning data.
#include <vector>

#include "platform/component.h"
#include "progression/spetial_weapon.h"

class SpetialWeaponstest : public Component {
  RS_REFLECT(SpetialWeaponstest, Component)

 public:
  int level = 1;  // the level number, counted from 1
  std::vector<SpetialWeapon> spetialWeapon;

  void Update() override;

  static void Reflect(TypeBuilder<SpetialWeaponstest>& t) {
    t.Field("level", &SpetialWeaponstest::level).Field("spetialWeapon", &SpetialWeaponstest::spetialWeapon);
  }
};
