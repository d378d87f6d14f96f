#pragma once
// `railshot profile show` prints the saved profile; `railshot profile reset [--yes]` deletes it
// after asking (or at once with --yes). The game's other settings stay.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

// `args`: the words after "profile". `dataDir`: the folder of the settings store; empty means the
// default one. Returns the process exit code: 0 done, 1 failed or declined, 2 bad arguments.
int RunProfileCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                      std::istream& in = std::cin, std::ostream& out = std::cout, std::ostream& err = std::cerr);
