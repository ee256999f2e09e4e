/*
 * Tests audio sources by stepping frames and inspecting their voices, and audio clips by rendering
 * samples and measuring them, so nothing has to be heard. A source plays its main clip as one
 * voice and adds a further voice for each one-shot; AudioWorld lists the sources that are playing.
 * Playback advances with real frame time, not with the game's time scale. Clip tests use a rate of
 * 8000 samples a second and estimate pitch by counting sign changes.
 */
#include <cmath>

#include "platform/audio/audio.h"
#include "support/test_world.h"

namespace engine {
namespace {

using testing::TestWorld;

class AudioSourceTest : public TestWorld {
  protected:
    // The clip and flag are set between BeginBuild and EndBuild, so they are in place when the
    // object goes live and play-on-awake can act on them. The clip may be null.
    AudioSource& MakeSource(std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
        runtime().BeginBuild();
        auto& source = Make("speaker").AddComponent<AudioSource>();
        source.SetClip(std::move(clip));
        source.SetPlayOnAwake(playOnAwake);
        runtime().EndBuild();
        return source;
    }
};

// Play positions follow real time: a 0.5 s clip ends after 0.5 s of frames whatever the time
// scale, a one-shot too, and pitch plays faster.
TEST_F(AudioSourceTest, PlayingEndsWithTheClipInRealTime) {
    struct Case {
        const char* what;
        float timeScale;
        float pitch;
        bool oneShot;
        int frames;  // at 60 fps until it ends
    };
    // Half a second at 60 fps is 30 frames. Double pitch uses up the clip in 0.25 s, which is 15
    // frames.
    const Case cases[] = {
        {"normal", 1, 1, false, 30},          {"time scale 0", 0, 1, false, 30},
        {"slow motion", 0.25f, 1, false, 30}, {"one-shot at time scale 0", 0, 1, true, 30},
        {"double pitch", 1, 2, false, 15},
    };
    for (const Case& c : cases) {
        // The time scale is global, so each case sets its own and the test puts it back to 1 at
        // the end.
        Time::SetTimeScale(c.timeScale);
        AudioSource& source = MakeSource(AudioClip::Tone("beep", 440, 0.5f));
        source.SetPitch(c.pitch);
        if (c.oneShot) {
            source.PlayOneShot(AudioClip::Tone("blip", 880, 0.5f), 0.5f);
        } else {
            source.Play();
        }
        EXPECT_TRUE(source.isPlaying()) << c.what;
        ASSERT_EQ(AudioWorld::Current().playingSources().size(), 1u) << c.what;
        // Stopping one frame short and then stepping once more pins the end to an exact frame.
        Step(c.frames - 1);
        EXPECT_TRUE(source.isPlaying()) << c.what;
        Step();
        EXPECT_FALSE(source.isPlaying()) << c.what;
        EXPECT_TRUE(AudioWorld::Current().playingSources().empty()) << c.what;
        // Removes the source and runs a frame before the next case, which expects exactly one
        // playing source.
        Destroy(source.gameObject());
        Step();
    }
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, LoopsPlayUntilStoppedAndOneShotsPlayOnTop) {
    AudioSource& source = MakeSource(AudioClip::Tone("hum", 220, 0.25f));
    source.SetLoop(true);
    source.Play();
    const uint64_t firstId = source.voices()[0].id;
    Step(20);  // a third of a second: wrapped once
    EXPECT_TRUE(source.isPlaying());
    // 20 frames are 0.333 s; less one pass of 0.25 s, the position is about 0.083 s.
    EXPECT_NEAR(source.time(), 20.0f / 60 - 0.25f, 1e-4f);

    source.PlayOneShot(AudioClip::Noise("hit", 0.1f));
    ASSERT_EQ(source.voices().size(), 2u);
    EXPECT_TRUE(source.voices()[1].oneShot);
    // Six frames at 60 fps are the 0.1 s of the one-shot, so its voice is gone and the looping
    // voice at index 0 remains.
    Step(6);
    EXPECT_EQ(source.voices().size(), 1u) << "the one-shot ended, the loop goes on";

    source.Play();  // a restart is a new voice
    EXPECT_NE(source.voices()[0].id, firstId);
    EXPECT_FLOAT_EQ(source.time(), 0);

    source.SetMute(true);
    EXPECT_EQ(source.effectiveVolume(), 0);
    // One second is four passes of the loop, so muting silences the output without stopping the
    // position or the voice.
    Step(60);
    EXPECT_TRUE(source.isPlaying()) << "muted, still playing";
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(AudioWorld::Current().playingSources().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenLiveAndDeactivationStops) {
    AudioSource& source = MakeSource(AudioClip::Tone("music", 330, 10), /*playOnAwake=*/true);
    EXPECT_TRUE(source.isPlaying());
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.Play();  // not live: nothing
    EXPECT_FALSE(source.isPlaying());
    // Play-on-awake applies on every activation, not just the first. The Play call made while
    // inactive is not what starts it.
    source.gameObject().SetActive(true);
    EXPECT_TRUE(source.isPlaying());

    // Playing without a clip is tolerated: the source stays silent and a warning is logged.
    AudioSource& silent = MakeSource(nullptr);
    silent.Play();
    EXPECT_FALSE(silent.isPlaying());
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "no clip"));
}

// Counts sign flips between neighbouring samples in the half-open range from..to, with zero taken
// as positive. A steady tone flips twice per cycle, so the count is about twice the frequency
// times the duration. The end must not exceed the sample count.
int SignChanges(const std::vector<float>& s, size_t from, size_t to) {
    int changes = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if ((s[i - 1] < 0) != (s[i] < 0)) ++changes;
    }
    return changes;
}

