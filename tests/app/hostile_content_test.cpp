// Broken content as a content designer (or a fuzzer) makes it: the check refuses it with a line
// naming the file, and the game refuses to start on it with the same line and exit status 1,
// never hanging or crashing in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "support/command_run.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Reads the whole file, lets the edit change it in memory and writes it back. The input stream is
// a temporary that closes at the end of the parsing statement, so the file is no longer being read
// when the output stream truncates it.
void EditJson(const fs::path& file, const std::function<void(json&)>& edit) {
  json j = json::parse(std::ifstream(file));
  edit(j);
  std::ofstream(file) << j.dump(1);
}

// Searches one level of an object list, not the children, so a nested object takes a nested call.
// It returns a reference, so that edits reach the caller's document. An object without a name
// counts as "" and is passed over.
json& Named(json& objects, const std::string& name) {
  for (json& o : objects)
    if (o.value("name", "") == name) return o;
  // Marks the test failed but goes on; the first element is returned only because a reference has
  // to refer to something.
  ADD_FAILURE() << "no object " << name;
  return objects[0];
}

// Finds the first component of the type in the object's own list and returns it by reference, with
// the same fallback as Named. A template file has its object at the root, so there the parsed
// document itself is passed.
json& Component(json& object, const std::string& type) {
  for (json& c : object["components"])
    if (c["type"] == type) return c;
  ADD_FAILURE() << "no component " << type;
  return object["components"][0];
}

// One way to break the content, with the complaint it must cause. `apply` gets the root of a fresh
// copy of the content, so a row can neither rely on nor suffer from what another row changed.
struct Mutation {
  const char* name;
  std::function<void(const fs::path& content)> apply;
  std::string expected;  // one whole line of the check's output contains it
};

