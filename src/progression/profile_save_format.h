#pragma once
// The saved text of the profile: a compact JSON object with the keys in a fixed order, e.g.
//   {"Coins":5,"LevelIndex":2,"Weapons":[{"Name":"Axe","State":2,"AdsLeft":0}],"ActiveWeapon":"Axe",
//    "SpecialWeapon":{"ActiveWeapon":"","LevelsLeft":0,"LevelsTotal":0}}
// (one line). Reading leaves missing keys at their fresh values and ignores unknown ones; a weapon
// record that is not one is skipped and counts below zero read as zero, each with a warning.
#include <string>
#include <string_view>

class Profile;

namespace ProfileSaveFormat {
std::string Write(const Profile& profile);
// Fills a fresh profile from text. False, with `problem` saying what and where, when the text is
// not a profile (not JSON, not an object, a known top-level key with a value of the wrong kind).
[[nodiscard]] bool Read(std::string_view text, Profile& profile, std::string& problem);
// Read of a value as the settings store holds it, of the store's `kind` ("text", "blob",
// "integer", ...): a text, or a blob of the same bytes. The problem names a value of another kind.
[[nodiscard]] bool ReadStored(std::string_view bytes, std::string_view kind, Profile& profile, std::string& problem);
}  // namespace ProfileSaveFormat
