/*
 * Takes one enemy through a fight: hidden at its start position, walked in by tweens, attacking on
 * a countdown, then either falling as a ragdoll or walking off. SettingStart must run before
 * StartGame, because it resets the flags and records the full health that the health bar is
 * measured against. Update counts only while _isPlay is set and _isDie is not, and hands over to
 * the attack tweens, which switch the countdown back on when they finish. Tween callbacks can
 * outlive the enemy, so they hold a Ref and test it before use.
 */
#include "combat/enemy_controller.h"

#include <algorithm>

#include "combat/game_manager.h"
#include "core/audio_manager.h"
#include "core/player_pref_manager.h"
#include "core/saturating.h"
#include "panels/tutorial_manager.h"
#include "platform/physics/physics.h"
#include "platform/runtime/prefab_source.h"
#include "platform/tween/tween.h"
#include "ui/canvas_manager.h"

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::Vector3;

void EnemyController::OnEnable() {
    if (!_waitingSkillAttack || _isDie) return;
    // Taken out and cleared before it starts, so that hiding and showing the enemy again does not
    // deal the same damage twice.
    WaitingSkillAttack waiting = *_waitingSkillAttack;
    _waitingSkillAttack.reset();
    StartSkillAttackDamage(waiting.effect, waiting.damage, waiting.time);
}

void EnemyController::Start() {
    SettingStart();
}