TEST(AudioClipTest, SamplesAreDeterministicAndShapedByKindAndEnvelope) {
    constexpr int kRate = 8000;
    const auto tone = AudioClip::Tone("a", 440, 1);
    const std::vector<float> samples = tone->RenderSamples(kRate);
    ASSERT_EQ(samples.size(), 8000u);
    EXPECT_EQ(samples, tone->RenderSamples(kRate));
    // 440 cycles at two flips each give 880; the margin of 4 allows for the ends of the clip.
    EXPECT_NEAR(SignChanges(samples, 0, samples.size()), 880, 4);
    float peak = 0;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, tone->volume() + 1e-6f);
    // Together with the upper bound, this requires the tone to reach nearly its full volume
    // without exceeding it.
    EXPECT_GT(peak, tone->volume() * 0.95f);
    EXPECT_EQ(samples.front(), 0) << "the attack starts from silence";
    EXPECT_LT(std::fabs(samples.back()), 0.01f) << "the release ends in silence";

    // A chirp's pitch rises.
    const auto chirp = AudioClip::Chirp("up", 200, 800, 1)->RenderSamples(kRate);
    // A steady rise from 200 to 800 Hz averages 350 Hz in the first half and 650 Hz in the second,
    // a ratio near 1.86, so 1.5 leaves room.
    EXPECT_GT(SignChanges(chirp, 4000, 8000), 1.5 * SignChanges(chirp, 0, 4000));

    // Noise follows its seed.
    const auto noise = AudioClip::Noise("n", 0.25f);
    const auto other = AudioClip::Noise("n", 0.25f);
    other->SetSeed(99);
    // Separate clips with the same default seed must match sample for sample; only the changed
    // seed may alter the noise.
    EXPECT_EQ(noise->RenderSamples(kRate), AudioClip::Noise("n", 0.25f)->RenderSamples(kRate));
    EXPECT_NE(noise->RenderSamples(kRate), other->RenderSamples(kRate));

    // A melody lasts as long as its notes; a rest is silent.
    const auto melody = AudioClip::Melody("jingle", {{523, 0.25f}, {0, 0.25f}, {659, 0.5f}});
    EXPECT_FLOAT_EQ(melody->length(), 1);
    const auto m = melody->RenderSamples(kRate);
    ASSERT_EQ(m.size(), 8000u);
    // The rest, written as frequency 0, runs from 0.25 s to 0.5 s, which is samples 2000 to 3999
    // at this rate.
    for (size_t i = 2000; i < 4000; ++i)
        ASSERT_EQ(m[i], 0) << i;
    // 659 Hz for half a second gives about 659 flips, so 600 is a cautious lower limit.
    EXPECT_GT(SignChanges(m, 4000, 8000), 600);

    // A chord stays within range.
    for (float v : AudioClip::Chord("c", {262, 330, 392}, 0.5f)->RenderSamples(kRate))
        ASSERT_LE(std::fabs(v), 1);
}

}  // namespace
}  // namespace engine
