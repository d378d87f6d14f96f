/*
 * Checks the music, sound and vibration switches of GameController, and that it launches the level
 * held in the profile. A switch is seen in up to three places: its getter, its stored preference
 * of 1 or 0, and for music and sounds the mixer volume, 0 for on and -80 for off. Setters change
 * these together, while LoadSettings goes from the stored values to the rest. The fixture starts
 * each test on a new engine with the "progression" fixture data and takes the mixers from
 * GameDataManager.
 */
#include <gtest/gtest.h>

#include "core/constants.h"
#include "flow/game_controller.h"
#include "progression/game_data_manager.h"
#include "platform/device/device.h"
#include "platform/storage/player_prefs.h"
#include "progression/game_progress.h"
#include "support/test_engine.h"

namespace {
float Volume(const AudioMixer* mixer) {
  // Starts at 1, which is neither the on nor the off volume, so a failed read cannot pass for
  // either.
  float db = 1;
  EXPECT_TRUE(mixer->GetFloat("volume", db));
  return db;
}

class PlayerSettingsTest : public ::testing::Test {
 protected:
  TestEngine engine{TestEngine::Fixtures() / "progression"};
  // Declared after engine because members are initialised in order and this one needs the running
  // engine. It dereferences Instance, which must not be null here.
  GameDataManager& data = *GameDataManager::Instance(engine.Get());
};
}  // namespace

TEST_F(PlayerSettingsTest, FreshInstallHasEverythingOn) {
  // Everything is switched off first, so that the values checked below can only come from
  // LoadSettings.
  data.MusicMixer->SetFloat("volume", -80);
  data.SoundsMixer->SetFloat("volume", -80);
  GameController::SetVibrate(engine.Get(), false);
  // SetVibrate has just stored its value; without the key, loading has to fall back on the default
  // as after a fresh install.
  PlayerPrefs::DeleteKey(engine.Get(), Constants::CAN_VIBRATE);

  GameController::LoadSettings(engine.Get());
  EXPECT_TRUE(GameController::GetMusic(engine.Get()));
  EXPECT_TRUE(GameController::GetSounds(engine.Get()));
  EXPECT_TRUE(GameController::CanVibrate(engine.Get()));
  EXPECT_EQ(Volume(data.MusicMixer), 0);
  EXPECT_EQ(Volume(data.SoundsMixer), 0);
  // Loading applies the default without writing it back, so the key stays absent until the switch
  // is used.
  EXPECT_FALSE(PlayerPrefs::HasKey(engine.Get(), Constants::MUSIC_ON));
}

TEST_F(PlayerSettingsTest, SwitchesSetTheirMixerAndAreStored) {
  struct Case {
    const char* key;
    void (*set)(Engine&, bool);
    bool (*get)(Engine&);
    AudioMixer* mixer;
    AudioMixer* other;
  };
  const Case cases[] = {
      {Constants::MUSIC_ON, &GameController::SetMusic, &GameController::GetMusic, data.MusicMixer, data.SoundsMixer},
      {Constants::SOUNDS_ON, &GameController::SetSounds, &GameController::GetSounds, data.SoundsMixer, data.MusicMixer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    c.set(engine.Get(), false);
    EXPECT_EQ(Volume(c.mixer), -80);
    // The two mixers are independent. Each case ends switched on, so the next one again finds its
    // other mixer at 0.
    EXPECT_EQ(Volume(c.other), 0);
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt(engine.Get(), c.key, -1), 0);
    EXPECT_FALSE(c.get(engine.Get()));
    c.set(engine.Get(), true);
    EXPECT_EQ(Volume(c.mixer), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(engine.Get(), c.key, -1), 1);
    EXPECT_TRUE(c.get(engine.Get()));
  }
  GameController::SetVibrate(engine.Get(), false);
  EXPECT_FALSE(GameController::CanVibrate(engine.Get()));
  EXPECT_EQ(PlayerPrefs::GetInt(engine.Get(), Constants::CAN_VIBRATE, -1), 0);
}

TEST_F(PlayerSettingsTest, OnlyOneCountsAsOn) {
  struct Case {
    int stored;
    bool on;
  };
  // 2 and -1 are the telling cases: a plain conversion to bool would take both as on, but only
  // exactly 1 counts.
  for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.stored);
    PlayerPrefs::SetInt(engine.Get(), Constants::CAN_VIBRATE, c.stored);
    PlayerPrefs::SetInt(engine.Get(), Constants::MUSIC_ON, c.stored);
    PlayerPrefs::SetInt(engine.Get(), Constants::SOUNDS_ON, c.stored);
    // The values were written straight to the preferences, so the switches and mixers learn of
    // them only through this call.
    GameController::LoadSettings(engine.Get());
    EXPECT_EQ(GameController::CanVibrate(engine.Get()), c.on);
    EXPECT_EQ(GameController::GetMusic(engine.Get()), c.on);
    EXPECT_EQ(GameController::GetSounds(engine.Get()), c.on);
    EXPECT_EQ(Volume(data.MusicMixer), c.on ? 0 : -80);
    EXPECT_EQ(Volume(data.SoundsMixer), c.on ? 0 : -80);
  }
}

TEST_F(PlayerSettingsTest, VibratesOnlyWhenSwitchedOn) {
  GameController::SetVibrate(engine.Get(), true);
  // The count is asked of Device without an engine, so it may include earlier tests and only the
  // difference is compared. The log belongs to this engine and can be counted outright.
  const int before = Device::VibrationCount();
  GameController::Vibrate(engine.Get());
  EXPECT_EQ(Device::VibrationCount(), before + 1);
  EXPECT_EQ(engine.Log().Matching("Vibrate").size(), 1u);
  GameController::SetVibrate(engine.Get(), false);
  GameController::Vibrate(engine.Get());
  EXPECT_EQ(Device::VibrationCount(), before + 1);
}

TEST_F(PlayerSettingsTest, LaunchesTheLevelTheProfileHolds) {
  // The profile index is not used as it stands: 3 launches scenes/LevelB, which is logged with
  // index 1.
  GameProgress::Profile(engine.Get())->LevelIndex = 3;
  GameController::LoadAndLaunchMyLevel(engine.Get());
  EXPECT_TRUE(engine.Log().Contains("**==>> Load level scenes/LevelB index= 1"));
  // The log line is there right after the call; the new level's objects are looked for one frame
  // later.
  engine.Step();
  EXPECT_TRUE(SceneObject::Find(engine.Get(), "B"));
}