void EnemyController::SettingStart() {
    _isDie = false;
    _isPlay = false;
    _timeAttackCount = 0;
    _isCanAttack = false;
    _isAttackCountdown = true;
    RedrawDeltaTimeAttack();
    Vector3 p = transform().localPosition();
    transform().SetLocalPosition({_startPos.x, p.y, p.z});
    // Emptied first so that a second call does not list the same bodies twice.
    _allRigInCharacter.clear();
    if (_enemyAni) {
        for (auto* rb : _enemyAni->gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
            _allRigInCharacter.emplace_back(rb);
    }
    SetAllRigCharToIsKinematic(true);
    // Stays hidden until the walk-in tween of StartGame starts and activates it.
    gameObject().SetActive(false);
    // Full health for the bar: with 120 here, 30 left shows as 0.25.
    _baseHP = _characterInfo.HP;
}

// Called again after each attack so the gaps between attacks vary; without the random flag the
// authored interval stays.
void EnemyController::RedrawDeltaTimeAttack() {
    if (_characterInfo.IsRandomDeltaTimeAttack)
        _characterInfo.DeltaTimeAttack = _characterInfo.DrawDeltaTimeAttack();
}

void EnemyController::SetAllRigCharToIsKinematic(bool isKinematic) {
    for (auto& rb : _allRigInCharacter) {
        if (rb) rb->SetIsKinematic(isKinematic);
    }
}

// The attack calls this every time, and the step check limits it to the moment the tutorial stands
// at that step. The time scale is still 0 on return, so the fight stays frozen until other code
// raises it.
void EnemyController::TutorialHook(int32_t step, bool isSwipeUp) {
    if (PlayerPrefManager::TutorialControlCompleted()) return;
    TutorialManager* tutorial = TutorialManager::Instance();
    if (!tutorial || tutorial->TutorialControlStep() != step) return;
    tutorial->ShowTutorialControl(true, isSwipeUp);
    engine::Time::SetTimeScale(0);
}

void EnemyController::StartGame(float delay) {
    _timeAttackCount = 0;
    if (_positionFollow) _positionFollow->SetConstraintActive(true);
    engine::Ref<EnemyController> self(this);

    // The walk starts after a fixed second; the delay argument holds back only the turn of the
    // body below.
    Tween::MoveLocalX(transform(), _playPos.x, _timeMoveStartToPlayPos)
        .SetEase(Ease::Linear)
        .SetDelay(1)
        .OnStart([self] {
            if (!self) return;
            if (CanvasManager* canvas = CanvasManager::Instance()) {
                canvas->UpdateEnemyHP(static_cast<float>(self->_characterInfo.HP) /
                                      static_cast<float>(self->_baseHP));
                canvas->UpdateEnemyIcon(self->_characterInfo.ID);
            }
            // Activation runs OnEnable, which starts any skill damage that was queued while the
            // enemy was hidden.
            self->gameObject().SetActive(true);
        })
        .OnComplete([self] {
            // Until the walk is complete the enemy neither counts towards an attack nor reacts to
            // contact.
            if (self) self->_isPlay = true;
        });

    if (!_bodyEnemy) return;
    auto turn = Sequence::Make(*_bodyEnemy);
    turn.Append(Tween::RotateLocal(*_bodyEnemy, {0, 30, 0}, _timeMoveStartToPlayPos)
                    .SetEase(Ease::Linear)
                    .SetDelay(delay))
        .Append(Tween::RotateLocal(*_bodyEnemy, {0, 0, 0}, 0.1f).SetEase(Ease::Linear))
        .OnComplete([self] {
            if (self) self->TutorialHook(0, true);
        });
}

void EnemyController::Update() {
    if (_isDie || !_isPlay) return;
    if (_isAttackCountdown) {
        _timeAttackCount += engine::Time::deltaTime();
        if (_timeAttackCount >= _characterInfo.DeltaTimeAttack) _isCanAttack = true;
        // The warning covers the last second: with an interval of 3 it comes on at 2 and the
        // attack follows at 3. An interval under 1 warns from the first counted frame. The flag
        // keeps the sound from starting again every frame.
        if (_timeAttackCount >= _characterInfo.DeltaTimeAttack - 1 && !_isShowEnemyAttackWarning) {
            if (_canhbao) _canhbao->SetActive(true);
            _isShowEnemyAttackWarning = true;
            if (AudioManager* audio = AudioManager::Instance()) audio->PlayEnemyAttackSound();
            engine::Log::Info("Audio");
        }
    }
    if (_isCanAttack) {
        CharacterAttack();
        _isShowEnemyAttackWarning = false;
        _isCanAttack = false;
        // The countdown rests while the attack plays; the end of the move, or of the recoil in
        // OnTriggerEnter, turns it on again.
        _isAttackCountdown = false;
        _timeAttackCount = 0;
    }
}

void EnemyController::CharacterAttack() {
    if (_canhbao) _canhbao->SetActive(false);
    // Contact hurts only while this is set: through the move to the rest point and the lunge, but
    // not on the way back.
    _isAttack = true;
    if (!_bodyEnemy) return;
    const float A = _timeAttack;
    engine::Transform& body = *_bodyEnemy;
    engine::Ref<EnemyController> self(this);
    const Vector3 rest = _defaultPoint ? _defaultPoint->localPosition() : Vector3(0);
    const Vector3 attack = _attackPoint ? _attackPoint->localPosition() : Vector3(0);

    // The three parts add up to A, as do the four quarter turns below, so both sequences end
    // together: for A = 0.8 they last 0.2, 0.3 and 0.3 s.
    auto move = Sequence::Make(body);
    move.Append(Tween::MoveLocal(body, rest, A / 4).SetEase(Ease::InSine).OnComplete([self] {
            if (self) self->TutorialHook(1, false);
        }))
        .Append(Tween::MoveLocal(body, attack, 3 * A / 8).SetEase(_attackCurve).OnComplete([self] {
            if (self) self->_isAttack = false;
        }))
        .Append(Tween::MoveLocal(body, rest, 3 * A / 8).SetEase(Ease::InSine))
        .OnComplete([self] {
            if (!self) return;
            self->_isAttackCountdown = true;
            // The next interval is drawn only now, so the time an attack takes is not part of it.
            self->RedrawDeltaTimeAttack();
        });

    auto turn = Sequence::Make(body);
    turn.Append(
            Tween::RotateWorld(body, {0, -60, 0}, A / 4).SetEase(_attackCurve).OnComplete([self] {
                // Fires after the first quarter, just as the lunge begins.
                if (self && self->_enemyAni) self->_enemyAni->SetTrigger("IsAttack");
            }))
        .Append(Tween::RotateWorld(body, {0, 60, 0}, A / 4).SetEase(Ease::InSine))
        .Append(Tween::RotateWorld(body, {0, 30, 0}, A / 4).SetEase(Ease::InSine))
        .Append(Tween::RotateWorld(body, {0, 0, 0}, A / 4).SetEase(Ease::InSine));
}

void EnemyController::OnTriggerEnter(engine::Collider& other) {
    if (_isDie || !_isPlay || !other.CompareTag(_playerTag)) return;
    if (_isAttack) {
        // The interface is looked up on the parent of the touched collider; a collider without a
        // parent yields null and takes no damage.
        if (IDamageAttack* target = DamageAttackOn(other.transform().parent()))
            target->GiveDame(_characterInfo.Damage);
    }
    if (!_bodyEnemy) return;
    engine::Transform& body = *_bodyEnemy;
    // This ends both attack sequences on the body, so the recoil below takes over their job of
    // restarting the countdown. Without that the enemy would not attack again.
    Tween::Kill(body);
    // Cleared after the first contact, so one attack cannot hurt the player twice.
    _isAttack = false;
    const float A = _timeAttack;
    engine::Ref<EnemyController> self(this);
    const Vector3 rest = _defaultPoint ? _defaultPoint->localPosition() : Vector3(0);
    Tween::MoveLocal(body, rest, A / 3).SetEase(Ease::InSine).OnComplete([self] {
        if (!self) return;
        self->_isAttackCountdown = true;
        self->RedrawDeltaTimeAttack();
    });
    auto turn = Sequence::Make(body);
    turn.Append(Tween::RotateWorld(body, {0, -15, 0}, A / 4).SetEase(Ease::InSine))
        .Append(Tween::RotateWorld(body, {0, 0, 0}, A / 4).SetEase(Ease::InSine));
}

void EnemyController::GiveDame(int32_t dame) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayHitSound();
    // Held at zero, so 30 health and 50 damage leave 0 and the bar never gets a negative share.
    _characterInfo.HP = std::max(0, _characterInfo.HP - dame);
    if (CanvasManager* canvas = CanvasManager::Instance())
        canvas->UpdateEnemyHP(static_cast<float>(_characterInfo.HP) / static_cast<float>(_baseHP));

    if (_enemyAni) {
        for (auto* m :
             _enemyAni->gameObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
            const auto& mat = m->material();
            // Back to the renderer's own colour, not the one at the hit: a hit during an
            // earlier flash would take its red for the colour to return to.
            const engine::Color was = OwnColor(*m);
            // Ends a flash still running from an earlier hit, which would otherwise write to the
            // same colour as the new one. SetTarget below is what lets this call find those
            // tweens.
            Tween::Kill(*m);
            // The tween must not keep the material alive, and a material that has gone is simply
            // left alone.
            std::weak_ptr<engine::Material> weak = mat;
            auto get = [weak] {
                auto l = weak.lock();
                return l ? l->color() : engine::Color();
            };
            auto set = [weak](engine::Color c) {
                if (auto l = weak.lock()) l->SetColor(c);
            };
            Tween::To(get, set, engine::Color(1, 0, 0, 1), 0.1f).SetTarget(*m);
            // Starts when the fade to red ends, so the whole flash takes 0.2 s.
            Tween::To(get, set, was, 0.1f).SetDelay(0.1f).SetTarget(*m);
        }
    }
    if (_isGoldBonus && _effectGoldBonus) _effectGoldBonus->Play();
    // A hit on an enemy already dead stops here, after its sound and flash, so the win check and
    // the mission count happen once per death.
    if (_characterInfo.HP > 0 || _isDie) return;

    _isDie = true;
    _isPlay = false;
    if (!_positionFollow) _positionFollow = GetComponent<engine::PositionConstraint>();
    if (_positionFollow) _positionFollow->SetConstraintActive(false);
    // The killing hit may come from this routine's own tick, in which case it is stopped from
    // inside its call to GiveDame.
    if (_playerSkillAttackDamage_Timer) StopRoutine(_playerSkillAttackDamage_Timer);
    if (_dieEffect) _dieEffect->Play();
    if (_bodyEnemy) _bodyEnemy->SetLocalScale({1, 1, 1});
    // The animator goes off before the bodies are released, so that physics and not the animation
    // poses the falling enemy.
    if (_enemyAni) _enemyAni->SetEnabled(false);
    SetAllRigCharToIsKinematic(false);
    if (GameManager* gm = GameManager::Instance()) gm->CheckWinGame();
    PlayerPrefManager::SetMisitionProcess(
        1, Kovex::Base::SaturatingAdd(PlayerPrefManager::GetMissitionProccess(1), 1));
}

