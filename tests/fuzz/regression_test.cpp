// Every saved fuzz input, the seed corpus and the cases that once failed, through its target in
// the ordinary suite (and so under the sanitizers too).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/targets/fuzz_targets.h"

namespace fs = std::filesystem;

class FuzzInputs : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzInputs, EverySavedInputRunsCleanly) {
  const FuzzTargets::Target target = FuzzTargets::ByName(GetParam());
  ASSERT_NE(target, nullptr);
  int inputs = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path folder = fs::path(RAILSHOT_FUZZ_DIR) / kind / GetParam();
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0) << "no seed inputs for " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs,
                         ::testing::Values("content_folder", "content_file", "profile", "settings_store", "command_line"),
                         [](const auto& info) { return std::string(info.param); });
