#pragma once
// Every layer of the game registered with an engine, in the order the layers stack.
class Engine;

void RegisterGameLayers(Engine& engine);
