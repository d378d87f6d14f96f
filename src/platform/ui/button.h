#pragma once
// A button: an ordered list of click actions, run when a tap is released on it (in the input stage
// of the frame) while it is interactable.
#include <functional>
#include <vector>

#include "platform/ui/selectable.h"

class Button : public Selectable {
  RS_REFLECT(Button, Selectable)

 public:
  using Action = std::function<void()>;
  void AddClickAction(Action action) { _clickActions.push_back(std::move(action)); }
  void ClearClickActions() { _clickActions.clear(); }

  // Runs the actions in order when interactable; actions added by an action run from the next click.
  void Click() override;

  static void Reflect(TypeBuilder<Button>&) {}

 private:
  std::vector<Action> _clickActions;
};
