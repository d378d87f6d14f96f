/*
 * Checks sound from the file up to the mixed output. Shipped and fixture sounds are loaded through
 * Resources, while clips built by hand hold one constant level, so every mixed sample can be
 * worked out on paper. The mixing tests drive an AudioVoices of their own: Start takes a source,
 * Mix adds its sound to a buffer, and Sync brings voices and sources back into step. The device
 * tests instead make a device on the engine before calling Play, and let Advance move the time.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_voices.h"
#include "platform/content/resources.h"
#include "platform/scene_object.h"
#include "support/test_engine.h"

namespace {
// The source is pointed at the clip and mixer held in here, so use a Playing where it was built:
// the source of a copy would still point at the first one's members. The source itself belongs to
// the scene object made in the engine.
struct Playing {
  AudioClip clip;
  AudioMixer mixer;
  AudioSource* source = nullptr;

  // A clip of `seconds` at a constant level, played through the mixer.
  Playing(Engine& engine, float level, float seconds, int channels = 1) {
    // At 1000 frames a second one frame is one millisecond, so a 0.004 s clip is 4 frames, and a
    // Mix at rate 1000 plays them one for one.
    clip.sampleRate = 1000;
    clip.channels = channels;
    // Frames times channels: one second in stereo is 2000 samples. The cast cuts off fractions, so
    // give lengths in whole milliseconds.
    clip.SetSamples(std::vector<float>(std::size_t(seconds * 1000) * std::size_t(channels), level));
    source = SceneObject::Create(engine, "Sound")->AddComponent<AudioSource>();
    source->clip = &clip;
    source->outputAudioMixerGroup = &mixer;
  }
};
}  // namespace

TEST(AudioTest, TheShippedSoundsLoadAsAudibleClipsAndTheMusicLoopsLastAMinute) {
  TestEngine engine;
  struct Case {
    const char* name;
    float shortest, longest;  // seconds
  };
  for (const Case c : {Case{"click", 0.02f, 0.5f}, Case{"shot_gun", 0.1f, 1}, Case{"shot_bow", 0.1f, 1}, Case{"shot_throw", 0.1f, 1},
                       Case{"shot_rocket", 0.1f, 2}, Case{"impact_flesh", 0.05f, 1}, Case{"impact_wood", 0.05f, 1},
                       Case{"impact_metal", 0.05f, 1}, Case{"death", 0.3f, 2}, Case{"slow_motion", 0.3f, 2}, Case{"victory", 0.5f, 4},
                       Case{"defeat", 0.5f, 4}, Case{"music_open", 60, 120}, Case{"music_town", 60, 120}, Case{"music_marsh", 60, 120}}) {
    const AudioClip* clip = engine.Get().GetResources().LoadAsset<AudioClip>(c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_EQ(clip->channels, 1) << c.name;
    EXPECT_GE(clip->Length(), c.shortest) << c.name;
    EXPECT_LE(clip->Length(), c.longest) << c.name;
    float peak = 0;
    // Absolute values, because a wave may swing furthest below zero. Asking for the samples also
    // proves that the body of the file can be read, not just its header.
    for (float s : clip->Samples()) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.3f) << c.name << " is audible";
    EXPECT_LE(peak, 1.0f) << c.name;
  }
}

TEST(AudioTest, BrokenWavIsReportedWithItsFile) {
  TestEngine engine(TestEngine::Fixtures() / "audio");
  EXPECT_EQ(engine.Get().GetResources().LoadAsset<AudioClip>("broken"), nullptr);
  ASSERT_FALSE(engine.Log().Matching("broken.wav").empty());
}

TEST(AudioTest, WavSamplesBecomeFloatsAtTheirLevelsWhenFirstAskedFor) {
  TestEngine engine(TestEngine::Fixtures() / "audio");
  struct Case {
    const char* name;
    int channels;
    std::vector<float> samples;
  };
  // A 16-bit sample is divided by 32768, so the lowest value is exactly -1 and the highest, 32767,
  // stays just short of 1. 8-bit WAV is unsigned with silence at 128, so its highest value, 255,
  // becomes (255 - 128) / 128 = 127 / 128.
  for (const Case& c : {Case{"levels16", 2, {0, 0.5f, -1, 32767 / 32768.0f, -0.5f, 1 / 32768.0f}},
                        Case{"levels8", 1, {0, 0.5f, -1, 127 / 128.0f}}}) {
    const AudioClip* clip = engine.Get().GetResources().LoadAsset<AudioClip>(c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_EQ(clip->sampleRate, 8000) << c.name;
    EXPECT_EQ(clip->channels, c.channels) << c.name;
    // This has to be checked before Samples() is called, since that call does the reading. The
    // frame count is known without it: levels16 has 6 samples in 2 channels, so 3 frames.
    EXPECT_FALSE(clip->Read()) << c.name << ": loading reads the header only";
    EXPECT_EQ(clip->Frames(), c.samples.size() / std::size_t(c.channels)) << c.name;
    const std::vector<float>& samples = clip->Samples();
    EXPECT_TRUE(clip->Read());
    ASSERT_EQ(samples.size(), c.samples.size()) << c.name;
    for (std::size_t i = 0; i < c.samples.size(); ++i) EXPECT_FLOAT_EQ(samples[i], c.samples[i]) << c.name << " " << i;
  }
}

namespace {
// A device whose sources are heard (the sound card's, without one).
class HeardDevice : public AudioDevice {
 public:
  // Overrides nothing, so the base class's own behaviour is what gets tested: starting a source
  // reads its clip.
  explicit HeardDevice(Engine& engine) : AudioDevice(engine) {}
};
}  // namespace

TEST(AudioTest, OnlyADeviceThatIsHeardReadsAClipsSamples) {
  // A private copy of the content, since the test deletes one of its sounds. It is cleared first
  // because copy_file fails when the target is already there.
  const auto content = std::filesystem::path(::testing::TempDir()) / "railshot_audio_content";
  std::filesystem::remove_all(content);
  std::filesystem::create_directories(content / "sounds");
  for (const char* name : {"levels16.wav", "levels8.wav"})
    std::filesystem::copy_file(TestEngine::Fixtures() / "audio" / "sounds" / name, content / "sounds" / name);
  TestEngine engine(content);
  AudioClip* heard = engine.Get().GetResources().LoadAsset<AudioClip>("levels16");
  // Loaded while its file still exists. Its samples are not asked for until the file is gone.
  AudioClip* gone = engine.Get().GetResources().LoadAsset<AudioClip>("levels8");
  ASSERT_TRUE(heard && gone);
  auto* source = SceneObject::Create(engine.Get(), "Sound")->AddComponent<AudioSource>();
  source->clip = heard;
  {
    // The inner scope ends this device before the next one is made on the same engine.
    SilentAudioDevice silent(engine.Get());
    source->Play();
    EXPECT_FALSE(heard->Read()) << "a headless run never reads its sounds";
    source->Stop();
  }
  HeardDevice device(engine.Get());
  source->Play();
  EXPECT_TRUE(heard->Read());
  EXPECT_EQ(heard->Samples().size(), 6u);

  // A file that went away after loading: an error that names it, and silence as long as the header said.
  std::filesystem::remove(content / "sounds" / "levels8.wav");
  source->clip = gone;
  source->Play();
  EXPECT_EQ(gone->Samples(), std::vector<float>(4, 0.0f));
  EXPECT_FALSE(engine.Log().Matching("levels8.wav: the sound's samples cannot be read").empty());
  source->Stop();
}

TEST(AudioTest, MixerVolumeInDecibelsScalesWhatIsHeard) {
  TestEngine engine;
  Playing p(engine.Get(), 0.5f, 1);
  p.source->Play();
  AudioVoices voices;
  // The gain is 10^(dB / 20): -20 dB gives 0.1, so the 0.5 clip is heard at 0.05, and -6.0206 dB
  // halves it. At -80 dB the gain is at most 0.0001, which the tolerance counts as silence.
  const struct {
    float db;
    float expected;
  } cases[] = {{0, 0.5f}, {-6.0206f, 0.25f}, {-20, 0.05f}, {-80, 0}};
  for (const auto& c : cases) {
    p.mixer.SetFloat("volume", c.db);
    // The same source is started again for each case and must replace its earlier voice; if the
    // voices piled up, their levels would add and the second case would miss 0.25.
    voices.Start(*p.source);
    float out[8] = {};
    // Four frames fill eight floats because the output is stereo. The mono clip must reach both
    // sides, so all eight are checked.
    voices.Mix(out, 4, 1000);
    for (float s : out) EXPECT_NEAR(s, c.expected, 1e-4f) << c.db << " dB";
  }
  // A change while playing is heard once the game thread syncs.
  p.mixer.SetFloat("volume", 0);
  // The voice still has the -80 dB of the last case, so hearing 0.5 again shows the new volume
  // came across.
  voices.Sync();
  float out[2] = {};
  voices.Mix(out, 1, 1000);
  EXPECT_NEAR(out[0], 0.5f, 1e-4f);
}

TEST(AudioTest, VoicesAddUpAndEndWithTheirClip) {
  TestEngine engine;
  Playing a(engine.Get(), 0.25f, 0.004f), b(engine.Get(), 0.5f, 1, 2);
  // Brings b down to 0.5 * 0.5 = 0.25, the same level as a: together they give 0.5, and b alone
  // 0.25.
  b.source->volume = 0.5f;
  a.source->Play();
  b.source->Play();
  AudioVoices voices;
  voices.Start(*a.source);
  voices.Start(*b.source);
  std::vector<float> out(2 * 8, 0);
  voices.Mix(out.data(), 8, 1000);
  EXPECT_NEAR(out[0], 0.5f, 1e-4f) << "both voices";
  // The left sample of frame 6, well past frames 0 to 3 that a's clip fills.
  EXPECT_NEAR(out[2 * 6], 0.25f, 1e-4f) << "the 4 ms clip has ended";
  voices.Sync();
  EXPECT_EQ(voices.Count(), 1u);
  // Eight frames at 1000 a second.
  EXPECT_NEAR(b.source->playbackTime, 0.008, 1e-6);
}

TEST(AudioTest, SilentDeviceKeepsTimeAndEndsSources) {
  TestEngine engine;
  SilentAudioDevice device(engine.Get());
  Playing once(engine.Get(), 0.5f, 0.5f), looped(engine.Get(), 0.5f, 0.2f);
  looped.source->loop = true;
  once.source->Play();
  looped.source->Play();
  EXPECT_EQ(device.VoiceCount(), 2u);
  engine.Advance(0.25f);
  // Time moves in whole game frames, hence the loose tolerance.
  EXPECT_NEAR(once.source->playbackTime, 0.25, 0.02);
  EXPECT_TRUE(once.source->IsPlaying());
  // 0.6 s in all: past the end of the 0.5 s clip, while the 0.2 s loop has wrapped round and its
  // time must stay below its length.
  engine.Advance(0.35f);
  EXPECT_FALSE(once.source->IsPlaying());
  EXPECT_TRUE(looped.source->IsPlaying());
  EXPECT_LT(looped.source->playbackTime, 0.2);
  EXPECT_EQ(device.VoiceCount(), 1u);
  looped.source->Stop();
  EXPECT_EQ(device.VoiceCount(), 0u);
  // A slowed game does not slow the sound.
  Time::SetTimeScale(engine.Get(), 0.25f);
  // Play after the end starts again from zero. A clock slowed to a quarter would reach only 0.05 s
  // here.
  once.source->Play();
  engine.Advance(0.2f);
  EXPECT_NEAR(once.source->playbackTime, 0.2, 0.02);
}
