// AudioManager: the level scene's music and sound effects. One source plays the music (the
// level track, the boss track, or the workshop track while the shop or workshop is open);
// the other plays one effect at a time, each new effect cutting the one before.
#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "platform/audio/audio.h"

class AudioManager : public Kovex::Base::Singleton<AudioManager> {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    void SetMusicOn(bool isOn);
    void SetSoundOn(bool isOn);
    void PlayMusicBackground(bool isHybridAndZoo, bool isPlay);
    void PlaySound(const Clip& audioClip);
    void PlayEnemyAttackSound() { PlaySound(_enemyAttack); }
    void PlayHitSound();
    void PlayhybridSound() { PlaySound(_hybridSound); }
    void PlayWinAndClaimSound() { PlaySound(_winSound); }
    void PlayNewControlHitHumand() { PlaySound(_newControlHitHumand); }

    // Scene-supplied.
    engine::Ref<engine::AudioSource> _musicPlayer;
    engine::Ref<engine::AudioSource> _soundPlayer;
    Clip _backgroundMusic;
    Clip _backgroundHybridAndZooMusic;
    Clip _backgroundBattelBoss;
    std::vector<Clip> _hitSound;
    Clip _enemyAttack;
    Clip _hybridSound;
    Clip _winSound;
    Clip _newControlHitHumand;

    const Clip& bgMusic() const { return _bgMusic; }

  protected:
    void Start() override;

  private:
    Clip _bgMusic;
};
