/*
 * Stores three settings with no behaviour of its own and exposes them to content by name; an alpha
 * of 1 changes nothing.
 */
#pragma once
// Opacity and interactivity of a widget subtree.
#include "platform/component.h"

class CanvasGroup : public Component {
  RS_REFLECT(CanvasGroup, Component)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  static void Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha).Field("interactable", &CanvasGroup::interactable).Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  }
};
