/*
 * Switching a group on or off reports a layout change to the UiModule.
 */
#include "platform/ui/canvas_group.h"

#include "platform/ui/ui_module.h"

void CanvasGroup::OnEnable() { UiModule::LayoutChanged(*this); }
void CanvasGroup::OnDisable() { UiModule::LayoutChanged(*this); }
