#pragma once
// The content check of the windows: the window manager's template holds one window of every kind
// the game opens, so that no window is taken for another (a template of one window put in place of
// another's) and none the game asks for is missing.
#include <string>
#include <vector>

class Resources;

void CheckWindows(Resources& resources, std::vector<std::string>& problems);
