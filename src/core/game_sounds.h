// The game's sounds, synthesised: it ships no audio files. Each clip is made once and shared.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

struct GameSounds {
    using Clip = std::shared_ptr<const engine::AudioClip>;
    Clip levelMusic, workshopMusic, bossMusic;
    std::vector<Clip> hits;
    Clip enemyAttack, hybrid, win, runnerHit, unlock, click;

    static const GameSounds& Get();
};
