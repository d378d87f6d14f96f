/*
 * Registers EnemyConfig with the reflection system; its code is all inline.
 */
#include "simulation/enemy_config.h"

RS_REGISTER(EnemyConfig)
