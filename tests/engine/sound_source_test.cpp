/*
 * Plays generated WAV and Ogg clips through AudioSource components and checks what was requested
 * from the log that Audio keeps of played sounds. Clips are found by resource path under the
 * test's asset folder, both from code and from template JSON, so the files are written before
 * anything loads.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/Object.h"
#include "engine/resources/Resources.h"
#include "support/MediaFixtures.h"
#include "support/SceneFixtures.h"

using namespace engine;

namespace {

class SoundSourceTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        std::filesystem::create_directories(Assets() / "Music");
        testsupport::WriteFileBytes((Assets() / "Music/Coin.wav").string(), testsupport::MakeWav(0.1f));
        testsupport::WriteFileBytes((Assets() / "Music/Explosion.ogg").string(),
                                    testsupport::MakeOggVorbis(0.2f));
        // The tests count entries from zero, so the log of played sounds is emptied first.
        Audio::ClearPlayed();
    }
};

TEST_F(SoundSourceTest, ClipsLoadByResourcePathAsWavOrOgg) {
    auto coin = Resources::Load<AudioClip>("Music/Coin");
    auto boom = Resources::Load<AudioClip>("Music/Explosion");
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(coin->Name(), "Coin");
    EXPECT_EQ(boom->Name(), "Explosion");
    EXPECT_NEAR(boom->Length(), 0.2f, 0.02f);
    // The path with its extension leads to the same clip object as the resource path without it.
    EXPECT_EQ(LoadClip("Music/Coin.wav"), coin);
    LogCapture log;
    EXPECT_EQ(Resources::Load<AudioClip>("Music/Nope"), nullptr);
    EXPECT_TRUE(log.Contains("Music/Nope"));
}

// Source volume times call scale gives the logged volume: 0.5 for the clip played on awake, 0.5 x
// 1 for the first one-shot, 0.5 x 0.5 = 0.25 for the second. In the third, 0.5 x 4 = 2 is clamped
// to 1, so the product is clamped and not the scale. A source at volume 0 is still logged, while a
// muted one is not.
TEST_F(SoundSourceTest, SourcePlaysOnAwakeAndOverlappingOneShotsAtItsVolume) {
    WriteTemplate("models/Speaker", R"({"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "Music/Coin", "volume": 0.5}]})");
    RunFrames(9);  // game time 0.1
    Object* o = Build("models/Speaker");
    ASSERT_NE(o, nullptr);
    auto* src = o->GetComponent<AudioSource>();
    ASSERT_NE(src->clip, nullptr);
    auto boom = Resources::Load<AudioClip>("Music/Explosion");
    src->PlayOneShot(boom);
    src->PlayOneShot(boom, 0.5f);
    src->PlayOneShot(*src->clip, 4);  // clamped to full volume
    src->volume = 0;
    src->PlayOneShot(boom);
    src->volume = 1;
    src->mute = true;
    src->PlayOneShot(boom);  // muted: not played at all
    src->mute = false;
    LogCapture log;
    src->PlayOneShot(AudioClipPtr{});  // a missing clip plays nothing
    EXPECT_TRUE(log.Contains("without a clip"));

    auto played = Audio::Played();
    ASSERT_EQ(played.size(), 5u);
    struct Expect {
        const char* clip;
        float volume;
    };
    const Expect expect[] = {
        {"Coin", 0.5f}, {"Explosion", 0.5f}, {"Explosion", 0.25f}, {"Coin", 1}, {"Explosion", 0}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(played[i].clip, expect[i].clip) << i;
        EXPECT_FLOAT_EQ(played[i].volume, expect[i].volume) << i;
        EXPECT_NEAR(played[i].time, 0.1f, 1e-4f);
    }
    EXPECT_TRUE(Audio::IsSilent());
    EXPECT_EQ(Audio::PlayingCount(), 0);
}

TEST_F(SoundSourceTest, SourceAddedInCodeWithoutAClipStaysQuiet) {
    Object* o = Object::Create("MusicMgr");
    auto* src = o->AddComponent<AudioSource>();
    // The component is added before it has a clip, so waking up must not log a sound.
    EXPECT_TRUE(Audio::Played().empty());
    src->volume = 0;
    src->PlayOneShot(Resources::Load<AudioClip>("Music/Coin"));
    ASSERT_EQ(Audio::Played().size(), 1u);
    EXPECT_FLOAT_EQ(Audio::Played()[0].volume, 0);
}

TEST_F(SoundSourceTest, TemplateNamingAMissingClipFailsWithThePathNamed) {
    WriteTemplate("models/Broken", R"({"name": "Broken", "components": [
        {"type": "AudioSource", "clip": "Music/NotThere"}]})");
    LogCapture log;
    EXPECT_EQ(Resources::Instantiate("models/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("no sound clip at 'Music/NotThere'"));
    EXPECT_TRUE(log.Contains("AudioSource.clip"));
    // The failed template must not have woken its source, so nothing was played.
    EXPECT_TRUE(Audio::Played().empty());
}

}  // namespace