// The expected texts start with the file's path relative to the content folder, then lead to the
// object and field and end with the reason. They are compared literally, so rewording a message in
// the program means changing its row here.
const Mutation MUTATIONS[] = {
    {"a level outside the content folder",
     [](const fs::path& c) {
       // Index 1 is the second level of the list, and the message repeats the same zero-based
       // index.
       EditJson(c / "assets/GameConfig.json", [](json& j) { j["_levelsSettings"]["Scenes"][1]["Scene"] = "../outside/Level2"; });
     },
     "assets/GameConfig.json: _levelsSettings.Scenes[1].Scene: the level \"../outside/Level2\" cannot be loaded"},
    {"a level without a scene",
     [](const fs::path& c) { EditJson(c / "assets/GameConfig.json", [](json& j) { j["_levelsSettings"]["Scenes"][2]["Scene"] = ""; }); },
     "assets/GameConfig.json: _levelsSettings.Scenes[2].Scene: no scene is named"},
    {"an empty level list",
     [](const fs::path& c) { EditJson(c / "assets/GameConfig.json", [](json& j) { j["_levelsSettings"]["Scenes"] = json::array(); }); },
     "assets/GameConfig.json: _levelsSettings.Scenes: the level list is missing or empty"},
    {"a weather that does not exist",
     [](const fs::path& c) { EditJson(c / "assets/GameConfig.json", [](json& j) { j["_levelsSettings"]["Scenes"][0]["Weather"] = "Hail"; }); },
     "assets/GameConfig.json: _levelsSettings.Scenes[0].Weather: no asset named \"Hail\""},
    {"a level with no objects", [](const fs::path& c) { std::ofstream(c / "scenes/Level1.json") << R"({"objects": []})"; },
     "scenes/Level1.json: the level has no start way point (a WayPointConverter of type Start with a next way point); it is "
     "level 1 of GameConfig"},
    {"a start out of reach",
     [](const fs::path& c) {
       // W0 is a child of WayPoints, hence the two nested lookups. 1e32 still fits a float, whose
       // limit is about 3.4e38, so it is the 10000 m range that refuses it and not the reading of
       // the number.
       EditJson(c / "scenes/Level1.json", [](json& j) { Named(Named(j["objects"], "WayPoints")["children"], "W0")["position"] = {1e32, 0, 0}; });
     },
     "scenes/Level1.json: WayPoints/W0: position: [1e+32, 0, 0] is out of reach (a scene lies within 10000 m of its origin)"},
    {"a level that holds a player",
     [](const fs::path& c) { EditJson(c / "scenes/Level1.json", [](json& j) { j["objects"].push_back({{"template", "Player"}}); }); },
     "scenes/Level1.json: Player: PlayerConverter: the level holds a player: the game makes the player itself, and with one in "
     "the scene the level would never start"},
    {"a start-up scene without its loader",
     [](const fs::path& c) {
       // Removes only the GameLoader and leaves the splash object with its other components, so
       // the one thing to complain about is the missing loader.
       EditJson(c / "scenes/Startup.json", [](json& j) {
         json& components = Named(j["objects"], "Splash")["components"];
         components.erase(std::remove_if(components.begin(), components.end(), [](const json& x) { return x["type"] == "GameLoader"; }),
                          components.end());
       });
     },
     "scenes/Startup.json: no object has a GameLoader: the splash would show and the game never start"},
    {"a splash that never ends",
     [](const fs::path& c) {
       // A well-formed number, refused only for lying outside the field's range of 0 to 60.
       EditJson(c / "scenes/Startup.json", [](json& j) { Component(Named(j["objects"], "Splash"), "GameLoader")["_animationDuration"] = 1e9; });
     },
     "scenes/Startup.json: Splash: GameLoader._animationDuration: the number 1e+09 is outside 0..60"},
    {"coins per enemy at the edge of an integer",
     [](const fs::path& c) {
       // The largest 32-bit signed integer: adding even 1 to it would overflow. The message prints
       // it with six significant digits, as 2.14748e+09.
       EditJson(c / "templates/GameDataManager.json", [](json& j) { Component(j, "GameDataManager")["GoldPerEnemy"] = 2147483647; });
     },
     "templates/GameDataManager.json: GameDataManager: GameDataManager.GoldPerEnemy: the number 2.14748e+09 is outside 0..1e+09"},
    {"a window's template in place of another's",
     [](const fs::path& c) { fs::copy_file(c / "templates/windows/WindowNewWeapon.json", c / "templates/windows/WindowSettings.json",
                                           fs::copy_options::overwrite_existing); },
     "templates/GUIManager.json: GUIManager: no Settings window: the game opens one"},
    {"a player template without its components", [](const fs::path& c) { std::ofstream(c / "templates/Player.json") << R"({"name": "Player"})"; },
     "templates/Player.json: Player: the player template has no PlayerConverter"},
    {"a weapon template without WeaponModel", [](const fs::path& c) { std::ofstream(c / "templates/weapons/Bow.json") << R"({"name": "Bow"})"; },
     "assets/weapons/Bow.json: _template: the template \"Bow\" has no WeaponModel on its root"},
    {"a weapon whose template is the player",
     [](const fs::path& c) { EditJson(c / "assets/weapons/Pistol.json", [](json& j) { j["_template"]["template"] = "Player"; }); },
     "assets/weapons/Pistol.json: _template: the template \"Player\" holds a HandsScript (on Player/CameraPoint/Hands), which "
     "instantiates the weapon in hand: the weapon would instantiate itself without end"},
    {"a game data template that is the player",
     [](const fs::path& c) { EditJson(c / "assets/GameConfig.json", [](json& j) { j["_gameDataManager"]["template"] = "Player"; }); },
     "assets/GameConfig.json: _gameDataManager: the template \"Player\" holds a HandsScript (on Player/CameraPoint/Hands), which "
     "instantiates the weapon in hand: the game data would be made again while it is made, without end"},
    {"a projectile that is the player",
     [](const fs::path& c) {
       // The projectile is copied at every shot, so a player used as one would bring its own
       // hands, and with them another weapon, each time.
       EditJson(c / "templates/weapons/Pistol.json", [](json& j) { Component(j, "WeaponModel")["_bullet"] = {{"template", "Player"}}; });
     },
     "templates/weapons/Pistol.json: Pistol: WeaponModel._bullet: the projectile \"Player\" holds a HandsScript (on "
     "Player/CameraPoint/Hands), which instantiates the weapon in hand: every shot would make another weapon in hand"},
    {"a weapon preview that is a player",
     [](const fs::path& c) {
       // The copy is renamed to match its new file, which leaves the missing HiddenCameraBeh as
       // the thing to report.
       json player = json::parse(std::ifstream(c / "templates/Player.json"));
       player["name"] = "HiddenCamera";
       std::ofstream(c / "templates/HiddenCamera.json") << player.dump(1);
     },
     "templates/HiddenCamera.json: HiddenCamera: the preview template \"HiddenCamera\" has no HiddenCameraBeh on its root"},
    {"a template that includes itself through another",
     [](const fs::path& c) {
       // Neither template includes itself directly; it takes both edits to close the ring, so a
       // check that compared a template only with its own children would not find it.
       EditJson(c / "templates/Enemy.json", [](json& j) { j["children"].push_back({{"template", "Friend"}}); });
       EditJson(c / "templates/Friend.json", [](json& j) { j["children"].push_back({{"template", "Enemy"}}); });
     },
     "templates/Friend.json: Friend/Enemy: template \"Enemy\" includes itself (Enemy -> Friend -> Enemy)"},
    {"a component type of a million letters",
     [](const fs::path& c) {
       // The message must keep the first 80 letters and give the full length instead of printing
       // the whole name. This is the row that the limit on the output's size below is meant for.
       EditJson(c / "scenes/Level3.json", [](json& j) { j["objects"][0]["components"].push_back({{"type", std::string(1'000'000, 'Q')}}); });
     },
     "scenes/Level3.json: Main Camera: " + std::string(80, 'Q') + "... (1000000 bytes): unknown component type"},
    {"a name that would break the line and colour the terminal",
     [](const fs::path& c) {
       // The name holds a real line break and a real escape byte, while the expected text is a raw
       // string with backslashes spelled out. The row passes only if the program prints both as
       // visible escapes on one line.
       EditJson(c / "scenes/Level3.json", [](json& j) { j["objects"][0]["components"].push_back({{"type", "Light\n[E] forged\x1b[31m"}}); });
     },
     R"(scenes/Level3.json: Main Camera: Light\n[E] forged\x1b[31m: unknown component type)"},
};

