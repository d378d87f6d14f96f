/*
 * Searches a scene's object tree for what would keep its level from being played and words each
 * problem as text. CheckScene first walks the positions, then gathers the components into one flat
 * list and looks there for way point chains, characters and a player. Problems are appended to the
 * caller's list, so one call can report several. HasStart repeats just the search for a start,
 * whether or not the scene looks like a level.
 */
#include "simulation/level_check.h"

#include <cmath>
#include <cstdio>

#include "platform/content/resources.h"
#include "platform/quoted.h"
#include "platform/scene_object.h"
#include "simulation/human_converter.h"
#include "simulation/player_converter.h"
#include "simulation/way_point_converter.h"

namespace {
void Collect(Transform& t, std::vector<const Component*>& out) {
  for (const auto& c : t.GetSceneObject().Components()) out.push_back(c.get());
  for (Transform* child : t.Children()) Collect(*child, out);
}

// A way point of the right type with nothing after it does not count, since it leads nowhere.
bool HasChainStart(const std::vector<const Component*>& all, WayPointConverter::WayPointType type) {
  for (const Component* c : all)
    if (auto* w = dynamic_cast<const WayPointConverter*>(c); w && w->Type() == type && w->NextWayPoint()) return true;
  return false;
}

std::string Position(Vector3 p) {
  char text[96];
  std::snprintf(text, sizeof text, "[%g, %g, %g]", p.x, p.y, p.z);
  return text;
}

// The first object (and its descendants) standing out of reach, each once with its path.
void CheckReach(const Transform& t, const std::string& parent, std::vector<std::string>& problems) {
  const std::string path = parent.empty() ? Shown(t.GetSceneObject().Name()) : parent + "/" + Shown(t.GetSceneObject().Name());
  const Vector3 p = t.Position();
  // Written as a negated test so that a NaN coordinate, for which each comparison is false, is
  // reported too.
  if (!(std::abs(p.x) <= LevelCheck::REACH && std::abs(p.y) <= LevelCheck::REACH && std::abs(p.z) <= LevelCheck::REACH)) {
    problems.push_back(path + ": position: " + Position(p) + " is out of reach (a scene lies within " +
                       std::to_string(static_cast<int>(LevelCheck::REACH)) + " m of its origin)");
    // Children are skipped once their ancestor is reported, so one misplaced root gives one
    // problem and not one for each descendant.
    return;
  }
  for (const Transform* child : t.Children()) CheckReach(*child, path, problems);
}
}  // namespace

void LevelCheck::CheckScene(const std::vector<SceneObject*>& roots, std::vector<std::string>& problems) {
  for (const SceneObject* r : roots) CheckReach(r->GetTransform(), "", problems);
  std::vector<const Component*> all;
  for (SceneObject* r : roots) Collect(r->GetTransform(), all);
  bool level = false, friends = false;
  for (const Component* c : all) {
    // One way point or character is enough to make the scene a level; a scene with neither needs
    // no start.
    level |= dynamic_cast<const WayPointConverter*>(c) || dynamic_cast<const HumanConverter*>(c);
    friends |= dynamic_cast<const FriendConverter*>(c) != nullptr;
  }
  if (level && !HasChainStart(all, WayPointConverter::WayPointType::Start)) problems.push_back(LevelCheck::NO_START);
  // The game makes the player at the start way point once a level has none.
  for (const Component* c : all)
    if (dynamic_cast<const PlayerConverter*>(c)) {
      problems.push_back(Shown(c->GetSceneObject().GetTransform().Path(), 160) +
                         ": PlayerConverter: the level holds a player: the game makes the player itself, and with one in the "
                         "scene the level would never start");
      break;
    }
  if (friends && !HasChainStart(all, WayPointConverter::WayPointType::StartFriend))
    problems.push_back("the level has friends but no friends' start way point (type StartFriend with a next way point)");
}

bool LevelCheck::HasStart(const std::vector<SceneObject*>& roots) {
  std::vector<const Component*> all;
  for (SceneObject* r : roots) Collect(r->GetTransform(), all);
  return HasChainStart(all, WayPointConverter::WayPointType::Start);
}
