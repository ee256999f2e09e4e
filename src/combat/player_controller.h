// PlayerController: the player's fighter in a level scene. One component on the fighter's
// root: a model of every animal (one shown at a time, at the index of its ID), the fighter's
// stats record, its health bars and special skill, and the duel control.
//
// A duel is not turn-based: fighter and enemy each tween a body transform towards an attack
// point in front of them; when their trigger colliders touch, the side whose attack is under
// way deals its Damage through IDamageAttack and both sides recoil. A dodge is a tween towards
// a dodge point during which every contact is ignored. The fighter also runs forward all the
// time (the enemies keep pace through position constraints, the map lays track ahead).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "combat/character_info.h"
#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/tween/animation_curve.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class PlayerController : public engine::Component, public IDamageAttack {
  public:
    // ---- Scene-supplied ----
    bool _isNewControll = false;
    int32_t _maxSpecialSkillValue = 1;
    float _timeUseSpecialSkill = 5;
    std::vector<SpecialSkill> _specialSkill;
    ::CharacterInfo _characterInfo;  // the record of the model shown at scene load
    std::vector<engine::Ref<engine::GameObject>> _listCharacterModel;
    int32_t _indexChar = 0;
    engine::Vector3 _startPos{0, 0, 0};
    engine::Vector3 _playPos{0, 0, 0};
    engine::Vector3 _endgamePos{0, 0, 0};
    float _timeMoveStartToPlayPos = 1;
    engine::Ref<engine::Transform> _bodyChar;
    engine::Ref<engine::Collider> _bodyCharCollider;
    engine::Ref<engine::Animator> _playerAnimator;  // replaced by SetPlayerData
    engine::Ref<engine::Transform> _defaultPoint;
    engine::Ref<engine::Transform> _attackPoint;
    engine::Ref<engine::Transform> _dodgePoint;
    float _moveVerticalSpeed = 0;
    engine::Ref<engine::ParticleSystem> _changeCharEffect;
    engine::Ref<engine::ParticleSystem> _dieEffect;
    engine::Ref<engine::ParticleSystem> _effectHit;
    engine::Ref<engine::ParticleSystem> _effectBoosterHP;
    engine::Ref<engine::ParticleSystem> _effectBoosterAtk;
    engine::Ref<engine::ParticleSystem> _levelUpEffect;
    float _timeAttack = 0.5f;
    float _timeDodge = 0.5f;
    float _maxTimeIsSwipe = 0.5f;
    float _minViewportIsSwipe = 0.05f;
    engine::AnimationCurve _attackCurve;
    engine::AnimationCurve _dodgeCurve;
    std::string _tagEnemy = "Enemy";
    float _maxPosXWorld = 3;
    float _maxPosXViewport = 0.5f;
    float _smothlessMoveHorizontal = 10;
    float _angleCharMove = 20;
    float _timeRoateAngleMove = 0.2f;
    std::string _tagHumandBoom;
    std::string _tagHumandNormal;
    std::string _tagObstacle;
    std::vector<engine::Ref<engine::GameObject>> _effectSkillNewControl;

    // ---- Operations ----
    void SetPlayerData(const ::CharacterInfo& characterInfo, bool runEffect);
    void SettingStart();
    void StartGame();
    void SetAutoAttack(bool isAutoAttack);
    void GiveDame(int32_t dame) override;
    void PlayerUseSpecialSkill();
    void PlayerUseBoosterHP();
    void PlayerUseBoosterAtk();
    void PlaylevelUpEffect();
    // Moves the root to the end position's x over 1 s; then the callback, if one is given.
    void PlayerMoveToEndPos(std::function<void()> callback);

    // ---- Properties ----
    // The record, by reference: the revive writes its HP.
    ::CharacterInfo& CharacterInfo() { return _characterInfo; }
    const ::CharacterInfo& CharacterInfo() const { return _characterInfo; }
    void SetCharacterInfo(const ::CharacterInfo& info) { _characterInfo = info; }
    bool IsPlay() const { return _isPlay; }
    void SetIsPlay(bool v) { _isPlay = v; }
    bool IsDie() const { return _isDie; }
    void SetIsDie(bool v) { _isDie = v; }
    bool IsAttack() const { return _isAttack; }
    void SetIsAttack(bool v) { _isAttack = v; }
    bool IsDodge() const { return _isDodge; }
    void SetIsDodge(bool v) { _isDodge = v; }
    engine::Transform* BodyChar() const { return _bodyChar.get(); }
    void SetBodyChar(engine::Transform* t) { _bodyChar = t; }
    // The run skill's sprint: the forward speed times this while the skill lasts.
    static constexpr float kRunSkillSpeedUp = 2.5f;
    float MoveVerticalSpeed() const { return _moveVerticalSpeed; }
    void SetMoveVerticalSpeed(float v) { _moveVerticalSpeed = v; }
    bool IsNewControll() const { return _isNewControll; }
    void SetIsNewControll(bool v) { _isNewControll = v; }

    // ---- Observable state (tests, the autoplay bot) ----
    bool isUseSpecialSkill() const { return _isUseSpecialSkill; }
    bool specialSkillAvalible() const { return _specialSkillAvalible; }
    int32_t curSpecialSkillValue() const { return _curSpecialSkillValue; }
    int32_t fakeHP() const { return _fakeHP; }
    int32_t prevFakeHp() const { return _prevFakeHp; }
    int32_t baseHP() const { return _baseHP; }
    bool isAutoAttack() const { return _isAutoAttack; }
    bool isCanAttack() const { return _isCanAttack; }
    bool isCanDodge() const { return _isCanDodge; }
    bool isAttackCountdown() const { return _isAttackCountdown; }
    float timeAttackCount() const { return _timeAttackCount; }
    bool isMousePress() const { return _isMousePress; }
    engine::Animator* playerAnimator() const { return _playerAnimator.get(); }
    const std::vector<engine::Ref<engine::Rigidbody>>& allRigInCharacter() const {
        return _allRigInCharacter;
    }

  protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void OldControl();
    // The run: drag steering, and the contacts with runner enemies and obstacles.
    void NewControl();
    void PlayerMoveHorizontal(float deltaPointX);
    void RunContact(engine::Collider& other);
    void CharacterVerticalMovement();
    void CharacterAttack();
    void CharacterDodge();
    // The control tutorial's say on an attack input: false refuses it.
    bool AttackGate();
    void DodgeStep();
    void AcceptAttack();
    void AcceptDodge();
    void CollectModelParts();
    void GetAllTranformDataInChar();
    void ResetAllBoneTranformInChar();
    void SetAllRigCharToIsKinematic(bool isKinematic);
    void RefreshHealthBars();
    void EndOfMove();  // the three flags an ended attack, dodge or recoil gives back
    void RedrawDeltaTimeAttack();
    void StartSpecialSkillEffect(bool start);
    engine::Vector2 PointerViewport() const;

    engine::Routine SpecialSkillCoundown_Timer(float time);
    engine::Routine PlayRandomEffect();
    engine::Routine StartAnimationRunChar();

    bool _isDie = false;
    bool _isPlay = false;
    bool _isUseSpecialSkill = false;
    bool _specialSkillAvalible = false;
    int32_t _curSpecialSkillValue = 0;
    int32_t _fakeHP = 0;
    int32_t _prevFakeHp = 0;
    // Count the resets of what a buff doubles: a new record replaces the damage and the health
    // base, a new life (SettingStart) resets only the health base. A buff that ends undoes only
    // what is still its own, as the generations taken at its start tell.
    int32_t _recordGeneration = 0;
    int32_t _healthBaseGeneration = 0;
    int32_t _buffRecordGeneration = -1;
    int32_t _buffHealthBaseGeneration = -1;
    int32_t _baseHP = 0;
    bool _isDodge = false;
    bool _isAttack = false;
    bool _isAutoAttack = false;
    float _timeAttackCount = 0;
    bool _isMousePress = false;
    bool _isCanAttack = false;
    bool _isCanDodge = false;
    bool _isAttackCountdown = false;
    float _startTimeSwipe = 0;
    engine::Vector2 _mouseStartPos{0, 0};
    std::vector<engine::Ref<engine::Rigidbody>> _allRigInCharacter;
    std::vector<engine::Ref<engine::Transform>> _ListAllTranformInRootChar;
    std::vector<engine::Vector3> _listBonePos;
    std::vector<engine::Vector3> _listBoneRotate;
    std::vector<engine::Vector3> _listBoneScale;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _listSkillMeshInChar;
    float _moveHorizontalSpeed = 0;
};
