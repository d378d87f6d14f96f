#pragma once
// Registers the progression layer with an engine: the tuning data, the weapons and the store
// pages. Called once for each engine, after the layers below.
class Engine;

void RegisterProgression(Engine& engine);
