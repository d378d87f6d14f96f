#pragma once
// How well the headless bot plays: the three things that set a person's thumb apart from a machine's.
// A preset names a kind of player; each knob can still be set on its own after it.
#include <optional>
#include <string>
#include <string_view>

struct BotSkill {
  // Seconds from an enemy coming into view to the first tap at it: a person has to notice it.
  float reactionSeconds = 0;
  // The shortest time between two taps in battle, in real seconds: the pace a thumb keeps up. Taps
  // come a little slower than this, never faster; the game drops those closer than its own fire rate.
  float tapInterval = 0;
  // The largest distance, in screen pixels along each axis, between the head aimed at and the tap.
  float aimErrorPixels = 0;

  // The presets, from the least to the most skilled:
  //   novice  someone on their first day with the game: it takes most of a second to spot a new
  //           enemy, taps a little more than once a second, and often lands beside the head;
  //   casual  the player the game is balanced for, playing on a phone on the way home: quick enough,
  //           two taps a second, on the head or the shoulders;
  //   expert  a practised thumb: a quarter of a second to react, as fast as the weapons allow, and
  //           nearly always on the head.
  static BotSkill Novice();
  static BotSkill Casual();
  static BotSkill Expert();
  // The preset of that name, or nothing.
  static std::optional<BotSkill> Preset(std::string_view name);
  // "novice", "casual" or "expert" for a preset's values, otherwise the values themselves.
  std::string Describe() const;

  bool operator==(const BotSkill&) const = default;
};
