#pragma once
// Opacity and interactivity of a widget subtree. Its values are read whenever the subtree is
// drawn or hit, so they may change every frame.
#include "platform/component.h"

class CanvasGroup : public Component {
  RS_REFLECT(CanvasGroup, Component)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha).Field("interactable", &CanvasGroup::interactable).Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  }
};
