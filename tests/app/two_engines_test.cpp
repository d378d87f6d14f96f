// Two games in one process, stepped frame by frame side by side: each engine has its own objects,
// services, random stream and profile, so each plays its level exactly as it does alone.
#include <gtest/gtest.h>

#include <optional>

#include "app/bot.h"
#include "app/game_session.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/scene_object.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "support/temp_dir.h"

namespace {
constexpr float FRAME = 1.0f / 60;
constexpr int MAX_FRAMES = 60 * 180;

struct Outcome {
  int won = 0;
  int coins = 0;
  std::uint64_t frames = 0;  // when the bot was done
  bool operator==(const Outcome&) const = default;
};

// One headless game with the bot playing its first level.
struct Game {
  Game(std::uint64_t seed, BotSkill skill) : session(OptionsFor(seed, data.Path())), skill(skill) {}
  static Options OptionsFor(std::uint64_t seed, const std::filesystem::path& dataDir) {
    Options o;
    o.dataDir = dataDir.string();
    o.headless = true;
    o.autoplay = 1;
    o.seed = seed;
    o.logLevel = LogLevel::Warning;
    return o;
  }
  bool Start() {
    if (!session.Start()) return false;
    bot.emplace(session.GetEngine(), 1, skill);
    return true;
  }
  // One frame; false once the bot is done.
  bool Step() {
    if (bot->Done()) return false;
    session.GetEngine().Step(FRAME);
    bot->AfterFrame();
    return true;
  }
  Outcome Result() {
    Engine& engine = session.GetEngine();
    return {bot->LevelsWon(), GameProgress::Profile(engine)->Coins, engine.GetClock().frameCount};
  }

  TempDir data;  // first: the session's saves go there
  GameSession session;
  BotSkill skill;
  std::optional<Bot> bot;
};

Outcome PlayAlone(std::uint64_t seed, BotSkill skill) {
  Game game(seed, skill);
  if (!game.Start()) return {};
  for (int f = 0; f < MAX_FRAMES && game.Step(); ++f) {
  }
  return game.Result();
}
}  // namespace

TEST(TwoEnginesTest, EachPlaysItsLevelAsItDoesAlone) {
  // Two players far apart (the second is slow and misses), so that anything one engine took from
  // the other would show.
  BotSkill clumsy = BotSkill::Novice();
  clumsy.aimErrorPixels = 40;
  const Outcome aloneA = PlayAlone(7, BotSkill::Expert()), aloneB = PlayAlone(3, clumsy);
  ASSERT_EQ(aloneA.won, 1);
  ASSERT_NE(aloneA.frames, aloneB.frames);

  Game a(7, BotSkill::Expert()), b(3, clumsy);
  ASSERT_TRUE(a.Start());
  ASSERT_TRUE(b.Start());
  Engine& ea = a.session.GetEngine();
  Engine& eb = b.session.GetEngine();
  EXPECT_NE(ea.ObjectTable(), eb.ObjectTable());
  // The managers and the profile are each engine's own.
  EXPECT_NE(GameProgress::Profile(ea), GameProgress::Profile(eb));
  for (int f = 0; f < MAX_FRAMES; ++f) {
    const bool stepped = a.Step();
    if (!b.Step() && !stepped) break;
  }
  EXPECT_EQ(a.Result(), aloneA);
  EXPECT_EQ(b.Result(), aloneB);
  // Every live object knows its engine, and none is found through the other's scene.
  for (const auto& o : ea.Scene().Objects()) ASSERT_EQ(&o->GetEngine(), &ea) << o->Name();
  for (const auto& o : eb.Scene().Objects()) ASSERT_EQ(&o->GetEngine(), &eb) << o->Name();
}
