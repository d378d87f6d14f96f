#include "platform/ui/canvas_group.h"

#include "platform/ui/ui_module.h"

void CanvasGroup::OnEnable() { UiModule::LayoutChanged(); }
void CanvasGroup::OnDisable() { UiModule::LayoutChanged(); }
