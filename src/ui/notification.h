#pragma once
// A notification badge: its scene object is shown exactly while its handler says so.
#include "platform/component.h"
#include "ui/notification_handler.h"

class Notification : public Component {
  RS_REFLECT(Notification, Component)

 public:
  // Not owned: a shared asset, or a private copy kept by whoever put it here.
  ::NotificationHandler* NotificationHandler = nullptr;

  void Start() override;

  static void Reflect(TypeBuilder<Notification>& t) {
    t.Field("NotificationHandler", &Notification::NotificationHandler);
  }
};
