// The test programs' main: every test runs in a fresh temporary folder of its own, so that tests
// (and two runs of the suite at once) never share a file. The folder is what ::testing::TempDir()
// and std::filesystem::temp_directory_path() return during the test, the data home of the
// settings store, and the temporary folder of any program the test starts; it is removed after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
class TempFolderPerTest : public ::testing::EmptyTestEventListener {
 public:
  TempFolderPerTest() {
    const char* tmp = std::getenv("TMPDIR");
    _base = tmp && *tmp ? tmp : "/tmp";
  }

  void OnTestStart(const ::testing::TestInfo&) override {
    std::string pattern = (std::filesystem::path(_base) / "railshot-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    _folder = pattern;
    setenv("TEST_TMPDIR", _folder.c_str(), 1);
    setenv("TMPDIR", _folder.c_str(), 1);
    setenv("XDG_DATA_HOME", (_folder / "data").c_str(), 1);
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    std::filesystem::remove_all(_folder, ec);
    setenv("TMPDIR", _base.c_str(), 1);
    unsetenv("TEST_TMPDIR");
    unsetenv("XDG_DATA_HOME");
  }

 private:
  std::string _base;
  std::filesystem::path _folder;
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TempFolderPerTest);
  return RUN_ALL_TESTS();
}
