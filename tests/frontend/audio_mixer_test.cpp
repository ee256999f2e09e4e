// The mixer against synthesised clips: loops, ends, volume, mute, stopping and pitch, and
// the voices read from a runtime's playing sources.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "frontend/sdl/audio_device.h"
#include "frontend/sdl/audio_mixer.h"
#include "platform/audio/audio.h"
#include "support/test_world.h"

namespace frontend {
namespace {

constexpr int kRate = 8000;

std::shared_ptr<const engine::AudioClip> Beep(float seconds) {
    auto clip = engine::AudioClip::Tone("beep", 440, seconds, engine::Waveform::Square);
    clip->SetVolume(0.5f);
    clip->SetEnvelope({0, 0, 1, 0});  // flat, so loudness is easy to compare
    return clip;
}

// Mean absolute level of the left channel over `seconds` of output.
float Level(AudioMixer& mixer, float seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    double sum = 0;
    for (int i = 0; i < frames; ++i)
        sum += std::abs(out[static_cast<size_t>(i) * 2]);
    return static_cast<float>(sum / frames);
}

TEST(AudioMixerTest, LoopsPlayOnAndOtherVoicesEndWithTheirClip) {
    struct Case {
        bool loop;
        float pitch;
        bool soundingAfterOneSecond;
    } cases[] = {{true, 1, true}, {false, 1, false}, {false, 0.5f, true}, {false, 2, false}};
    for (const Case& c : cases) {
        AudioMixer mixer(kRate);
        mixer.SetVoices({{1, Beep(0.6f), 0, 1, c.pitch, c.loop}});
        EXPECT_NEAR(Level(mixer, 0.2f), 0.5f, 0.05f) << c.loop << " " << c.pitch;
        Level(mixer, 0.8f);
        // Pitch 0.5 plays 0.6 s of clip in 1.2 s; pitch 2 is done after 0.3 s.
        EXPECT_EQ(Level(mixer, 0.05f) > 0.2f, c.soundingAfterOneSecond) << c.loop << " " << c.pitch;
        EXPECT_EQ(mixer.activeVoices() == 1, c.soundingAfterOneSecond);
    }
}

TEST(AudioMixerTest, VolumeMuteAndStopFadeInsteadOfClicking) {
    AudioMixer mixer(kRate);
    auto clip = Beep(5);
    mixer.SetVoices({{7, clip, 0, 1, 1, true}});
    const float full = Level(mixer, 0.1f);
    mixer.SetVoices({{7, clip, 0.1f, 0.5f, 1, true}});
    // The change ramps over a few milliseconds, then holds.
    Level(mixer, 0.02f);
    EXPECT_NEAR(Level(mixer, 0.1f), full * 0.5f, 0.01f);
    mixer.SetVoices({{7, clip, 0.2f, 0, 1, true}});  // muted: still there, silent
    Level(mixer, 0.02f);
    EXPECT_LT(Level(mixer, 0.1f), 1e-4f);
    EXPECT_EQ(mixer.activeVoices(), 1u);
    mixer.SetVoices({});  // stopped: gone once faded
    Level(mixer, 0.02f);
    EXPECT_EQ(mixer.activeVoices(), 0u);
}

TEST(AudioMixerTest, ManyLoudVoicesStayWithinRange) {
    AudioMixer mixer(kRate);
    std::vector<MixVoice> voices;
    for (uint64_t id = 1; id <= 8; ++id)
        voices.push_back({id, Beep(1), 0, 1, 1, false});
    mixer.SetVoices(voices);
    std::vector<float> out(800 * 2);
    mixer.Mix(out.data(), 800);
    for (float v : out)
        ASSERT_LE(std::abs(v), 1.0f);
}

class AudioVoicesTest : public engine::testing::TestWorld {};

TEST_F(AudioVoicesTest, ReadsPlayingSourcesWithVolumeMuteAndPitch) {
    EXPECT_TRUE(AudioMixer::VoicesOf(runtime()).empty());
    auto& music = Make("Music").AddComponent<engine::AudioSource>();
    music.SetClip(Beep(2));
    music.SetLoop(true);
    music.SetVolume(0.4f);
    music.SetPitch(1.5f);
    auto& sfx = Make("Sfx").AddComponent<engine::AudioSource>();
    sfx.SetMute(true);
    Step();
    music.Play();
    sfx.PlayOneShot(Beep(0.3f), 0.5f);
    Step();
    const std::vector<MixVoice> voices = AudioMixer::VoicesOf(runtime());
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_TRUE(voices[0].loop);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.4f);
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.5f);
    EXPECT_GT(voices[0].position, 0);
    EXPECT_FALSE(voices[1].loop);
    EXPECT_FLOAT_EQ(voices[1].gain, 0);  // muted
    EXPECT_NE(voices[0].id, voices[1].id);

    // A held game (an ad has the screen) is silent, and sounds again after.
    struct Holder : engine::RuntimeSystem {
        bool hold = true;
        bool HoldsGame() const override { return hold; }
    };
    Holder& holder = runtime().GetSystem<Holder>();
    Step();
    EXPECT_TRUE(AudioMixer::VoicesOf(runtime()).empty());
    holder.hold = false;
    Step();
    EXPECT_EQ(AudioMixer::VoicesOf(runtime()).size(), 2u);
}

// The device on SDL's silent driver: it opens with a mixer at the rate the driver gave,
// takes voices while its thread pulls samples, and lets go of everything on Close (the
// sanitizer build checks the thread hand-over and the shutdown).
TEST(AudioDeviceTest, OpensOnTheSilentDriverTakesVoicesAndCloses) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioDevice device;
    if (!device.Open()) GTEST_SKIP() << "no audio driver here";
    ASSERT_NE(device.mixer(), nullptr);
    EXPECT_GT(device.mixer()->sampleRate(), 0);
    device.mixer()->SetVoices({{1, Beep(0.5f), 0, 1, 1, false}, {2, Beep(0.2f), 0, 1, 1, true}});
    EXPECT_EQ(device.mixer()->activeVoices(), 2u);
    device.mixer()->SetVoices({});
    device.Close();
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.mixer(), nullptr);
    EXPECT_TRUE(device.Open());  // a second open after a close works as the first
    device.Close();
}

}  // namespace
}  // namespace frontend
