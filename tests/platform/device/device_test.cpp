/*
 * Exercises the static Device calls for vibration, web addresses and network state, and the escape
 * handler that Application keeps for an engine. The vibration count, the rumble callback and the
 * browser command belong to the process and outlive a single test. So the count is compared with
 * its value at the start, and the callback and the command are replaced before their test ends.
 */
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/device/application.h"
#include "platform/device/device.h"
#include "platform/log.h"
#include "support/test_engine.h"

TEST(DeviceTest, VibrationRumblesWhereItCanAndAlwaysCounts) {
  LogCapture log;
  const int before = Device::VibrationCount();
  Device::Vibrate();
  EXPECT_EQ(Device::VibrationCount(), before + 1);
  ASSERT_EQ(log.Matching("Vibrate").size(), 1u);
  EXPECT_EQ(log.Lines().back().level, LogLevel::Info);

  int rumbles = 0;
  bool rumbleWorks = true;
  // The callback's result tells Vibrate whether the device rumbled: true leaves the log alone,
  // false adds a line. The count rises in both cases.
  Device::SetRumble([&] {
    ++rumbles;
    return rumbleWorks;
  });
  Device::Vibrate();
  EXPECT_EQ(rumbles, 1);
  EXPECT_EQ(log.Matching("Vibrate").size(), 1u) << "a rumble needs no log line";
  rumbleWorks = false;
  Device::Vibrate();
  EXPECT_EQ(log.Matching("Vibrate").size(), 2u) << "a failed rumble falls back to the log";
  // The callback holds references to two locals, so it has to go before they leave scope; a later
  // Vibrate would otherwise call into dead variables.
  Device::SetRumble(nullptr);
  EXPECT_EQ(Device::VibrationCount(), before + 3);
}

TEST(DeviceTest, OnlyWebAddressesAreOpened) {
  const struct {
    const char* url;
    bool opens;
  } cases[] = {{"https://example.com/privacy", true}, {"http://example.com", true}, {"HTTPS://Example.com/a?b=c", true},
               {"file:///etc/passwd", false},          {"javascript:alert(1)", false}, {"ftp://example.com", false},
               {"https://", false},                    {"http:///etc/passwd", false},  {"https://exa mple.com", false},
               {"https://a.com/\nrm -rf", false},      {"-https://a.com", false},      {"", false}};
  for (const auto& c : cases) EXPECT_EQ(Device::IsWebAddress(c.url), c.opens) << c.url;

  LogCapture log;
  EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
  // Stops the test here if nothing was logged, since the next line reads element 0.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
}

TEST(DeviceTest, WebAddressReachesTheBrowserAsOneArgument) {
  const auto record = std::filesystem::path(::testing::TempDir()) / "railshot_opened_url";
  // A record left by an earlier run would end the wait below at once and be read as this run's
  // result.
  std::filesystem::remove(record);
  // A child process inherits the environment, so the variable has to be set before OpenURL starts
  // the script.
  setenv("RAILSHOT_URL_RECORD", record.c_str(), 1);
  Device::SetBrowserCommand((TestEngine::Fixtures() / "device" / "record_url.sh").string());
  // A shell would act on &, $( ), ;, | and the backquotes, so finding them all unchanged in the
  // record shows that none took part.
  const std::string url = "https://example.com/privacy?a=1&b=$(id);c|d`e`";
  ASSERT_TRUE(Device::OpenURL(url));
  // The browser runs detached; wait for it to have written.
  for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Device::SetBrowserCommand("xdg-open");
  std::ifstream in(record);
  std::string opened((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(opened, url) << "the address arrives unchanged, never read by a shell";
}

TEST(DeviceTest, ReachableWhenANonLoopbackInterfaceIsUp) {
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  sockaddr packet{};
  packet.sa_family = AF_PACKET;
  // Both flags are needed: IFF_UP alone is an interface that is enabled but has no carrier, as in
  // the row with the cable out.
  const unsigned up = IFF_UP | IFF_RUNNING;
  const struct {
    const char* name;
    unsigned flags;
    sockaddr* address;
    bool reachable;
  } cases[] = {{"lo", up | IFF_LOOPBACK, reinterpret_cast<sockaddr*>(&v4), false},
               {"eth0", up, reinterpret_cast<sockaddr*>(&v4), true},
               {"wlan0", up, reinterpret_cast<sockaddr*>(&v6), true},
               {"eth0", IFF_UP, reinterpret_cast<sockaddr*>(&v4), false},  // cable out
               {"eth0", 0, reinterpret_cast<sockaddr*>(&v4), false},
               {"eth0", up, &packet, false},  // a link without an address
               {"eth0", up, nullptr, false}};
  for (const auto& c : cases) {
    // Each case is a list of two entries with loopback first, so the answer depends on the walk
    // going past "lo" to the entry under test. The entry's own ifa_next stays null and ends the
    // list.
    ifaddrs loopback{};
    loopback.ifa_name = const_cast<char*>("lo");
    loopback.ifa_flags = up | IFF_LOOPBACK;
    loopback.ifa_addr = reinterpret_cast<sockaddr*>(&v4);
    ifaddrs entry{};
    entry.ifa_name = const_cast<char*>(c.name);
    entry.ifa_flags = c.flags;
    entry.ifa_addr = c.address;
    loopback.ifa_next = &entry;
    EXPECT_EQ(Device::AnyNetworkInterfaceUp(&loopback), c.reachable) << c.name << " flags " << c.flags;
  }
  EXPECT_FALSE(Device::AnyNetworkInterfaceUp(nullptr));
}

TEST(DeviceTest, EscapeRunsTheInstalledHandler) {
  TestEngine engine;
  int closed = 0;
  // With no handler installed, Escape does nothing. The same holds after the handler is set to
  // nullptr, so of three calls only the middle one counts.
  Application::HandleEscape(engine.Get());
  Application::SetEscapeHandler(engine.Get(), [&] { ++closed; });
  Application::HandleEscape(engine.Get());
  Application::SetEscapeHandler(engine.Get(), nullptr);
  Application::HandleEscape(engine.Get());
  EXPECT_EQ(closed, 1);
}
