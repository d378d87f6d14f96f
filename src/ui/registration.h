#pragma once
// Registers the ui layer with an engine: the window manager, the windows and their views, the
// check of the windows, and the hook through which start-up creates the window manager. Called
// once for each engine, after the layers below.
class Engine;

void RegisterUi(Engine& engine);
