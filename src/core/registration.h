#pragma once
// Registers the core layer with an engine: the coroutine runner and the weathers. Called once for
// each engine, after the layers below.
class Engine;

void RegisterCore(Engine& engine);
