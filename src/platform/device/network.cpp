/*
 * Judges reachability from the system's list of interfaces alone, without sending anything.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/device/device.h"

namespace Device {
bool AnyNetworkInterfaceUp(const ifaddrs* interfaces) {
  for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
    // An entry may come without an address, so the pointer is tested before the family is read.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
    if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
    const int family = i->ifa_addr->sa_family;
    // Entries of other families, such as link-layer ones, do not count as a connection.
    if (family == AF_INET || family == AF_INET6) return true;
  }
  return false;
}

NetworkReachability InternetReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  const bool up = AnyNetworkInterfaceUp(list);
  // The list belongs to the caller of getifaddrs and is freed once the answer is known.
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
}  // namespace Device
