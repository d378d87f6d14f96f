#pragma once
// Network reachability: whether the device has some connection at the moment.
namespace Device {
// True when some network interface other than loopback is up and has an address.
bool IsInternetReachable();
}  // namespace Device
