#pragma once
// Registers the services layer with an engine: the adverts and the analytics. Called once for each
// engine, after the layers below.
class Engine;

void RegisterServices(Engine& engine);
