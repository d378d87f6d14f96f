// Content that is valid JSON but past what the game can hold: numbers out of their field's range,
// objects nested without end, files of megabytes. Each is refused with its file, object path and
// field, by the check and at load, and never crashes or floods the log.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/content/content_file_loader.h"
#include "platform/content/resources.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace {
// A content folder holding one scene with the given text, and the shipped physics layers.
class OneScene {
 public:
  // The scenes folder must exist before the stream opens, as a stream creates no folders. The
  // stream is a temporary that closes at the end of its statement, so the text is on disk before
  // an engine looks for it.
  explicit OneScene(const std::string& text) {
    std::filesystem::create_directories(_dir.Path() / "scenes");
    std::filesystem::copy(TestEngine::Fixtures() / "content_broken" / "physics", _dir.Path() / "physics");
    std::ofstream(_dir.Path() / "scenes" / "Level.json") << text;
  }
  const std::filesystem::path& Path() const { return _dir.Path(); }

 private:
  // Holds the folder, so a OneScene is declared before the engine that reads from it and outlives
  // it.
  TempDir _dir;
};

// The text goes in unchecked, so it may be broken on purpose or hold several components separated
// by commas. The object's name, Lamp, is what the expected messages show as its path.
std::string WithComponent(const std::string& component) {
  return R"({"objects": [{"name": "Lamp", "components": [)" + component + "]}]}";
}

// Built by loops rather than recursion, so a depth of 30000 costs the test no stack. A depth of 2
// gives one N inside another, the inner with an empty list of children.
std::string Nested(int depth) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}
}  // namespace

TEST(ContentLimits, ValuesPastWhatTheGameCanHoldAreRefusedByTheCheckAndAtLoad) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  // The two overflows fail at different stages. 1e400 does not fit a double, so the whole file is
  // bad JSON and no field can be named; 1e300 parses but is past a float's largest value, about
  // 3.4e38, so the message names the field. Expected texts are only parts of the message.
  const Case cases[] = {
      {"double overflow", WithComponent(R"({"type": "Light", "intensity": 1e400})"), "scenes/Level.json: bad JSON"},
      {"float overflow", WithComponent(R"({"type": "Light", "intensity": 1e300})"),
       "scenes/Level.json: Lamp: Light.intensity: the number is too large"},
      {"enum by a number it does not name", WithComponent(R"({"type": "Light", "lightType": 99})"),
       "scenes/Level.json: Lamp: Light.lightType: unknown value 99"},
      {"enum at the top of int", WithComponent(R"({"type": "MeshRenderer", "mesh": 2147483647})"),
       "scenes/Level.json: Lamp: MeshRenderer.mesh: unknown value 2147483647"},
      {"colour past a float", WithComponent(R"({"type": "Light", "color": [1e300, 0, 0]})"),
       "scenes/Level.json: Lamp: Light.color"},
      {"nesting", Nested(30000), "scenes/Level.json: N/N/N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneScene content(c.text);
    TestEngine engine(content.Path());
    const std::string problems = Joined(engine.Get().GetResources().CheckAll());
    EXPECT_NE(problems.find(c.expected), std::string::npos) << problems;
    // Loading must refuse the scene as well, and hand over no roots at all rather than those that
    // could be read.
    const Resources::SceneFile file = engine.Get().GetResources().LoadScene("scenes/Level");
    EXPECT_FALSE(file.Ok());
    EXPECT_TRUE(file.roots.empty());
  }
}

TEST(ContentLimits, IntegerFieldsTakeOnlyWhatTheirTypeHolds) {
  // Each value would look harmless if cut to 32 bits: 2^32 becomes 0, one below the lowest int
  // becomes the highest, and 2^64 - 1 becomes -1.
  for (const char* value : {"4294967296", "-2147483649", "18446744073709551615"}) {
    SCOPED_TRACE(value);
    OneScene content(WithComponent(std::string(R"({"type": "Camera", "depth": )") + value + "}"));
    TestEngine engine(content.Path());
    const std::string problems = Joined(engine.Get().GetResources().CheckAll());
    EXPECT_NE(problems.find("Camera.depth: the integer is outside -2147483648..2147483647"), std::string::npos) << problems;
  }
}

TEST(ContentLimits, AHugeFileIsRefusedUnreadAndABrokenArrayGivesAFewLines) {
  {
    // The padding alone is as long as the limit, so the JSON around it pushes the file over.
    OneScene content(R"({"objects": [{"name": "Big", "padding": ")" +
                     std::string(ContentFileLoader::MAX_FILE_BYTES, 'x') + R"("}]})");
    TestEngine engine(content.Path());
    const std::string problems = Joined(engine.Get().GetResources().CheckAll());
    // A failure prints only the first 500 characters, in case the problems quote the huge text.
    EXPECT_NE(problems.find("scenes/Level.json: is "), std::string::npos) << problems.substr(0, 500);
    EXPECT_NE(problems.find("a content file may have"), std::string::npos) << problems.substr(0, 500);
  }
  std::string colors = "[";
  for (int i = 0; i < 5000; ++i) colors += std::string(i ? "," : "") + R"("not a colour")";
  // Light has four wrong fields of its own ahead of the 5000 bad array entries.
  OneScene content(WithComponent(R"({"type": "Light", "color": 5, "intensity": "x", "range": "y", "spotAngle": "z"},)"
                                 R"({"type": "SkinnedMeshRenderer", "bones": )" + colors + "]}"));
  TestEngine engine(content.Path());
  const std::vector<std::string> problems = engine.Get().GetResources().CheckAll();
  // The extra one is the closing line that says how many problems were left out.
  EXPECT_LE(problems.size(), static_cast<std::size_t>(ContentFileLoader::MAX_ERRORS_PER_FILE + 1));
  EXPECT_NE(Joined(problems).find("more problems not listed"), std::string::npos) << Joined(problems);
  EXPECT_NE(Joined(problems).find("Light.intensity"), std::string::npos) << "other fields are still listed";
}
