/*
 * Turns a profile into JSON text and back. Write puts out every key, while the readers take known
 * keys one by one through ObjectReader, which stops at the first problem. That problem string is
 * shared by the top level and the SpecialWeapon object, so a fault in either rejects the whole
 * text, whereas each weapon record gets a string of its own and is merely skipped. A failed read
 * may leave the profile partly filled, so the caller must discard it, as GameProgress does.
 */
#include "progression/profile_save_format.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/log.h"
#include "platform/quoted.h"
#include "platform/storage/json_document.h"
#include "platform/storage/json_writer.h"
#include "progression/profile.h"

std::string ProfileSaveFormat::Write(const Profile& profile) {
  JsonWriter w;
  w.BeginObject().Key("Coins").Int(profile.Coins).Key("LevelIndex").Int(profile.LevelIndex);
  w.Key("Weapons").BeginArray();
  for (const Weapon& weapon : profile.Weapons)
    w.BeginObject()
        .Key("Name").String(weapon.Name)
        .Key("State").Int(static_cast<int>(weapon.State))
        .Key("AdsLeft").Int(weapon.AdsLeft)
        .EndObject();
  w.EndArray();
  w.Key("ActiveWeapon").String(profile.ActiveWeapon);
  // A profile that never used the record writes an empty one, so the key is present in every saved
  // text.
  const SpecialWeaponInfo special = profile.SpecialWeapon.value_or(SpecialWeaponInfo{});
  w.Key("SpecialWeapon").BeginObject();
  w.Key("ActiveWeapon").String(special.ActiveWeapon);
  w.Key("LevelsLeft").Int(special.LevelsLeft).Key("LevelsTotal").Int(special.LevelsTotal);
  w.EndObject().EndObject();
  return w.Text();
}

namespace {
std::string NumberText(const ContentValue& v) {
  char text[32];
  // 17 significant digits identify any double exactly, and the longest result fits in the buffer.
  std::snprintf(text, sizeof text, "%.17g", v.AsNumber());
  return text;
}

// Reads the known keys of one JSON object; the first problem wins and names the key's place.
class ObjectReader {
 public:
  // The problem string is held by reference and must be empty at the start, since a non-empty one
  // makes every read do nothing.
  ObjectReader(ContentValue object, std::string where, std::string& problem)
      : _object(object), _where(std::move(where)), _problem(problem) {}

  bool Ok() const { return _problem.empty(); }

  void Int(std::string_view key, int& out) {
    if (!Present(key)) return;
    const ContentValue v = _object.Get(key);
    // The range is checked before the cast, so a number too large for int is reported as a problem
    // and not silently changed.
    if (!v.IsInteger() || v.AsNumber() < INT_MIN || v.AsNumber() > INT_MAX) return Fail(key, "an integer", v);
    out = static_cast<int>(v.AsInteger());
  }
  // A count the player earns: any integer, read into 0..INT_MAX with a warning when outside.
  void Count(std::string_view key, int& out) {
    if (!Present(key)) return;
    const ContentValue v = _object.Get(key);
    if (!v.IsInteger()) return Fail(key, "an integer", v);
    const double read = v.AsNumber();
    if (read >= 0 && read <= INT_MAX) {
      out = static_cast<int>(v.AsInteger());
      return;
    }
    // Being out of range does not reject the profile: -5 coins read as 0 and 3000000000 as
    // 2147483647.
    out = read < 0 ? 0 : INT_MAX;
    Log::Warning("The saved profile's " + Place(key) + " is " + NumberText(v) + ", outside 0.." + std::to_string(INT_MAX) +
                 "; it reads as " + std::to_string(out));
  }
  void String(std::string_view key, std::string& out) {
    if (!Present(key)) return;
    const ContentValue v = _object.Get(key);
    if (!v.IsString()) return Fail(key, "a string", v);
    out = v.AsString();
  }
  // The value under key when it has the wanted kind; absent when missing or after a problem.
  std::optional<ContentValue> Value(std::string_view key, bool (ContentValue::*is)() const, const char* expected) {
    if (!Present(key)) return std::nullopt;
    const ContentValue v = _object.Get(key);
    // The kind test is passed in as a member function, so arrays and objects share this one check.
    if (!(v.*is)()) {
      Fail(key, expected, v);
      return std::nullopt;
    }
    return v;
  }
  std::string Place(std::string_view key) const { return _where + "\"" + std::string(key) + "\""; }

