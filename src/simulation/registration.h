#pragma once
// Registers the simulation layer with an engine: the characters, the way points, the triggers and
// the ragdolls, and the check of a level scene. Called once for each engine, after the layers
// below.
class Engine;

void RegisterSimulation(Engine& engine);
