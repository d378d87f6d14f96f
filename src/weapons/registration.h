#pragma once
// Registers the weapons layer with an engine: the weapon models, the hands, the projectiles and
// the preview rig. Called once for each engine, after the layers below.
class Engine;

void RegisterWeapons(Engine& engine);
