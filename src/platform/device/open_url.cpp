/*
 * Starts the browser program with the address as a plain argument, using two forks and execvp,
 * after refusing anything but web addresses.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "platform/device/device.h"
#include "platform/log.h"
#include "platform/quoted.h"

namespace {
std::string& BrowserCommand() {
  static std::string command = "xdg-open";
  return command;
}
}  // namespace

namespace Device {
void SetBrowserCommand(std::string program) { BrowserCommand() = std::move(program); }

bool OpenURL(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Warning("Refused to open " + Quoted(std::string(url)) + ": only http and https addresses are opened");
    return false;
  }
  const std::string address(url);
  const std::string program = BrowserCommand();
  // Two forks: the browser is adopted by init, so no child is left to reap.
  const pid_t child = fork();
  if (child < 0) {
    Log::Warning("Could not start the browser for " + address);
    return false;
  }
  if (child == 0) {
    if (fork() == 0) {
      char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(address.c_str()), nullptr};
      execvp(argv[0], argv);
    }
    // The grandchild gets here only if execvp failed. _exit skips the exit handlers and stdio
    // flushing that belong to the parent.
    _exit(0);
  }
  int status = 0;
  // Waits only for the first child, which exits right after forking.
  waitpid(child, &status, 0);
  return true;
}
}  // namespace Device
