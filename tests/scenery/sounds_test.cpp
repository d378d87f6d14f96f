// The shipped content's sounds are heard where the game happens: the level's music through the
// music mixer, a character's hit and death, a shot, a crate breaking and the level-end stings.
#include <gtest/gtest.h>

#include "core/events.h"
#include "flow/game_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/content/resources.h"
#include "platform/content/scene_manager.h"
#include "platform/instantiate.h"
#include "platform/scene_query.h"
#include "progression/game_data_manager.h"
#include "simulation/enemy_info.h"
#include "support/test_engine.h"
#include "scenery/explode_with_children.h"
#include "weapons/weapon_model.h"

namespace {
// Gives null when the path leads nowhere, so the tests assert the result before they use it.
AudioSource* SourceOf(SceneObject& root, const char* path) {
  Transform* t = root.GetTransform().Find(path);
  return t ? t->GetSceneObject().GetComponent<AudioSource>() : nullptr;
}
}  // namespace

TEST(SoundsTest, TheLevelMusicLoopsThroughTheMusicMixerAndTheSwitchMutesIt) {
  TestEngine engine;
  engine.Get().GetSceneManager().LoadScene("scenes/Level1");
  engine.Step();
  SceneObject* music = SceneObject::Find(engine.Get(), "Music");
  ASSERT_NE(music, nullptr);
  AudioSource* source = music->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  // Nothing in the test starts the music, so loading the level and one step must be enough to set
  // it playing.
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(source->loop);
  AudioMixer* mixer = GameDataManager::Instance(engine.Get())->MusicMixer;
  // The source must use the very mixer that the manager holds, since the checks below read the
  // music switch only through that mixer's gain.
  EXPECT_EQ(source->outputAudioMixerGroup, mixer);
  GameController::SetMusic(engine.Get(), false);
  EXPECT_EQ(mixer->Gain(), 0.0f);
  GameController::SetMusic(engine.Get(), true);
  EXPECT_EQ(mixer->Gain(), 1.0f);
}

TEST(SoundsTest, EveryHitSoundsOnTheBodyAndADeathCriesOnce) {
  TestEngine engine;
  SceneObject* enemy = Instantiate(*engine.Get().GetResources().LoadTemplate("Enemy"));
  engine.Step();
  AudioSource* flesh = SourceOf(*enemy, "Body/Hips/Spine/Wound");
  AudioSource* cry = SourceOf(*enemy, "DeathCry");
  ASSERT_NE(flesh, nullptr);
  ASSERT_NE(cry, nullptr);
  EnemyInfo* info = enemy->GetComponent<EnemyInfo>();
  // Both hits come without a step between them, so the sound has to start on each hit even though
  // the first has already shown the wound.
  info->DamageEnemy(1, false, nullptr);
  info->DamageEnemy(1, false, nullptr);
  EXPECT_EQ(flesh->PlayCount(), 2) << "the wound is shown again, and sounds again, on every hit";
  EXPECT_EQ(cry->PlayCount(), 0);
  // The small hits left the cry silent, so the count of 1 belongs to the deadly blow alone.
  info->DamageEnemy(1000, false, nullptr);
  EXPECT_EQ(cry->PlayCount(), 1);
}

TEST(SoundsTest, AShotSoundsEachTimeTheWeaponFires) {
  TestEngine engine;
  SceneObject* pistol = Instantiate(*engine.Get().GetResources().LoadTemplate("Pistol"));
  engine.Step();
  AudioSource* shot = SourceOf(*pistol, "Effects/ShotSound");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->PlayCount(), 0) << "silent until it fires";
  for (int i = 0; i < 2; ++i) {
    // The pistol isn't called directly; it must pick the shot up from the engine's event bus. Each
    // raise is followed by 0.2 s and should add one sound, so two rounds give a count of 2.
    GlobalEvents::Of(engine.Get()).OnShootInPoint.Raise(Vector3(0, 1, 10), RaycastHit{});
    engine.Advance(0.2f);
  }
  EXPECT_EQ(shot->PlayCount(), 2);
}

TEST(SoundsTest, ACrateCracksWhenItBreaksAndTheStingsFollowTheLevelsEnd) {
  TestEngine engine;
  SceneObject* crate = Instantiate(*engine.Get().GetResources().LoadTemplate("Crate"));
  engine.Step();
  AudioSource* crack = SourceOf(*crate, "Piece0");
  ASSERT_NE(crack, nullptr);
  EXPECT_EQ(crack->PlayCount(), 0);
  // Called directly, without a projectile or physics. The count is read with no step in between,
  // so the crack must start inside this call.
  crate->GetComponent<ExplodeWithChildren>()->ActivateChildren();
  EXPECT_EQ(crack->PlayCount(), 1);

  GameDataManager* data = GameDataManager::Instance(engine.Get());
  // Both stings are looked up under the data manager's own object, so no level has to be loaded
  // for them.
  AudioSource* victory = SourceOf(data->GetSceneObject(), "Victory");
  AudioSource* defeat = SourceOf(data->GetSceneObject(), "Defeat");
  ASSERT_NE(victory, nullptr);
  ASSERT_NE(defeat, nullptr);
  GlobalEvents::Of(engine.Get()).OnLevelFinished.Raise();
  GlobalEvents::Of(engine.Get()).OnLevelFailed.Raise();
  // One finish and two failures give counts of 1 and 2. The unequal numbers show that neither
  // event plays the other's sting and that a repeated event plays its own again.
  GlobalEvents::Of(engine.Get()).OnLevelFailed.Raise();
  EXPECT_EQ(victory->PlayCount(), 1);
  EXPECT_EQ(defeat->PlayCount(), 2);
}
