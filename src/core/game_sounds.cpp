/*
 * Builds the game's clips in code on the first call to Get and hands out the same set on every
 * later call. Tunes are written as lists of semitone steps, which Tune turns into notes through
 * Note. Effects come straight from the AudioClip factories. Seeds and volumes are set before a
 * clip goes into GameSounds, because its pointers are to const clips.
 */
#include "core/game_sounds.h"

#include <cmath>

namespace {

using engine::AudioClip;
using engine::AudioNote;
using engine::Waveform;

// Note frequencies by semitone from A4.
float Note(int semitonesFromA4) {
    // Twelve steps double the frequency: 3 gives about 523 Hz, 12 gives 880 and -12 gives 220.
    // Dividing by 12.0f keeps the fraction that integer division would drop.
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

std::shared_ptr<AudioClip> Tune(const char* name, std::initializer_list<int> steps, float beat,
                                Waveform wave, float volume) {
    std::vector<AudioNote> notes;
    // Every step gets the same beat, so a longer pause is written as several rests, like the three
    // that end the level tune.
    for (int s : steps)
        notes.push_back({s == 99 ? 0.0f : Note(s), beat});
    auto clip = AudioClip::Melody(name, std::move(notes), wave);
    clip->SetVolume(volume);
    return clip;
}

}  // namespace

const GameSounds& GameSounds::Get() {
    static const GameSounds sounds = [] {
        GameSounds s;
        // A bouncy major loop for levels, a calm one for the workshop, a driving minor one for
        // bosses (99 is a rest).
        s.levelMusic =
            Tune("music_level", {3, 7, 10, 7, 3, 7, 10, 15, 5, 8,  12, 8,  5, 8,  12, 17,
                                 3, 7, 10, 7, 1, 5, 8,  5,  3, 99, 10, 99, 3, 99, 99, 99},
                 0.18f, Waveform::Triangle, 0.35f);
        s.workshopMusic = Tune("music_workshop", {0,  4, 7, 12, 7, 4,  0,  99, 5,  9,  12, 17,
                                                  12, 9, 5, 99, 7, 11, 14, 19, 14, 11, 7,  99},
                               0.26f, Waveform::Sine, 0.35f);
        s.bossMusic = Tune("music_boss",
                           {-12, -12, -9, -12, -5, -12, -7, -8, -12, -12, -9, -12, -3, -5, -7, -8},
                           0.15f, Waveform::Sawtooth, 0.25f);
        // The three variants differ in arguments and seed: 0.12, 1800 and 11, then 0.15, 2400 and
        // 12, then 0.18, 3000 and 13.
        for (int i = 0; i < 3; ++i) {
            auto hit = AudioClip::Noise("hit_" + std::to_string(i), 0.12f + 0.03f * i,
                                        1800.0f + 600.0f * i);
            hit->SetSeed(static_cast<uint32_t>(11 + i));
            hit->SetVolume(0.8f);
            s.hits.push_back(hit);
        }
        s.enemyAttack = AudioClip::Chirp("enemy_attack", 520, 140, 0.25f, Waveform::Square);
        s.hybrid = AudioClip::Chirp("hybrid", 200, 1200, 0.9f, Waveform::Sine);
        s.win = Tune("win", {3, 7, 10, 15, 99, 10, 15}, 0.11f, Waveform::Square, 0.5f);
        s.runnerHit = AudioClip::Noise("runner_hit", 0.1f, 900);
        s.unlock = Tune("unlock", {7, 12, 16, 19}, 0.08f, Waveform::Triangle, 0.5f);
        s.click = AudioClip::Tone("click", 880, 0.05f, Waveform::Sine);
        return s;
    }();
    return sounds;
}
