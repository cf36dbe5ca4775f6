#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/MediaFixtures.h"

using namespace engine;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::UseDummySdlDrivers();
        Time::Reset();
    }
    void TearDown() override {
        Audio::Shutdown();
        Audio::ClearPlayed();
        Time::Reset();
    }
    AudioClipPtr Wav(const std::string& name, float seconds) {
        std::string path = dir_.File(name + ".wav");
        testsupport::WriteFileBytes(path, testsupport::MakeWav(seconds));
        return AudioClip::LoadFile(path);
    }
    AudioClipPtr Ogg(const std::string& name, float seconds) {
        std::string path = dir_.File(name + ".ogg");
        testsupport::WriteFileBytes(path, testsupport::MakeOggVorbis(seconds));
        return AudioClip::LoadFile(path);
    }
    testsupport::TempDir dir_;
};

TEST_F(AudioTest, SilentOutputRecordsOverlappingPlaysWithVolumeAndGameTime) {
    ASSERT_TRUE(Audio::Init(true));
    EXPECT_TRUE(Audio::IsSilent());
    auto button = Wav("ButtonUI", 0.5f);
    auto coin = Ogg("Coin", 0.5f);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(coin, nullptr);
    Audio::PlayOneShot(*button, 1);
    Time::BeginFrame(0.25f);
    Audio::PlayOneShot(*coin, 0.5f);
    Audio::PlayOneShot(*button, 0);  // a play at volume 0 is still a play
    Time::BeginFrame(0.25f);
    Audio::PlayOneShot(*coin, 3);
    Audio::PlayOneShot(*coin, std::nanf(""));
    auto played = Audio::Played();
    ASSERT_EQ(played.size(), 5u);
    struct Want {
        const char* clip;
        float volume, time;
    } want[] = {{"ButtonUI", 1, 0},
                {"Coin", 0.5f, 0.25f},
                {"ButtonUI", 0, 0.25f},
                {"Coin", 1, 0.5f},
                {"Coin", 0, 0.5f}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(played[i].clip, want[i].clip) << i;
        EXPECT_FLOAT_EQ(played[i].volume, want[i].volume) << i;
        EXPECT_FLOAT_EQ(played[i].time, want[i].time) << i;
    }
    EXPECT_EQ(Audio::PlayingCount(), 0);
    Audio::ClearPlayed();
    EXPECT_TRUE(Audio::Played().empty());
}

TEST_F(AudioTest, RecordsAreBounded) {
    ASSERT_TRUE(Audio::Init(true));
    auto clip = Wav("a", 0.1f);
    for (size_t i = 0; i < Audio::kMaxRecords + 10; ++i)
        Audio::PlayOneShot(*clip, 1);
    EXPECT_EQ(Audio::Played().size(), Audio::kMaxRecords);
}

TEST_F(AudioTest, HeadersGiveLengthAndFormatWhileSilent) {
    ASSERT_TRUE(Audio::Init(true));
    auto wav = Wav("tone", 1.5f);
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->Name(), "tone");
    EXPECT_NEAR(wav->Length(), 1.5f, 0.001f);
    EXPECT_EQ(wav->Frequency(), 22050);
    EXPECT_EQ(wav->Channels(), 1);
    EXPECT_EQ(wav->Chunk(), nullptr);  // nothing decoded for a silent output
    auto ogg = Ogg("music", 2.0f);
    ASSERT_NE(ogg, nullptr);
    EXPECT_NEAR(ogg->Length(), 2.0f, 0.01f);
    EXPECT_EQ(ogg->Frequency(), 22050);
    std::string path = dir_.File("x.wav");
    testsupport::WriteFileBytes(path, testsupport::MakeWav(0.1f));
    EXPECT_EQ(AudioClip::LoadFile(path, "Music/Button")->Name(), "Music/Button");
}

TEST_F(AudioTest, BadSoundFilesFailWithALogLine) {
    ASSERT_TRUE(Audio::Init(true));
    std::vector<uint8_t> wav = testsupport::MakeWav(0.2f);
    std::vector<uint8_t> noData(wav.begin(), wav.begin() + 36);
    std::vector<uint8_t> zeroRate = wav;
    zeroRate[24] = zeroRate[25] = zeroRate[26] = zeroRate[27] = 0;
    std::vector<uint8_t> ogg = testsupport::MakeOggVorbis(0.2f);
    std::vector<uint8_t> notVorbis = ogg;
    notVorbis[29] = 'X';
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"mp3-like", {'I', 'D', '3', 3, 0, 0, 0, 0}},
        {"wav without samples", noData},
        {"wav with zero rate", zeroRate},
        {"riff but not wave", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}},
        {"ogg neither vorbis nor opus", notVorbis},
        {"ogg cut to the page header", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 20)},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(AudioClip::Decode(c.bytes, c.name), nullptr) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error, std::string("Audio: bad sound ") + c.name), 1) << c.name;
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::LoadFile(dir_.File("missing.wav")), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Audio: cannot open sound"), 1);
}

