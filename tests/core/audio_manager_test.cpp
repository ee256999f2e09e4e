/*
 * Tests which clip AudioManager puts on its music and sound sources, and whether they are muted.
 * MakeAudio builds the objects by hand, fills the manager's fields from GameSounds and steps one
 * frame so that it starts. Saved settings such as the level or the music switch must therefore be
 * written before that call.
 */
#include "core/audio_manager.h"
#include "core/game_sounds.h"
#include "core/player_pref_manager.h"
#include "support/game_world.h"

namespace {

using engine::testing::GameWorld;

class AudioManagerTest : public GameWorld {
  protected:
    AudioManager& MakeAudio() {
        auto& go = Make("Audio");
        auto& music = Make("Music", &go.transform()).AddComponent<engine::AudioSource>();
        music.SetLoop(true);
        auto& sound = Make("Sound", &go.transform()).AddComponent<engine::AudioSource>();
        auto& audio = go.AddComponent<AudioManager>();
        const GameSounds& s = GameSounds::Get();
        audio._musicPlayer = music;
        audio._soundPlayer = sound;
        audio._backgroundMusic = s.levelMusic;
        audio._backgroundHybridAndZooMusic = s.workshopMusic;
        audio._backgroundBattelBoss = s.bossMusic;
        audio._hitSound = s.hits;
        audio._enemyAttack = s.enemyAttack;
        audio._winSound = s.win;
        // The fields were filled after AddComponent, so the manager can first pick a track from
        // them in this frame.
        Step();
        return audio;
    }
};

TEST_F(AudioManagerTest, BossLevelsPlayTheBossTrack) {
    struct Case {
        int32_t level;
        bool boss;
    };
    // The boss levels tried are six apart: 4, 10 and 16. Levels 5 and 6 check that the ones right
    // after a boss are ordinary.
    for (const Case c : {Case{4, true}, Case{10, true}, Case{16, true}, Case{0, false},
                         Case{5, false}, Case{6, false}}) {
        PlayerPrefManager::SetLevelID(c.level);
        AudioManager& audio = MakeAudio();
        EXPECT_EQ(audio._musicPlayer->clip(),
                  c.boss ? GameSounds::Get().bossMusic : GameSounds::Get().levelMusic)
            << c.level;
        EXPECT_TRUE(audio._musicPlayer->isPlaying());
        engine::Destroy(audio.gameObject());
        // Gives the destruction a frame to finish before the next case builds another manager.
        Step();
    }
}

TEST_F(AudioManagerTest, WorkshopTrackAndBackRestartsTheLevelTrack) {
    AudioManager& audio = MakeAudio();
    // Lets the level track move on, so that a resumed track could be told from a restarted one.
    StepSeconds(1);
    audio.PlayMusicBackground(true, true);
    EXPECT_EQ(audio._musicPlayer->clip(), GameSounds::Get().workshopMusic);
    StepSeconds(0.5);
    // No step may follow before time() is read, since a frame of playing would move it off 0.
    audio.PlayMusicBackground(false, true);
    EXPECT_EQ(audio._musicPlayer->clip(), GameSounds::Get().levelMusic);
    EXPECT_FLOAT_EQ(audio._musicPlayer->time(), 0) << "from the beginning";
}

TEST_F(AudioManagerTest, EachEffectCutsTheOneBefore) {
    AudioManager& audio = MakeAudio();
    audio.PlayEnemyAttackSound();
    audio.PlayHitSound();
    EXPECT_EQ(audio._soundPlayer->voices().size(), 1u);
    const auto& hits = GameSounds::Get().hits;
    // The hit clip is one of a list, so any member of it is accepted.
    EXPECT_NE(std::find(hits.begin(), hits.end(), audio._soundPlayer->clip()), hits.end());
}

TEST_F(AudioManagerTest, SavedSwitchesHoldWhenASceneStarts) {
    PlayerPrefManager::SetMusicStatus(false);
    AudioManager& audio = MakeAudio();
    EXPECT_TRUE(audio._musicPlayer->mute());
    EXPECT_FALSE(audio._soundPlayer->mute());
    audio.SetMusicOn(true);
    EXPECT_FALSE(audio._musicPlayer->mute());
}

}  // namespace
