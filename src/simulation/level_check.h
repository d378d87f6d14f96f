#pragma once
// What a level scene must hold to be played: a start for the player (and no player: the game makes
// it), a way to safety for its friends, every object within reach. A scene that breaks this is refused before it is played (and
// by the content check); the level list's check asks for a start in every listed scene, whatever
// else it holds.
#include <string>
#include <vector>

class SceneObject;

namespace LevelCheck {
// How far from its origin anything of a scene may stand, in metres: a level is a few hundred
// metres long, and physics past this loses its precision.
inline constexpr float REACH = 10000;

// The problems of a scene that the level in it would have (none for a scene that holds no level).
void CheckScene(const std::vector<SceneObject*>& roots, std::vector<std::string>& problems);
// Whether the player's chain of way points starts somewhere (a Start with a next way point).
bool HasStart(const std::vector<SceneObject*>& roots);
// The problem of a listed level without a start.
inline constexpr const char* NO_START =
    "the level has no start way point (a WayPointConverter of type Start with a next way point)";
}  // namespace LevelCheck
