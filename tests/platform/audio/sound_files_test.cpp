// Ogg Vorbis sounds decoded a little at a time ahead of the voices playing them, and sounds that
// arrive after start-up (the browser's music).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "platform/audio/audio_device.h"
#include "platform/audio/vorbis_file.h"
#include "platform/content/resources.h"
#include "platform/render/texture.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "support/test_engine.h"

namespace fs = std::filesystem;

namespace {
// The fixtures' tones: 440 Hz at half level (left) and a quarter (right), made with oggenc -q 4.
float Tone(std::size_t frame, int rate, float level) {
  return level * float(std::sin(2 * std::numbers::pi * 440 * double(frame) / rate));
}

// A sound card without one: each frame it pulls a frame's worth of sound, as a device's callback
// would, at the clip's own rate, and keeps the left channel.
class SoundCard : public AudioDevice {
 public:
  SoundCard(Engine& engine, int rate) : AudioDevice(engine), _rate(rate) {}
  const std::vector<float>& Played() const { return _played; }

 protected:
  void AdvanceSilently(AudioVoices& voices) override {
    const int frames = int(std::lround(Time::UnscaledDeltaTime(_engine) * float(_rate)));
    _block.assign(2 * std::size_t(frames), 0);
    voices.Mix(_block.data(), frames, _rate);
    for (int i = 0; i < frames; ++i) _played.push_back(_block[2 * std::size_t(i)]);
  }

 private:
  int _rate;
  std::vector<float> _block, _played;
};

// A content folder of its own with some of the audio fixtures.
fs::path ContentWith(const char* name, std::initializer_list<const char*> sounds) {
  const fs::path content = fs::path(::testing::TempDir()) / name;
  fs::remove_all(content);
  fs::create_directories(content / "sounds");
  for (const char* sound : sounds) fs::copy_file(TestEngine::Fixtures() / "audio" / "sounds" / sound, content / "sounds" / sound);
  return content;
}
}  // namespace

