#pragma once
// The check of content for play: every file (Resources::CheckAll, with the checks each layer adds)
// and what play itself needs of them: the start-up scene starts the game, the level list names
// levels that can be played, and the player can be made. --check-content prints it, and the game
// runs it before it starts, so that what the check refuses is never played.
#include <string>
#include <vector>

class Resources;

namespace PlayCheck {
// The content checks of the flow: the weapon catalogue and the weathers.
void CheckCatalogue(Resources& resources, std::vector<std::string>& problems);
void CheckWeathers(Resources& resources, std::vector<std::string>& problems);
// Every problem, each naming its file.
std::vector<std::string> CheckContent(Resources& resources);
}  // namespace PlayCheck
