// The device services of the browser build: a new tab for web addresses, the browser's online flag.
#include <emscripten.h>

#include "platform/device/device.h"
#include "platform/log.h"
#include "platform/quoted.h"

namespace {
// "noopener": the opened page gets no handle back to the game's page.
EM_JS(int, OpenTab, (const char* url), {
  try {
    window.open(UTF8ToString(url), "_blank", "noopener");
    return 1;
  } catch (e) {
    console.error("railshot: could not open a tab: " + e);
    return 0;
  }
});

EM_JS(int, BrowserOnline, (), { return navigator.onLine ? 1 : 0; });
}  // namespace

namespace Device {
bool OpenURL(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Warning("Refused to open " + Quoted(std::string(url)) + ": only http and https addresses are opened");
    return false;
  }
  const std::string address(url);
  if (OpenTab(address.c_str())) return true;
  Log::Warning("Could not open a tab for " + address);
  return false;
}

NetworkReachability InternetReachability() {
  return BrowserOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
}  // namespace Device
