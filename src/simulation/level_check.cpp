// A level scene must give the player a start, and its friends a way to safety; a scene that breaks
// this is refused before it is played (and by the content check).
#include "platform/content/resources.h"
#include "platform/scene_object.h"
#include "simulation/human_converter.h"
#include "simulation/way_point_converter.h"

namespace {
void Collect(Transform& t, std::vector<const Component*>& out) {
  for (const auto& c : t.GetSceneObject().Components()) out.push_back(c.get());
  for (Transform* child : t.Children()) Collect(*child, out);
}

bool HasChainStart(const std::vector<const Component*>& all, WayPointConverter::WayPointType type) {
  for (const Component* c : all)
    if (auto* w = dynamic_cast<const WayPointConverter*>(c); w && w->Type() == type && w->NextWayPoint()) return true;
  return false;
}

void CheckLevel(const std::vector<SceneObject*>& roots, std::vector<std::string>& problems) {
  std::vector<const Component*> all;
  for (SceneObject* r : roots) Collect(r->GetTransform(), all);
  bool level = false, friends = false;
  for (const Component* c : all) {
    level |= dynamic_cast<const WayPointConverter*>(c) || dynamic_cast<const HumanConverter*>(c);
    friends |= dynamic_cast<const FriendConverter*>(c) != nullptr;
  }
  if (level && !HasChainStart(all, WayPointConverter::WayPointType::Start))
    problems.push_back("the level has no start way point (a WayPointConverter of type Start with a next way point)");
  if (friends && !HasChainStart(all, WayPointConverter::WayPointType::StartFriend))
    problems.push_back("the level has friends but no friends' start way point (type StartFriend with a next way point)");
}

const bool registered = (Resources::AddSceneValidator(CheckLevel), true);
}  // namespace
