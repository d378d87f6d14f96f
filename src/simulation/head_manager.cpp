/*
 * Registers the three marker components with the reflection system.
 */
#include "simulation/head_manager.h"

RS_REGISTER(HeadManager)
RS_REGISTER(HeadTag)
RS_REGISTER(ColliderHitManager)
