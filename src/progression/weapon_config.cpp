/*
 * Registers the weapon asset type; its accessors are inline in the header.
 */
#include "progression/weapon_config.h"

RS_REGISTER(WeaponConfig)
