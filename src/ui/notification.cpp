/*
 * Links a badge to its handler through a handle, since the handler may outlive the badge.
 */
#include "ui/notification.h"

#include "platform/scene_object.h"

void Notification::Start() {
  if (!NotificationHandler) return;
  Handle<SceneObject> badge(&GetSceneObject());
  NotificationHandler->Init([badge](bool visible) {
    if (SceneObject* o = badge.Get()) o->SetActive(visible);
  });
}