// Looks for the text within single lines, so a message broken over two lines does not count as
// found. Empty output gives false.
bool HasLineWith(const std::string& output, const std::string& text) {
  for (std::size_t at = 0; at < output.size();) {
    // The last line may lack a line break; find then gives npos, and the minimum turns that into
    // the end of the output.
    const std::size_t end = std::min(output.find('\n', at), output.size());
    if (std::string_view(output).substr(at, end - at).find(text) != std::string_view::npos) return true;
    // Steps over the line break. For "ab\ncd" the lines start at 0 and 3, and then 6 is past the
    // size of 5 and ends the loop.
    at = end + 1;
  }
  return false;
}
}  // namespace

// Runs the real program twice on each broken copy, first as a check and then as a game. The
// expectations do not stop the loop, so one run of the test shows every row that fails.
TEST(HostileContent, TheCheckAndTheGameRefuseTheSameContentWithTheSameLine) {
  const fs::path content = fs::path(::testing::TempDir()) / "content";
  // The paths stand in single quotes so that a space in the temporary folder's name does not split
  // the argument.
  const std::string data = "--data-dir '" + (fs::path(::testing::TempDir()) / "data").string() + "'";
  for (const Mutation& m : MUTATIONS) {
    SCOPED_TRACE(m.name);
    // Clears the previous row's copy. Without this the copy below would fail on files that already
    // exist, as it is not told to overwrite; on the first row there may be nothing to remove,
    // which is no error.
    fs::remove_all(content);
    fs::copy(RAILSHOT_CONTENT_DIR, content, fs::copy_options::recursive);
    m.apply(content);
    const CommandRun check = RunRailshotCommand("--check-content --content '" + content.string() + "'");
    EXPECT_EQ(check.status, 1) << check.output.substr(0, 2000);
    EXPECT_TRUE(HasLineWith(check.output, m.expected)) << check.output.substr(0, 2000);
    EXPECT_EQ(check.output.find('\x1b'), std::string::npos) << "a control byte reached the terminal";
    EXPECT_LT(check.output.size(), 20'000u) << "one short line per problem";

    const CommandRun game = RunRailshotCommand("--headless --autoplay 1 --frames 3000 --content '" + content.string() + "' " + data);
    EXPECT_EQ(game.status, 1) << game.output.substr(0, 2000);
    // The game must log the very text the check gave, right after its error mark, so the two
    // cannot drift apart in wording.
    EXPECT_TRUE(HasLineWith(game.output, "[E] " + m.expected)) << game.output.substr(0, 2000);
    EXPECT_TRUE(HasLineWith(game.output, "the game does not start")) << game.output.substr(0, 2000);
    EXPECT_FALSE(HasLineWith(game.output, "[railshot] frame")) << "no level was loaded";
  }
}
