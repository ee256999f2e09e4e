/*
 * Drives two audio sources, one for music and one for effects, and does nothing for a source that
 * is not set. Start picks the scene's track, which PlayMusicBackground later returns to after the
 * workshop music.
 */
#include "core/audio_manager.h"

#include "core/player_pref_manager.h"

void AudioManager::Start() {
    // Level ids 4, 10, 16 and so on leave remainder 4 and get the boss track.
    _bgMusic = PlayerPrefManager::LevelID() % 6 == 4 ? _backgroundBattelBoss : _backgroundMusic;
    // The saved switches hold from scene to scene: a player who turned music off keeps it off.
    SetMusicOn(PlayerPrefManager::MusicStatus());
    SetSoundOn(PlayerPrefManager::SoundStatus());
    if (_musicPlayer) {
        _musicPlayer->SetClip(_bgMusic);
        _musicPlayer->Play();
    }
}

void AudioManager::SetMusicOn(bool isOn) {
    if (_musicPlayer) _musicPlayer->SetMute(!isOn);
}

void AudioManager::SetSoundOn(bool isOn) {
    if (_soundPlayer) _soundPlayer->SetMute(!isOn);
}

void AudioManager::PlayMusicBackground(bool isHybridAndZoo, bool isPlay) {
    if (!_musicPlayer) return;
    _musicPlayer->Stop();
    _musicPlayer->SetClip(isHybridAndZoo ? _backgroundHybridAndZooMusic : _bgMusic);
    // With isPlay false the new clip is set but stays stopped.
    if (isPlay) _musicPlayer->Play();
}

void AudioManager::PlaySound(const Clip& audioClip) {
    if (!_soundPlayer) return;
    if (_soundPlayer->clip() && _soundPlayer->isPlaying()) _soundPlayer->Stop();
    _soundPlayer->SetClip(audioClip);
    _soundPlayer->Play();
}

void AudioManager::PlayHitSound() {
    // An empty list has no index to draw, so it returns before the random call.
    if (_hitSound.empty()) return;
    const int32_t index = engine::Random::Range(0, static_cast<int32_t>(_hitSound.size()));
    PlaySound(_hitSound[static_cast<size_t>(index)]);
}
