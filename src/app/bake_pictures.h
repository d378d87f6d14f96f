#pragma once
// `railshot bake-pictures`: renders every catalogue weapon from its own template through the
// preview rig and writes its three pictures (unlocked, locked, outline) into the content folder,
// under pictures/weapons/, by the names its WeaponConfig gives them. Prints a progress bar.
#include "app/options.h"

int RunBakePictures(const Options& options);
