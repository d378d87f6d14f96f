/*
 * Shows and hides a window through its scene object; IsVisible also needs its parents to be
 * active.
 */
#include "ui/window_base.h"

#include "platform/scene_object.h"

void WindowBase::OnShow(const WindowArgs&) { GetSceneObject().SetActive(true); }
void WindowBase::OnClose() { GetSceneObject().SetActive(false); }
bool WindowBase::IsVisible() const { return GetSceneObject().ActiveInHierarchy(); }
