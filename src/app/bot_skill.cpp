#include "app/bot_skill.h"

#include <cstdio>

BotSkill BotSkill::Novice() { return {0.7f, 0.8f, 26}; }
BotSkill BotSkill::Casual() { return {0.45f, 0.55f, 16}; }
BotSkill BotSkill::Expert() { return {0.25f, 0.3f, 6}; }

std::optional<BotSkill> BotSkill::Preset(std::string_view name) {
  if (name == "novice") return Novice();
  if (name == "casual") return Casual();
  if (name == "expert") return Expert();
  return std::nullopt;
}

std::string BotSkill::Describe() const {
  if (*this == Novice()) return "novice";
  if (*this == Casual()) return "casual";
  if (*this == Expert()) return "expert";
  char text[96];
  std::snprintf(text, sizeof text, "reaction %.2f s, a tap every %.2f s, aim error %g px", reactionSeconds, tapInterval,
                aimErrorPixels);
  return text;
}
