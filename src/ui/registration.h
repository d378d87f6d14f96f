#pragma once
// Registers the user interface with an engine: the hook through which start-up creates the window
// manager.
class Engine;

void RegisterUi(Engine& engine);