TEST(SoundFilesTest, VorbisDecodesToTheTonesThatWereEncoded) {
  TestEngine engine(TestEngine::Fixtures() / "audio");
  struct Case {
    const char* name;
    int rate, channels;
    std::size_t frames;
    float left, right;
  };
  for (const Case& c : {Case{"tone", 8000, 1, 4000, 0.5f, 0.5f}, Case{"stereo", 11025, 2, 2205, 0.5f, 0.25f}}) {
    const AudioClip* clip = engine.Get().GetResources().LoadAsset<AudioClip>(c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_EQ(clip->sampleRate, c.rate) << c.name;
    EXPECT_EQ(clip->channels, c.channels) << c.name;
    EXPECT_EQ(clip->Frames(), c.frames) << c.name << ": the length the encoder was given, to the frame";
    EXPECT_EQ(clip->Decoded(), 0u) << c.name << ": loading reads the headers only";
    const std::vector<float>& samples = clip->Samples();
    ASSERT_EQ(samples.size(), c.frames * std::size_t(c.channels));
    // Lossy, but close: the error's energy is a small share of the tone's.
    double error = 0, signal = 0;
    for (std::size_t f = 0; f < c.frames; ++f)
      for (int ch = 0; ch < c.channels; ++ch) {
        const float expected = Tone(f, c.rate, ch == 0 ? c.left : c.right);
        const float got = samples[f * std::size_t(c.channels) + std::size_t(ch)];
        error += (got - expected) * (got - expected);
        signal += expected * expected;
      }
    EXPECT_LT(error / signal, 0.01) << c.name;
  }
}

TEST(SoundFilesTest, AFileThatIsNotASoundIsReportedWithItsFileAndWhatIsWrong) {
  TestEngine engine(TestEngine::Fixtures() / "audio");
  struct Case {
    const char* name;
    const char* says;
  };
  for (const Case& c : {Case{"notvorbis", "sounds/notvorbis.ogg: not an Ogg Vorbis sound"},
                        Case{"truncated", "sounds/truncated.ogg: a damaged or cut-short Ogg Vorbis sound"},
                        Case{"broken", "sounds/broken.wav: not a readable WAV sound"}}) {
    EXPECT_EQ(engine.Get().GetResources().LoadAsset<AudioClip>(c.name), nullptr) << c.name;
    EXPECT_FALSE(engine.Log().Matching(c.says).empty()) << c.says;
  }
}

TEST(SoundFilesTest, AHeardClipIsDecodedAheadOfItsVoiceAndNoFurther) {
  TestEngine engine(TestEngine::Fixtures() / "audio");
  AudioClip* clip = engine.Get().GetResources().LoadAsset<AudioClip>("long");
  ASSERT_NE(clip, nullptr);
  const int rate = clip->sampleRate;
  ASSERT_EQ(clip->Frames(), std::size_t(3 * rate));
  std::string error;
  const std::unique_ptr<AudioClip> whole = LoadVorbis(TestEngine::Fixtures() / "audio" / "sounds" / "long.ogg", error);
  ASSERT_TRUE(whole) << error;
  const std::vector<float>& expected = whole->Samples();

  SoundCard card(engine.Get(), rate);
  auto* source = SceneObject::Create(engine.Get(), "Music")->AddComponent<AudioSource>();
  source->clip = clip;
  source->Play();
  EXPECT_EQ(clip->Decoded(), std::size_t(AudioDevice::START_LEAD * rate)) << "a start decodes its lead only";
  const auto most = [&] { return card.Played().size() + std::size_t((AudioDevice::LEAD + AudioDevice::DECODE_STEP) * rate) + 1; };
  while (card.Played().size() < clip->Frames()) {
    engine.Step();
    ASSERT_LE(clip->Decoded(), most()) << "at " << card.Played().size() << " frames played";
  }
  EXPECT_TRUE(clip->Read());
  // What was heard is the whole sound, without a gap where the voice would have outrun the decoding.
  const std::vector<float> heard(card.Played().begin(), card.Played().begin() + long(clip->Frames()));
  EXPECT_EQ(heard, expected);
}

TEST(SoundFilesTest, ALateSoundIsASilentStandInUntilItArrivesThenPlaysFromItsStart) {
  const fs::path content = ContentWith("railshot_late_sound", {});
  std::ofstream(content / Resources::LATE_FILES) << "sounds/tone.ogg\n";
  TestEngine engine(content);
  Resources& resources = engine.Get().GetResources();
  std::vector<std::string> asked;
  resources.SetFetcher([&](const std::string& file) { asked.push_back(file); });
  EXPECT_EQ(resources.LateFiles(), std::vector<std::string>{"sounds/tone.ogg"});
  AudioClip* clip = resources.LoadAsset<AudioClip>("tone");
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->Pending());
  EXPECT_EQ(clip->Frames(), 0u);
  EXPECT_EQ(resources.LoadAsset<AudioClip>("tone"), clip);
  EXPECT_EQ(asked, std::vector<std::string>{"sounds/tone.ogg"}) << "asked for once, when first wanted";

  SoundCard card(engine.Get(), 8000);
  auto* source = SceneObject::Create(engine.Get(), "Music")->AddComponent<AudioSource>();
  source->clip = clip;
  source->loop = true;
  source->Play();
  engine.Step(10);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->playbackTime, 0);
  EXPECT_EQ(card.Played(), std::vector<float>(card.Played().size(), 0.0f)) << "silent while it waits";

  fs::copy_file(TestEngine::Fixtures() / "audio" / "sounds" / "tone.ogg", content / "sounds" / "tone.ogg");
  resources.Arrived("sounds/tone.ogg");
  EXPECT_FALSE(engine.Log().Matching("sounds/tone.ogg has arrived").empty());
  EXPECT_TRUE(resources.LateFiles().empty());
  ASSERT_FALSE(clip->Pending());
  EXPECT_EQ(clip->Frames(), 4000u);
  const std::size_t waited = card.Played().size();
  engine.Step(10);
  EXPECT_GT(source->playbackTime, 0.1);
  // The frame it arrives in decodes its start; from the next frame on, the tone from its first sample.
  const std::size_t start = waited + std::size_t(std::lround(8000 * engine.FrameTime()));
  ASSERT_GT(card.Played().size(), start + 400);
  const std::vector<float>& samples = clip->Samples();
  for (std::size_t i = 0; i < 400; ++i) ASSERT_EQ(card.Played()[start + i], samples[i]) << i;
}

TEST(SoundFilesTest, LateFilesThatCannotComeOrWaitAreReported) {
  const fs::path content = ContentWith("railshot_late_problems", {"tone.ogg"});
  // Already there (so not late), outside the folder, a picture (which cannot wait), and one that
  // will not come.
  std::ofstream(content / Resources::LATE_FILES) << "sounds/tone.ogg\n../outside.ogg\npictures/late.png\nsounds/lost.ogg\n";
  TestEngine engine(content);
  Resources& resources = engine.Get().GetResources();
  EXPECT_EQ(resources.LateFiles(), (std::vector<std::string>{"pictures/late.png", "sounds/lost.ogg"}));
  EXPECT_THAT(resources.CheckAll(), testing::Contains(".late-files: \"../outside.ogg\" is not a path inside the content folder"));
  EXPECT_FALSE(resources.Has("late", TypeOf<Texture>()));
  EXPECT_EQ(resources.LoadAsset<Texture>("late"), nullptr);
  EXPECT_FALSE(engine.Log().Matching("pictures/late.png: has not arrived yet, and a Texture cannot wait for it").empty());

  AudioClip* lost = resources.LoadAsset<AudioClip>("lost");
  ASSERT_NE(lost, nullptr);
  resources.NotFetched("sounds/lost.ogg", "HTTP 404");
  EXPECT_FALSE(engine.Log().Matching("sounds/lost.ogg could not be fetched (HTTP 404); the game goes on without it").empty());
  EXPECT_TRUE(lost->Pending());
  // A file that arrives broken leaves the stand-in silent, with the file's problem told.
  std::ofstream(content / "sounds" / "lost.ogg") << "not a sound";
  resources.Arrived("sounds/lost.ogg");
  EXPECT_FALSE(engine.Log().Matching("sounds/lost.ogg: not an Ogg Vorbis sound").empty());
  EXPECT_TRUE(lost->Pending());
}