// Must be called before a renderer's first flash starts, since the first call records the current
// colour and later calls return that record.
engine::Color EnemyController::OwnColor(engine::SkinnedMeshRenderer& mesh) {
    for (const auto& [renderer, color] : _ownColors) {
        if (renderer.get() == &mesh) return color;
    }
    // Not flashed before: what it shows now is its own colour.
    const engine::Color color = mesh.material()->color();
    _ownColors.emplace_back(engine::Ref<engine::SkinnedMeshRenderer>(mesh), color);
    return color;
}

void EnemyController::ActiveSkillToEnemy(engine::GameObject* effectGo, int32_t damage, float time) {
    engine::Ref<engine::GameObject> copy;
    if (effectGo && _bodyEnemy) {
        // Works on a copy, because the effect is destroyed when the damage ends and the original
        // has to remain for the next use. Without an effect the damage is still dealt.
        if (engine::GameObject* made = engine::CopyObject(*effectGo, _bodyEnemy.get())) {
            made->transform().SetLocalPosition({0, 0, 0});
            made->SetActive(true);
            copy = made;
        }
    }
    // A hidden enemy runs no routine: the damage waits until it walks in.
    if (!gameObject().activeInHierarchy()) {
        _waitingSkillAttack = WaitingSkillAttack{copy, damage, time};
        return;
    }
    StartSkillAttackDamage(copy, damage, time);
}