 private:
  // After a problem every key counts as missing, so later reads leave their targets alone and the
  // first message is kept.
  bool Present(std::string_view key) const { return Ok() && _object.Has(key); }
  void Fail(std::string_view key, const char* expected, const ContentValue& v) {
    _problem = Place(key) + " is " + v.KindName() + ", expected " + expected;
  }

  ContentValue _object;
  std::string _where;
  std::string& _problem;
};

// One entry of "Weapons"; false with `problem` naming the field when it is not a weapon record.
bool ReadWeapon(const ContentValue& item, const std::string& where, Weapon& weapon, std::string& problem) {
  if (!item.IsObject()) {
    problem = where + " is " + item.KindName() + ", expected an object";
    return false;
  }
  ObjectReader wr(item, where + ".", problem);
  // Starts from the fresh weapon's state, which remains when the key is missing.
  int state = static_cast<int>(weapon.State);
  wr.String("Name", weapon.Name);
  wr.Int("State", state);
  wr.Int("AdsLeft", weapon.AdsLeft);
  if (!wr.Ok()) return false;
  // Checked as an int, before the cast, so that no value outside the enum gets into a weapon.
  if (state < static_cast<int>(WeaponState::Locked) || state > static_cast<int>(WeaponState::Available)) {
    problem = wr.Place("State") + " is " + std::to_string(state) + ", expected 0, 1 or 2";
    return false;
  }
  weapon.State = static_cast<WeaponState>(state);
  return true;
}
}  // namespace

bool ProfileSaveFormat::ReadStored(std::string_view bytes, std::string_view kind, Profile& profile, std::string& problem) {
  if (kind == "text") return Read(bytes, profile, problem);
  if (kind == "blob") {
    // A blob may hold the same JSON bytes as a text, so it is tried first; only on failure is the
    // reason wrapped in a message about the kind.
    if (Read(bytes, profile, problem)) return true;
    problem = "stored as a blob of " + std::to_string(bytes.size()) + " bytes, not as text, and not a profile's text (" + problem + ")";
    return false;
  }
  // Any other kind is refused without parsing, even if its bytes would be valid JSON; the message
  // quotes a shortened form of the value.
  problem = "stored as " + std::string(kind == "integer" ? "an " : "a ") + std::string(kind) + " (" + OneLine(bytes, 40) +
            "), not as text";
  return false;
}

bool ProfileSaveFormat::Read(std::string_view text, Profile& profile, std::string& problem) {
  // An old message left here would make ObjectReader skip everything and the result come out
  // false.
  problem.clear();
  std::string parseError;
  const std::unique_ptr<JsonDocument> doc = JsonDocument::Parse(text, parseError);
  if (!doc) {
    problem = "not JSON: " + OneLine(parseError, 200);
    return false;
  }
  const ContentValue root = doc->Root();
  if (!root.IsObject()) {
    problem = std::string("expected a JSON object, found ") + root.KindName();
    return false;
  }
  ObjectReader r(root, "", problem);
  r.Count("Coins", profile.Coins);
  r.Count("LevelIndex", profile.LevelIndex);
  if (const auto weapons = r.Value("Weapons", &ContentValue::IsArray, "an array")) {
    for (std::size_t i = 0; i < weapons->Size(); ++i) {
      // One bad weapon record costs that weapon only, never the rest of the profile.
      const std::string where = r.Place("Weapons") + "[" + std::to_string(i) + "]";
      // Fresh for each record, so one bad weapon neither stops the outer reader nor affects the
      // next record.
      std::string recordProblem;
      Weapon weapon;
      if (!ReadWeapon(weapons->At(i), where, weapon, recordProblem)) {
        Log::Warning("The saved profile's weapon record " + where + " is skipped: " + recordProblem);
        continue;
      }
      profile.Weapons.push_back(std::move(weapon));
    }
  }
  r.String("ActiveWeapon", profile.ActiveWeapon);
  if (const auto special = r.Value("SpecialWeapon", &ContentValue::IsObject, "an object")) {
    SpecialWeaponInfo info;
    ObjectReader sr(*special, r.Place("SpecialWeapon") + ".", problem);
    sr.String("ActiveWeapon", info.ActiveWeapon);
    sr.Int("LevelsLeft", info.LevelsLeft);
    sr.Int("LevelsTotal", info.LevelsTotal);
    // Stored only when all its fields were read, so a half-read loan never enters the profile.
    if (sr.Ok()) profile.SpecialWeapon = info;
  }
  return problem.empty();
}
