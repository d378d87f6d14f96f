/*
 * Registers the material type, whose fields are described in its header.
 */
#include "platform/render/material.h"

RS_REGISTER(Material)
