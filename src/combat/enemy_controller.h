// EnemyController: one enemy fighter of a duel level (a boss is the same component). Hidden
// at scene load; the level flow brings the enemies in one at a time with StartGame(delay).
// An enemy walks in beside the fighter, keeps pace with the fighter's run through a position
// constraint, counts down to its next attack, warns one second before it, thrusts its body,
// deals its Damage on contact, recoils, and at 0 health falls as a ragdoll and reports its
// death to the level flow.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/character_info.h"
#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/tween/animation_curve.h"

namespace engine {
class Collider;
class Rigidbody;
class PositionConstraint;
}  // namespace engine

class EnemyController : public engine::Component, public IDamageAttack {
  public:
    // ---- Scene-supplied ----
    bool _isGoldBonus = false;
    engine::Ref<engine::ParticleSystem> _effectGoldBonus;
    bool _isBoss = false;
    ::CharacterInfo _characterInfo;
    engine::Ref<engine::Animator> _enemyAni;
    engine::Ref<engine::Transform> _bodyEnemy;
    engine::Vector3 _startPos{0, 0, 0};
    engine::Vector3 _playPos{0, 0, 0};
    float _timeMoveStartToPlayPos = 1;
    engine::Ref<engine::Transform> _defaultPoint;
    engine::Ref<engine::Transform> _attackPoint;
    engine::Ref<engine::Transform> _dodgePoint;
    engine::Ref<engine::PositionConstraint> _positionFollow;
    float _timeAttack = 0.8f;
    engine::Ref<engine::ParticleSystem> _dieEffect;
    engine::Ref<engine::GameObject> _canhbao;
    engine::AnimationCurve _attackCurve;
    std::string _playerTag = "Player";

    // ---- Operations ----
    void StartGame(float delay);
    void EndGame();
    void GiveDame(int32_t dame) override;
    void ActiveSkillToEnemy(engine::GameObject* effectGo, int32_t damage, float time);

    // ---- Properties ----
    bool IsAttack() const { return _isAttack; }
    void SetIsAttack(bool v) { _isAttack = v; }
    bool IsPlay() const { return _isPlay; }
    void SetIsPlay(bool v) { _isPlay = v; }
    bool IsDie() const { return _isDie; }
    void SetIsDie(bool v) { _isDie = v; }
    ::CharacterInfo& CharacterInfo() { return _characterInfo; }
    const ::CharacterInfo& CharacterInfo() const { return _characterInfo; }
    void SetCharacterInfo(const ::CharacterInfo& info) { _characterInfo = info; }

    // ---- Observable state (tests, the autoplay bot) ----
    int32_t baseHP() const { return _baseHP; }
    float timeAttackCount() const { return _timeAttackCount; }
    bool isCanAttack() const { return _isCanAttack; }
    bool isAttackCountdown() const { return _isAttackCountdown; }
    bool isShowEnemyAttackWarning() const { return _isShowEnemyAttackWarning; }
    bool isDamageOverTimeRunning() const {
        return IsRoutineRunning(_playerSkillAttackDamage_Timer);
    }
    const std::vector<engine::Ref<engine::Rigidbody>>& allRigInCharacter() const {
        return _allRigInCharacter;
    }

  protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void SettingStart();
    void CharacterAttack();
    void SetAllRigCharToIsKinematic(bool isKinematic);
    void RedrawDeltaTimeAttack();
    engine::Color OwnColor(engine::SkinnedMeshRenderer& mesh);
    void TutorialHook(int32_t step, bool isSwipeUp);
    void StartSkillAttackDamage(engine::Ref<engine::GameObject> effect, int32_t damage, float time);
    engine::Routine PlayerSkillAttackDamage_Timer(engine::Ref<engine::GameObject> effect,
                                                  int32_t damage, float time);

    bool _isDie = false;
    bool _isPlay = false;
    bool _isAttack = false;
    int32_t _baseHP = 0;
    float _timeAttackCount = 0;
    bool _isCanAttack = false;
    bool _isAttackCountdown = false;
    bool _isShowEnemyAttackWarning = false;
    std::vector<engine::Ref<engine::Rigidbody>> _allRigInCharacter;
    engine::RoutineHandle _playerSkillAttackDamage_Timer;
    // Each renderer's colour before its first hit flash: every flash returns to it.
    std::vector<std::pair<engine::Ref<engine::SkinnedMeshRenderer>, engine::Color>> _ownColors;
    // The effect's copy of the running damage over time.
    engine::Ref<engine::GameObject> _playerSkillAttackEffect;
    // A damage over time asked for while the enemy was hidden (the fighter's skill bought
    // before the enemy walked in): it starts when the enemy shows.
    struct WaitingSkillAttack {
        engine::Ref<engine::GameObject> effect;
        int32_t damage = 0;
        float time = 0;
    };
    std::optional<WaitingSkillAttack> _waitingSkillAttack;
};
