/*
 * Shows or deletes the profile kept in the settings store, and reports the result as an exit code.
 * RunProfileCommand checks the words, finds the folder and opens the store, read-only for showing
 * and writable for a reset, then hands over to Show or Reset. Both first ask whether the profile's
 * key exists and treat a missing profile as success. The streams are passed in, so the caller
 * decides where answers come from and where text goes.
 */
#include "app/profile_command.h"

#include <memory>

#include "platform/quoted.h"
#include "platform/storage/settings_store.h"
#include "core/saturating.h"
#include "progression/game_progress.h"
#include "progression/profile_save_format.h"

namespace fs = std::filesystem;

namespace {
// A saved profile is a few hundred bytes; one of megabytes is shown cut.
constexpr std::size_t SAVED_TEXT_LIMIT = 20000;
constexpr const char* USAGE = "usage: railshot profile show | railshot profile reset [--yes]";

std::string_view StateName(WeaponState state) {
  for (const auto& e : EnumNames<WeaponState>::Entries())
    if (e.value == state) return e.name;
  // Reached for a value with no entry in the name table, so the listing goes on with a mark in its
  // place.
  return "?";
}

void Print(const Profile& p, std::ostream& out) {
  out << "Coins: " << p.Coins << "\n";
  // The index counts from 0 and players count from 1: index 4 is shown as level 5.
  out << "Level: " << SaturatingAdd(p.LevelIndex, 1) << " (index " << p.LevelIndex << ")\n";
  out << "Chosen weapon: " << (p.ActiveWeapon.empty() ? "(the default weapon)" : Shown(p.ActiveWeapon)) << "\n";
  // The pointer may be null, so it is tested before IsActive is asked.
  if (p.SpecialWeapon && p.SpecialWeapon->IsActive())
    out << "Special weapon: " << Shown(p.SpecialWeapon->ActiveWeapon) << ", " << p.SpecialWeapon->LevelsLeft << " of "
        << p.SpecialWeapon->LevelsTotal << " levels left\n";
  else
    out << "Special weapon: none\n";
  out << "Weapons:" << (p.Weapons.empty() ? " none" : "") << "\n";
  for (const Weapon& w : p.Weapons) {
    out << "  " << Shown(w.Name) << ": " << StateName(w.State);
    if (w.State != WeaponState::Available) out << ", " << w.AdsLeft << " adverts to watch";
    out << "\n";
  }
}

int Show(const SettingsStore& store, std::ostream& out, std::ostream& err) {
  if (!store.HasKey(GameProgress::PROFILE_FILE)) {
    out << "No saved profile in " << store.File().string() << "\n";
    return 0;
  }
  std::string kind;
  // The kind is filled in along with the bytes, and ReadStored needs both to read the profile.
  const std::string text = store.GetBytes(GameProgress::PROFILE_FILE, &kind).value_or("");
  out << "Saved profile in " << store.File().string() << "\n";
  Profile profile;
  std::string problem;
  const bool readable = ProfileSaveFormat::ReadStored(text, kind, profile, problem);
  if (readable) Print(profile, out);
  else err << "The saved profile cannot be read: " << problem << "\n";
  // Printed even when the profile could not be read, since the raw text is then what is left to
  // look at. OneLine is given the limit so that a huge text is cut.
  out << "Saved text: " << OneLine(text, SAVED_TEXT_LIMIT) << "\n";
  return readable ? 0 : 1;
}

int Reset(SettingsStore& store, bool confirmed, std::istream& in, std::ostream& out) {
  if (!store.HasKey(GameProgress::PROFILE_FILE)) {
    out << "No saved profile in " << store.File().string() << "\n";
    return 0;
  }
  if (!confirmed) {
    out << "Delete the saved profile in " << store.File().string() << "? Coins, level and weapons are lost. [y/N] ";
    // The question has no line end, so it is flushed to be visible before the program waits for
    // input.
    out.flush();
    std::string answer;
    // At the end of the input the answer stays empty, which counts as no.
    std::getline(in, answer);
    if (answer != "y" && answer != "Y" && answer != "yes" && answer != "Yes") {
      out << "Nothing was deleted.\n";
      return 1;
    }
  }
  store.DeleteKey(GameProgress::PROFILE_FILE);
  // Looked up again, so the message below and exit code 0 depend on the key being gone.
  if (store.HasKey(GameProgress::PROFILE_FILE)) return 1;
  out << "The saved profile was deleted.\n";
  return 0;
}
}  // namespace

int RunProfileCommand(const std::vector<std::string>& args, const fs::path& dataDir, std::istream& in, std::ostream& out,
                      std::ostream& err) {
  // Only three forms pass: "show", "reset" and "reset --yes". Anything else, an extra word
  // included, prints the usage and returns 2.
  const bool show = args.size() == 1 && args[0] == "show";
  const bool reset = !args.empty() && args[0] == "reset" && (args.size() == 1 || (args.size() == 2 && args[1] == "--yes"));
  if (!show && !reset) {
    err << USAGE << "\n";
    return 2;
  }
  const fs::path folder = dataDir.empty() ? SettingsStore::DefaultDataDir() : dataDir;
  if (folder.empty()) {
    err << "No data folder: neither XDG_DATA_HOME nor HOME is set; give --data-dir\n";
    return 1;
  }
  // Looking must not create a store where there is none.
  std::error_code ec;
  // Covers a reset as well, which has nothing to delete then. The error_code form reports a
  // failure without throwing.
  if (!fs::exists(folder / SettingsStore::FILE_NAME, ec)) {
    out << "No saved profile in " << (folder / SettingsStore::FILE_NAME).string() << "\n";
    return 0;
  }
  std::string error;
  // Showing only reads: it works on a store that cannot be written, and changes nothing in it.
  std::unique_ptr<SettingsStore> store =
      show ? SettingsStore::OpenFolderToRead(folder, error) : SettingsStore::OpenFolder(folder, error);
  if (!store) {
    err << "The settings store cannot be used: " << error << "\n";
    return 1;
  }
  // Two words can only be "reset --yes" after the checks above, so the count alone tells that the
  // deletion is confirmed.
  return show ? Show(*store, out, err) : Reset(*store, args.size() == 2, in, out);
}
