#include "platform/device/network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Device {
bool IsInternetReachable() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (const ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
    const int family = a->ifa_addr->sa_family;
    reachable = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return reachable;
}
}  // namespace Device
