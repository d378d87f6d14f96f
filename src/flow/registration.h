#pragma once
// Registers the flow layer with an engine: start-up, the game configuration and the checks of the
// catalogue and the weathers. Called once for each engine, after the layers below.
class Engine;

void RegisterFlow(Engine& engine);
