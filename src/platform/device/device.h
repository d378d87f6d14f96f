#pragma once
// Services of the device the game runs on: vibration, the web browser, the network.
#include <functional>
#include <string>
#include <string_view>

struct ifaddrs;

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

namespace Device {
// Rumbles a game controller where the window found one (in the browser: the phone's vibration),
// otherwise only logs. Every call counts.
void Vibrate();
int VibrationCount();
// The window installs this when a controller can rumble; it returns false when the rumble failed.
void SetRumble(std::function<bool()> rumble);

// Opens an http or https address in the system's browser, started directly (no shell); in the
// browser build, in a new tab. Any other address is refused with a warning. True when the browser
// was started (or the tab opened).
bool OpenURL(std::string_view url);
bool IsWebAddress(std::string_view url);
// The program given the address as its only argument (by default "xdg-open").
void SetBrowserCommand(std::string program);

// Reachable when some interface other than loopback is up and running with an address; in the
// browser, when the browser says it is online.
NetworkReachability InternetReachability();
bool AnyNetworkInterfaceUp(const ifaddrs* interfaces);
}  // namespace Device