void EnemyController::StartSkillAttackDamage(engine::Ref<engine::GameObject> effect, int32_t damage,
                                             float time) {
    // Kept beside the routine's own reference because a stopped routine never reaches its Destroy;
    // EndGame uses this one instead.
    _playerSkillAttackEffect = effect;
    _playerSkillAttackDamage_Timer =
        StartRoutine(PlayerSkillAttackDamage_Timer(effect, damage, time));
}

engine::Routine EnemyController::PlayerSkillAttackDamage_Timer(
    engine::Ref<engine::GameObject> effect, int32_t damage, float time) {
    float i = 0;
    // The first hit comes after a second, not at once. A time of 3 gives three hits, 2.5 also
    // gives three (i = 0, 1, 2), and 0 gives none and removes the effect straight away.
    while (i < time) {
        co_await engine::WaitForSeconds(1);
        GiveDame(damage);
        i += 1;
    }
    if (effect) engine::Destroy(*effect);
}

void EnemyController::EndGame() {
    // The fight is over for this enemy, the fighter's damage over time included: left running
    // through the walk-off, it could kill the enemy and win the level that was just lost.
    if (_playerSkillAttackDamage_Timer) StopRoutine(_playerSkillAttackDamage_Timer);
    if (_playerSkillAttackEffect) engine::Destroy(*_playerSkillAttackEffect);
    _playerSkillAttackEffect = nullptr;
    if (_waitingSkillAttack && _waitingSkillAttack->effect)
        engine::Destroy(*_waitingSkillAttack->effect);
    // Has to be cleared before the walk-off activates the object, or OnEnable would start the
    // queued damage after the fight is over.
    _waitingSkillAttack.reset();
    if (_positionFollow) _positionFollow->SetConstraintActive(false);
    // Ends a walk-in still under way, which would otherwise pull against the walk-off and set
    // _isPlay on arrival.
    Tween::Kill(transform());
    engine::Ref<EnemyController> self(this);
    Tween::MoveLocal(transform(), transform().position() + Vector3(-10, 0, 20), 2)
        .SetEase(Ease::Linear)
        .SetDelay(1)
        .OnStart([self] {
            if (self) self->gameObject().SetActive(true);
        })
        .OnComplete([self] {
            if (!self) return;
            self->_isPlay = true;
            self->gameObject().SetActive(false);
        });
    if (!_bodyEnemy) return;
    auto turn = Sequence::Make(*_bodyEnemy);
    turn.Append(Tween::RotateLocal(*_bodyEnemy, {0, -30, 0}, 2).SetEase(Ease::Linear))
        .Append(Tween::RotateLocal(*_bodyEnemy, {0, 0, 0}, 0.1f).SetEase(Ease::Linear));
}