TEST_F(AudioTest, RealOutputPlaysOverlappingClipsOnSeparateChannels) {
    if (std::string(SDL_getenv("SDL_AUDIODRIVER")) != "dummy") GTEST_SKIP() << "needs the dummy audio driver";
    auto early = Wav("early", 5);  // loaded while no output is open: decoded on first play
    ASSERT_TRUE(Audio::Init(false));
    EXPECT_FALSE(Audio::IsSilent());
    auto wav = Wav("long", 5);
    auto ogg = Ogg("longogg", 5);
    ASSERT_NE(wav, nullptr);
    ASSERT_NE(ogg, nullptr);
    EXPECT_NE(wav->Chunk(), nullptr);
    EXPECT_NE(ogg->Chunk(), nullptr);
    Audio::PlayOneShot(*wav, 1);
    Audio::PlayOneShot(*wav, 0.5f);
    Audio::PlayOneShot(*ogg, 0.8f);
    Audio::PlayOneShot(*early, 1);
    EXPECT_EQ(Audio::PlayingCount(), 4);
    Audio::PlayOneShot(*ogg, 0);  // silent plays take no channel
    EXPECT_EQ(Audio::PlayingCount(), 4);
    for (int i = 0; i < 20; ++i)
        Audio::PlayOneShot(*wav, 1);
    EXPECT_EQ(Audio::PlayingCount(), Audio::kChannels);  // the oldest plays were cut
    EXPECT_EQ(Audio::Played().size(), 25u);
    // Releasing a clip that is sounding stops it.
    wav.reset();
    EXPECT_LT(Audio::PlayingCount(), Audio::kChannels);
    // Closing the output with clips still alive, and opening it again, is safe.
    Audio::Shutdown();
    EXPECT_TRUE(Audio::IsSilent());
    ASSERT_TRUE(Audio::Init(false));
    Audio::PlayOneShot(*ogg, 1);
    EXPECT_EQ(Audio::PlayingCount(), 1);
    Audio::Shutdown();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// The output's own clock: how much sound the mixer has put out. Tests of the real output wait on it rather
// than on the wall clock, so a busy machine makes them slower, never wrong.
class MixedOutput {
public:
    MixedOutput() { Mix_SetPostMix(&MixedOutput::Count, nullptr); }
    ~MixedOutput() { Mix_SetPostMix(nullptr, nullptr); }
    MixedOutput(const MixedOutput&) = delete;
    MixedOutput& operator=(const MixedOutput&) = delete;

    // Waits until the mixer has put out `seconds` more sound; false if it stalls (a minute without progress).
    bool Advance(double seconds) {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&rate, &format, &channels) == 0) return false;
        auto bytes = static_cast<long long>(seconds * rate * channels * (SDL_AUDIO_BITSIZE(format) / 8));
        long long target = bytes_.load() + bytes;
        for (int stalled = 0; bytes_.load() < target; ++stalled) {
            long long before = bytes_.load();
            SDL_Delay(1);
            if (bytes_.load() != before) stalled = 0;
            if (stalled > 60000) return false;
        }
        return true;
    }

private:
    static void Count(void*, Uint8*, int len) { bytes_ += len; }  // on the audio thread
    static inline std::atomic<long long> bytes_{0};
};

// Also run right after the output opens (ctest starts each test in a fresh process), where a pause used to be
// lost.
TEST_F(AudioTest, PausedOutputHoldsItsPlaysUntilResumed) {
    if (std::string(SDL_getenv("SDL_AUDIODRIVER")) != "dummy") GTEST_SKIP() << "needs the dummy audio driver";
    ASSERT_TRUE(Audio::Init(false));
    auto clip = Wav("short", 0.1f);
    ASSERT_NE(clip, nullptr);
    MixedOutput mixed;
    Audio::PlayOneShot(*clip, 1);
    Audio::SetPaused(true);
    Audio::PlayOneShot(*clip, 1);     // started while paused: held too
    ASSERT_TRUE(mixed.Advance(0.4));  // four times the clip's length
    EXPECT_EQ(Audio::PlayingCount(), 2);
    Audio::SetPaused(false);
    ASSERT_TRUE(mixed.Advance(0.4));
    EXPECT_EQ(Audio::PlayingCount(), 0);

    // The same clip without a pause is over after that much output, so the hold above was the pause's.
    Audio::PlayOneShot(*clip, 1);
    EXPECT_EQ(Audio::PlayingCount(), 1);
    ASSERT_TRUE(mixed.Advance(0.4));
    EXPECT_EQ(Audio::PlayingCount(), 0);

    Audio::SetPaused(true);
    ASSERT_TRUE(Audio::Init(false));  // an output opened again starts unpaused
    EXPECT_FALSE(Audio::IsPaused());
}

TEST_F(AudioTest, RealOutputRefusesSamplesThatDoNotDecode) {
    if (std::string(SDL_getenv("SDL_AUDIODRIVER")) != "dummy") GTEST_SKIP() << "needs the dummy audio driver";
    ASSERT_TRUE(Audio::Init(false));
    std::vector<uint8_t> ogg = testsupport::MakeOggVorbis(0.5f);
    // Keep the identification header, scramble the rest.
    for (size_t i = 80; i < ogg.size(); ++i)
        ogg[i] = static_cast<uint8_t>(i * 7);
    LogCapture log;
    EXPECT_EQ(AudioClip::Decode(ogg, "scrambled"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Audio: cannot decode sound scrambled"), 1);
}

}  // namespace
