#pragma once
// Registers the scenery layer with an engine: the hit and death effects, the scene object
// animations and the destructible scenery. Called once for each engine, after the layers below.
class Engine;

void RegisterScenery(Engine& engine);
