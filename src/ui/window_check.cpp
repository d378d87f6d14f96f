/*
 * Checks the window manager's template that the game config names. One pass over its windows notes
 * the first of each kind and reports repeats; a second looks for kinds the game opens that were
 * not found. Findings are appended to the caller's list, and nothing is changed in the template.
 */
#include "ui/window_check.h"

#include <map>

#include "flow/config.h"
#include "platform/content/resources.h"
#include "platform/quoted.h"
#include "platform/scene_object.h"
#include "ui/window_base.h"

namespace {
// The kinds of window the game opens (Weapons has no window of its own).
constexpr WinType OPENED[] = {WinType::Main,  WinType::Victory,   WinType::Defeat,       WinType::Store,
                              WinType::Settings, WinType::NewWeapon, WinType::SpecialWeapon};

std::string NameOf(WinType type) {
  for (const auto& e : EnumNames<WinType>::Entries())
    if (e.value == type) return std::string(e.name);
  return "?";
}

}  // namespace

void CheckWindows(Resources& resources, std::vector<std::string>& problems) {
  if (!resources.Has("GameConfig", TypeOf<GameConfig>())) return;  // reported with the asset itself
  SceneObject* manager = resources.LoadAsset<GameConfig>("GameConfig")->GUIManager();
  if (!manager) return;  // the game runs without windows, saying so
  const std::string where = resources.TemplateFile(manager->Name()) + ": ";
  std::map<WinType, const WindowBase*> first;
  // Passing true takes in inactive objects, which matters because windows are authored inactive.
  for (const WindowBase* w : manager->GetComponentsInChildren<WindowBase>(true)) {
    // emplace keeps the entry already there, so a third window of a kind is also reported against
    // the first.
    const auto [found, isNew] = first.emplace(w->Type, w);
    if (!isNew)
      problems.push_back(where + Shown(w->GetSceneObject().GetTransform().Path(), 160) + ": " + w->GetTypeInfo()->name + ".Type: a second " + NameOf(w->Type) +
                         " window, beside " + Shown(found->second->GetSceneObject().GetTransform().Path(), 160) + " (a template of another window?)");
  }
  for (const WinType type : OPENED)
    if (!first.count(type))
      problems.push_back(where + Shown(manager->Name()) + ": no " + NameOf(type) + " window: the game opens one");
}
