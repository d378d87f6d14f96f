/*
 * Picks the one thing a run does from the parsed options and returns its exit code. Help and parse
 * errors end the run first, then come the content check, the named commands and, with none of
 * these, the game.
 */
#include "app/command_line.h"

#include <cstdio>

#include "app/bake_pictures.h"
#include "app/check_content.h"
#include "app/game_runner.h"
#include "app/level_pictures.h"
#include "app/profile_command.h"
#include "app/options.h"

int RunRailshot(int argc, char** argv) {
  const ParseResult parsed = ParseOptions(argc, argv);
  if (parsed.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "railshot: %s\n%s", parsed.error.c_str(), UsageText().c_str());
    return 2;
  }
  const Options& options = parsed.options;
  // Tested before the command words, so the check wins when both are given.
  if (options.checkContent) return RunCheckContent(options);
  if (!options.command.empty()) {
    if (options.command[0] == "profile") {
      // The first word is dropped, and the parsed --yes is put back as a word at the end: "profile
      // a b" with it becomes a, b, --yes.
      std::vector<std::string> args(options.command.begin() + 1, options.command.end());
      if (options.yes) args.push_back("--yes");
      return RunProfileCommand(args, options.dataDir);
    }
    // A wrong number of words fails these tests and ends in the message below, as "pictures"
    // without a folder does.
    if (options.command[0] == "bake-pictures" && options.command.size() == 1) return RunBakePictures(options);
    if (options.command[0] == "pictures" && options.command.size() == 2) return RunLevelPictures(options, options.command[1]);
    std::fprintf(stderr, "railshot: unknown command \"%s\"\n%s", options.command[0].c_str(), UsageText().c_str());
    return 2;
  }
  return RunGame(options);
}
