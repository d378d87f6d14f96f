#pragma once
// The options of the railshot command.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/bot_skill.h"
#include "platform/log.h"

struct Options {
  bool headless = false;
  std::optional<int> frames;  // stop after this many frames
  int fps = 60;
  std::uint64_t seed = 1;
  std::string contentDir;  // empty: the shipped content
  std::string dataDir;     // empty: the default data folder
  LogLevel logLevel = LogLevel::Info;
  bool checkContent = false;
  int autoplay = 0;
  BotSkill bot = BotSkill::Expert();  // --bot-skill, then the single knobs over it
  Bot::Taps botTaps = Bot::Taps::Input;
  std::optional<int> startLevel;  // counted from 1; the saved profile moves there
  std::string weapon;             // a catalogue name; the saved profile holds it
  std::string screenshots;
  int screenshotEvery = 60;
  std::string ads = "watch";
  int windowWidth = 540;
  int windowHeight = 960;
  std::vector<std::string> command;  // "profile show" and the like
  bool yes = false;
  bool stats = false;  // a debug stats line at every scene load, for long runs
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood
  bool help = false;
};

ParseResult ParseOptions(int argc, char** argv);
std::string UsageText();
