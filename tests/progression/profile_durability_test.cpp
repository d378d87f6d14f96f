// A process that dies at any moment loses no coin it reported as saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/engine.h"
#include "platform/storage/player_prefs.h"
#include "progression/game_progress.h"
#include "progression/profile_save_format.h"
#include "support/temp_dir.h"

namespace {
// The child: adds one coin at a time and reports each value after the save returned. Never returns.
[[noreturn]] void AddCoinsUntilKilled(const std::filesystem::path& folder, int report) {
  Engine engine;
  std::string error;
  auto store = SettingsStore::OpenFolder(folder, error);
  if (!store) _exit(2);
  PlayerPrefs::Use(engine, std::move(store));
  Profile* profile = GameProgress::Profile(engine);
  for (;;) {
    const int coins = profile->Coins;
    if (write(report, &coins, sizeof coins) != sizeof coins) _exit(3);
    profile->AddCoins(1);
  }
}

// Reads every value the child reported; the last one, or `previous` when there was none.
int LastReported(int fd, int previous) {
  int value = 0;
  while (read(fd, &value, sizeof value) == sizeof value) previous = value;
  return previous;
}
}  // namespace

TEST(ProfileDurability, CoinsSurviveKillsAtRandomMoments) {
  TempDir dir;
  std::mt19937 rng(20240611);
  // Each child is killed after a random number of its saves returned, at a random moment after that
  // (so often inside the next write), however fast or slow the machine runs.
  std::uniform_int_distribution<int> saves(0, 20);
  std::uniform_int_distribution<int> pause(0, 3000);
  int reported = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      AddCoinsUntilKilled(dir.Path(), fds[1]);
    }
    close(fds[1]);
    int first = 0;
    ASSERT_EQ(read(fds[0], &first, sizeof first), sizeof first) << "the child did not start";
    EXPECT_EQ(first, reported) << "the child started from another count than the last one saved";
    int seen = first;
    for (int n = saves(rng); n > 0; --n) ASSERT_EQ(read(fds[0], &seen, sizeof seen), sizeof seen);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
    reported = LastReported(fds[0], seen);
    close(fds[0]);

    std::string error;
    auto store = SettingsStore::OpenFolder(dir.Path(), error);
    ASSERT_TRUE(store) << error;
    Profile saved;
    std::string problem;
    if (store->HasKey(GameProgress::PROFILE_FILE)) {
      ASSERT_TRUE(ProfileSaveFormat::Read(store->GetString(GameProgress::PROFILE_FILE), saved, problem)) << problem;
    }
    // The save after the last report may have been committed before the kill.
    ASSERT_TRUE(saved.Coins == reported || saved.Coins == reported + 1) << saved.Coins << " coins, " << reported << " reported";
    reported = saved.Coins;
  }
  EXPECT_GT(reported, 30) << "the children saved too little to show anything";
}
