#pragma once
// A switch: on or off, showing `graphic` while on; a click flips it. Value-changed actions run
// whenever the value changes, by a tap or by SetIsOn.
#include <functional>
#include <vector>

#include "platform/scene_object.h"
#include "platform/ui/selectable.h"

class Toggle : public Selectable {
  RS_REFLECT(Toggle, Selectable)

 public:
  using Action = std::function<void(bool)>;
  Handle<SceneObject> graphic;

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on);
  void AddValueChangedAction(Action action) { _valueChanged.push_back(std::move(action)); }

  void Awake() override;
  void Click() override;

  static void Reflect(TypeBuilder<Toggle>& t) { t.Field("graphic", &Toggle::graphic).Field("isOn", &Toggle::_isOn); }

 private:
  void ShowGraphic();
  bool _isOn = true;
  std::vector<Action> _valueChanged;
};
