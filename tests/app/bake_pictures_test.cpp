// The catalogue's pictures: baked from the weapon templates by the command, and checked by the
// content check.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/content/resources.h"
#include "platform/render/texture.h"
#include "support/command_run.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace fs = std::filesystem;

namespace {
CommandRun Railshot(const std::string& args) { return RunRailshotCommand(args); }

// Changes the first occurrence only. A failed ASSERT returns from this helper alone: the file
// stays as it was and the calling test carries on with the failure recorded.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  std::string s = text.str();
  const std::size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << file;
  s.replace(at, from.size(), to);
  std::ofstream(file) << s;
}

// These 11 names go with the "11/11" expected from the bake's progress bar; a weapon added to the
// catalogue changes both.
const char* const WEAPONS[] = {"Pistol", "Knife", "Axe", "Bow", "Shotgun", "Crossbow",
                               "Spear", "Rifle", "Bazooka", "Minigun", "Harpoon"};
}  // namespace

TEST(BakePictures, EveryCatalogueWeaponGetsItsThreePicturesAndTheCheckNamesAMissingOne) {
  TempDir dir;
  const fs::path content = dir.Path() / "content";
  fs::copy(RAILSHOT_CONTENT_DIR, content, fs::copy_options::recursive);
  // With the pictures gone, the first check has something to report, and the ones loaded later
  // must come from this bake.
  fs::remove_all(content / "pictures" / "weapons");

  const CommandRun missing = Railshot("--check-content --content " + content.string());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("assets/weapons/Axe.json: _lockedSprite: the weapon \"Axe\" has no picture \"Axe_locked\""),
            std::string::npos)
      << missing.output;

  const CommandRun bake = Railshot("--content " + content.string() + " bake-pictures");
  // A machine that cannot render offscreen skips the rest; the check for missing pictures above
  // has already run by then.
  if (bake.output.find("needs offscreen rendering") != std::string::npos) GTEST_SKIP() << bake.output;
  ASSERT_EQ(bake.status, 0) << bake.output;
  EXPECT_NE(bake.output.find("[########################] 11/11"), std::string::npos) << bake.output;
  const CommandRun checked = Railshot("--check-content --content " + content.string());
  EXPECT_EQ(checked.status, 0) << checked.output;

  TestEngine engine(content);
  Resources& resources = engine.Get().GetResources();
  for (const char* weapon : WEAPONS) {
    const std::string name(weapon);
    const Texture* tile = resources.LoadAsset<Texture>(name + "_tile");
    const Texture* locked = resources.LoadAsset<Texture>(name + "_locked");
    const Texture* outline = resources.LoadAsset<Texture>(name + "_outline");
    ASSERT_TRUE(tile && locked && outline) << name;
    int covered = 0, darkCovered = 0;
    // Four bytes a pixel with alpha last. Pixels with alpha under 200, such as soft edges, are not
    // counted as part of the weapon.
    for (std::size_t i = 0; i < tile->Pixels().size(); i += 4) {
      if (tile->Pixels()[i + 3] < 200) continue;
      ++covered;
      const auto* d = &locked->Pixels()[i];
      // Dark means that the three channels add up to less than 150: 40, 45 and 50 give 135 and
      // count, 60, 50 and 45 give 155 and do not. The shared index `i` needs both pictures to have
      // the same size and layout.
      darkCovered += d[3] >= 200 && d[0] + d[1] + d[2] < 150;
    }
    EXPECT_GT(covered, 300) << name << ": the weapon shows in its picture";
    EXPECT_EQ(darkCovered, covered) << name << ": the locked picture is dark wherever the weapon is";
    // Byte 3 is the alpha of the first pixel, a corner that the weapon must leave empty.
    EXPECT_EQ(tile->Pixels()[3], 0) << name << ": transparent around the weapon";
    EXPECT_EQ(outline->Pixels()[3], 0) << name;
  }

  // An unlock row giving away a weapon the player cannot hold.
  fs::copy_file(content / "assets" / "weapons" / "Knife.json", content / "assets" / "weapons" / "Dagger.json");
  // The copied Knife file gives Dagger a config of its own, so the complaint expected here is
  // about where the weapon is offered, not about a missing asset.
  Replace(content / "templates" / "GameDataManager.json", R"("weaponConfig": "Rifle"})",
          R"("weaponConfig": "Rifle"}, {"name": "Dagger", "levelIndex": 21, "weaponConfig": "Dagger"})");
  const CommandRun orphan = Railshot("--check-content --content " + content.string());
  EXPECT_EQ(orphan.status, 1);
  EXPECT_NE(orphan.output.find("spetialWeapon[7].weaponConfig: \"Dagger\" is on no store page and is no special weapon"),
            std::string::npos)
      << orphan.output;
}
