#pragma once
// Runs the railshot command as a person would, with its exit status and everything it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct CommandRun {
  int status = -1;
  std::string output;
};

// `environment` is put in front of the command, e.g. "XDG_DATA_HOME='/tmp/x'".
inline CommandRun RunRailshotCommand(const std::string& args, const std::string& environment = "") {
  const std::string command = environment + " " + std::string(RAILSHOT_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  CommandRun run;
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
