#pragma once
// --level and --weapon: the saved profile is moved to a level and given a weapon in hand before the
// game starts, so that testers and the balance report can play any level with any weapon.
#include "app/options.h"

class Engine;

// False (after printing why) when the weapon is not in the catalogue.
bool ApplyStartChoices(Engine& engine, const Options& options);
