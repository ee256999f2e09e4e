/*
 * Turns pointer input, trigger contacts and skill timers into the fighter's movement, damage and
 * death, in two modes picked by _isNewControll: a steered run and a swipe or automatic duel.
 * SettingStart restores the starting state and StartGame leads to _isPlay, after which Update
 * passes frames to NewControl or OldControl. Accepted attacks and dodges become tweens on
 * _bodyChar, whose completion callbacks give back the flags that block the next move.
 * OnTriggerEnter cuts an attack short on enemy contact. GiveDame takes damage from fake HP first,
 * then HP, and at zero lets the model fall.
 */
#include "combat/player_controller.h"

#include <algorithm>

#include "combat/game_manager.h"
#include "core/audio_manager.h"
#include "core/player_pref_manager.h"
#include "panels/tutorial_manager.h"
#include "platform/physics/physics.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"
#include "runner/new_enemy_control.h"
#include "runner/obstacle_controller.h"
#include "ui/canvas_manager.h"

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::Vector3;

// The pose has to be recorded before SettingStart, which writes the recorded pose back onto the
// bones.
void PlayerController::Start() {
    CollectModelParts();
    GetAllTranformDataInChar();
    SettingStart();
}

// Rebuilds the body and mesh lists from the current _playerAnimator, inactive children included.
// Without an animator both lists stay empty, so the loops over them do nothing.
void PlayerController::CollectModelParts() {
    _allRigInCharacter.clear();
    _listSkillMeshInChar.clear();
    if (!_playerAnimator) return;
    for (auto* rb : _playerAnimator->gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
        _allRigInCharacter.emplace_back(rb);
    for (auto* m :
         _playerAnimator->gameObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        _listSkillMeshInChar.emplace_back(m);
        // The hit flash tints each mesh's own material; it is made here, with the model, so
        // the first hit of a run does not copy materials in the middle of play.
        m->material();
    }
}

// Records the pose the model has at this moment into four parallel lists: index i is the same bone
// in all of them. SettingStart does not call this, because after a fall it would record the fallen
// pose as the one to return to.
void PlayerController::GetAllTranformDataInChar() {
    _ListAllTranformInRootChar.clear();
    _listBonePos.clear();
    _listBoneRotate.clear();
    _listBoneScale.clear();
    if (!_playerAnimator) return;
    for (auto* t : _playerAnimator->gameObject().GetComponentsInChildren<engine::Transform>(true)) {
        _ListAllTranformInRootChar.emplace_back(t);
        _listBonePos.push_back(t->localPosition());
        _listBoneRotate.push_back(t->localEulerAngles());
        _listBoneScale.push_back(t->localScale());
    }
}

void PlayerController::ResetAllBoneTranformInChar() {
    for (size_t i = 0; i < _ListAllTranformInRootChar.size(); ++i) {
        engine::Transform* t = _ListAllTranformInRootChar[i].get();
        // A bone that is gone is skipped, not erased, so the indexes of the other bones still
        // match their saved values.
        if (!t) continue;
        t->SetLocalPosition(_listBonePos[i]);
        t->SetLocalEulerAngles(_listBoneRotate[i]);
        t->SetLocalScale(_listBoneScale[i]);
    }
}

// With true the bones follow the animation; with false physics takes them over and the model drops
// as a ragdoll. The meshes are baked just on the way to kinematic.
void PlayerController::SetAllRigCharToIsKinematic(bool isKinematic) {
    for (auto& rb : _allRigInCharacter) {
        if (rb) rb->SetIsKinematic(isKinematic);
    }
    if (isKinematic) {
        for (auto& m : _listSkillMeshInChar) {
            if (m) m->BakeMesh();
        }
    }
}

// Both bars are fractions of _baseHP, which is 0 until SetPlayerData or SettingStart has set it.
// With HP 300, fake HP 300 and a base of 600, the fake bar shows 1.0 and the HP bar 0.5.
void PlayerController::RefreshHealthBars() {
    CanvasManager* canvas = CanvasManager::Instance();
    if (!canvas) return;
    const float base = static_cast<float>(_baseHP);
    canvas->UpdateFakeHPBarFill(static_cast<float>(_characterInfo.HP + _fakeHP) / base);
    canvas->UpdatePlayerHP(static_cast<float>(_characterInfo.HP) / base);
}

// Swaps the shown model and the whole stats record. An ID outside the model list hides the old
// model, shows none and leaves _playerAnimator as it was, though the record is still replaced.
void PlayerController::SetPlayerData(const ::CharacterInfo& characterInfo, bool runEffect) {
    const auto count = static_cast<int32_t>(_listCharacterModel.size());
    // The old model is hidden through the old index, so this has to come before _indexChar takes
    // the new ID.
    if (_indexChar >= 0 && _indexChar < count && _listCharacterModel[_indexChar])
        _listCharacterModel[_indexChar]->SetActive(false);
    _indexChar = characterInfo.ID;
    engine::GameObject* model = nullptr;
    if (_indexChar >= 0 && _indexChar < count) model = _listCharacterModel[_indexChar].get();
    if (model) model->SetActive(true);
    _characterInfo = characterInfo;
    if (model) {
        _playerAnimator = model->GetComponent<engine::Animator>();
        if (!_playerAnimator)
            _playerAnimator = model->GetComponentInChildren<engine::Animator>(true);
    }
    // The lists still point into the previous model here; they are refilled before
    // SetAllRigCharToIsKinematic below walks them.
    CollectModelParts();
    GetAllTranformDataInChar();
    // The new record replaces Damage and the next lines replace _baseHP, so both counters move on
    // and a buff still running will undo neither.
    ++_recordGeneration;
    ++_healthBaseGeneration;
    _baseHP = _characterInfo.IsHybrid ? 500 : 300;
    if (CanvasManager* canvas = CanvasManager::Instance())
        canvas->UpdatePlayerHP(static_cast<float>(_characterInfo.HP) / static_cast<float>(_baseHP));
    SetAllRigCharToIsKinematic(true);
    if (runEffect && _changeCharEffect) _changeCharEffect->Play();
}

// Starts a new life: flags, pose, position and health base are reset, while HP, fake HP and the
// skill charge keep their values.
void PlayerController::SettingStart() {
    _isDie = false;
    _isPlay = false;
    _timeAttackCount = 0;
    // A manual fighter may attack at once; an automatic one waits until the countdown or StartGame
    // allows it.
    _isCanAttack = !_isAutoAttack;
    _isCanDodge = true;
    _isAttackCountdown = true;

    CollectModelParts();
    // The bodies become kinematic before the pose is written back; otherwise physics would go on
    // moving the bones away from it.
    SetAllRigCharToIsKinematic(true);
    ResetAllBoneTranformInChar();

    // GiveDame switches the animator off at death, so it is enabled again here, after the bones
    // are back in place.
    if (_playerAnimator) {
        _playerAnimator->SetEnabled(true);
        _playerAnimator->Play("Run", 0);
    }

    if (_isNewControll) {
        Vector3 p = transform().position();
        transform().SetPosition({0, p.y, p.z});
        if (_bodyChar) {
            _bodyChar->SetLocalEulerAngles({0, 0, 0});
            _bodyChar->SetLocalPosition({0, 0, 0});
        }
    } else {
        // To (0, 0, current z): x and y tween on their own, so the forward run keeps its z.
        Tween::MoveX(transform(), 0, 0.5f);
        Tween::MoveY(transform(), 0, 0.5f);
    }

    _specialSkillAvalible = true;
    // Just the health base counter moves on: Damage is not reset here, so a buff that is still
    // running must still halve it when it ends.
    ++_healthBaseGeneration;
    _baseHP = _characterInfo.IsHybrid ? 500 : 300;
    if (CanvasManager* canvas = CanvasManager::Instance()) {
        canvas->UpdatePlayerHP(static_cast<float>(_characterInfo.HP) / static_cast<float>(_baseHP));
        canvas->UpdateSpecialSkillFill(static_cast<float>(_curSpecialSkillValue) /
                                       static_cast<float>(_maxSpecialSkillValue));
    }
    // World units moved per unit of viewport drag. With the defaults 3 / 0.5 = 6, so a drag over a
    // tenth of the screen width aims 0.6 units sideways.
    _moveHorizontalSpeed = _maxPosXWorld / _maxPosXViewport;
}

// The run starts at once. The duel starts when the fighter reaches _playPos.x: until then _isPlay
// is not set here, and Update without it moves the fighter forward but reads no input.
void PlayerController::StartGame() {
    if (_isNewControll) {
        if (_specialSkillAvalible && !_isUseSpecialSkill) {
            if (CanvasManager* canvas = CanvasManager::Instance())
                canvas->ShowBtnSpecialSkill(true);
        }
        _isPlay = true;
        Vector3 p = transform().position();
        transform().SetPosition({0, p.y, p.z});
        if (_bodyChar) {
            _bodyChar->SetLocalEulerAngles({0, 0, 0});
            _bodyChar->SetLocalPosition({0, 0, 0});
        }
        return;
    }
    // The callback may run after this component is gone, so it holds a Ref and tests it before
    // touching any member.
    engine::Ref<PlayerController> self(this);
    Tween::MoveX(transform(), _playPos.x, _timeMoveStartToPlayPos)
        .SetEase(Ease::Linear)
        .OnComplete([self] {
            if (!self) return;
            self->_isPlay = true;
            self->_timeAttackCount = 0;
            self->_isCanAttack = true;
            self->_isCanDodge = true;
            self->RedrawDeltaTimeAttack();
            if (GameManager* gm = GameManager::Instance()) gm->UseCameraFollow();
        });
    if (_bodyChar) {
        // Turns to 30 degrees and back in two equal halves, so the body faces forward again just
        // as the move to _playPos.x ends.
        const float half = _timeMoveStartToPlayPos / 2;
        auto seq = Sequence::Make(*_bodyChar);
        seq.Append(Tween::RotateLocal(*_bodyChar, {0, 30, 0}, half).SetEase(Ease::Linear))
            .Append(Tween::RotateLocal(*_bodyChar, {0, 0, 0}, half).SetEase(Ease::Linear));
    }
}

// Draws a new wait between attacks for records that ask for a random one; the others keep their
// fixed DeltaTimeAttack.
void PlayerController::RedrawDeltaTimeAttack() {
    if (_characterInfo.IsRandomDeltaTimeAttack)
        _characterInfo.DeltaTimeAttack = _characterInfo.DrawDeltaTimeAttack();
}

// Automatic attacks wait for a drawn interval, while manual ones get 0.05 s, so there the swipe
// itself sets the pace.
void PlayerController::SetAutoAttack(bool isAutoAttack) {
    _isAutoAttack = isAutoAttack;
    _characterInfo.DeltaTimeAttack = isAutoAttack ? _characterInfo.DrawDeltaTimeAttack() : 0.05f;
}

// The forward run comes before the _isPlay test, so the fighter keeps running during the approach
// and after play is switched off. Death stops it altogether.
void PlayerController::Update() {
    if (_isDie) return;
    CharacterVerticalMovement();
    if (!_isPlay) return;
    if (_isNewControll) {
        NewControl();
        return;
    }
    OldControl();
}

// Steers by the pointer's movement since the last frame, not since the press, because
// _mouseStartPos is moved on after every step. A press that begins on the UI does not start a
// drag.
void PlayerController::NewControl() {
    if (engine::Input::GetMouseButtonDown(0) && !engine::EventSystem::IsPointerOverUI()) {
        _isMousePress = true;
        _mouseStartPos = PointerViewport();
    }
    if (!_isMousePress) return;
    if (engine::Input::GetMouseButtonUp(0)) {
        _isMousePress = false;
        return;
    }
    const engine::Vector2 p = PointerViewport();
    // A held but still pointer turns the body back to face forward.
    if (p.x == _mouseStartPos.x) {
        if (_bodyChar) Tween::RotateWorld(*_bodyChar, {0, 0, 0}, _timeRoateAngleMove);
        return;
    }
    PlayerMoveHorizontal(p.x - _mouseStartPos.x);
    _mouseStartPos = p;
}

void PlayerController::PlayerMoveHorizontal(float deltaPointX) {
    if (!_bodyChar) return;
    engine::Transform& body = *_bodyChar;
    const Vector3 at = body.localPosition();
    // The target is clamped, not the drag. From x 2.8 with speed 6 and a drag of 0.1 the sum is
    // 3.4, and the default limit makes it 3.
    const float target =
        std::clamp(at.x + _moveHorizontalSpeed * deltaPointX, -_maxPosXWorld, _maxPosXWorld);
    // Covers a share of the distance per frame: at 1/60 s and the default 10 that is about 0.17 of
    // the way. The cap of 1 keeps a long frame from overshooting the target.
    const float f = std::clamp(engine::Time::deltaTime() * _smothlessMoveHorizontal, 0.0f, 1.0f);
    body.SetLocalPosition({at.x + (target - at.x) * f, at.y, at.z});
    const float yaw = deltaPointX < 0 ? -_angleCharMove : _angleCharMove;
    Tween::RotateWorld(body, {0, yaw, 0}, _timeRoateAngleMove);
}

void PlayerController::CharacterVerticalMovement() {
    Vector3 p = transform().localPosition();
    p.z += _moveVerticalSpeed * engine::Time::deltaTime();
    transform().SetLocalPosition(p);
}

// Gives the pointer as fractions of the view, so drag and swipe thresholds do not depend on
// resolution. Without a main camera it divides by the screen size, held to at least 1 to avoid
// dividing by zero.
engine::Vector2 PlayerController::PointerViewport() const {
    const engine::Vector2 screen = engine::Input::mousePosition();
    if (engine::Camera* cam = engine::Camera::main()) {
        const Vector3 v = cam->ScreenToViewportPoint(Vector3(screen, 0));
        return {v.x, v.y};
    }
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    return {screen.x / w, screen.y / h};
}

// This is not a plain query: at step 0 it hides the hint, restores time and moves the tutorial to
// step 1. Call it last, when the attack is otherwise allowed. Step 1 waits for a dodge and refuses
// attacks; with the tutorial done or absent, they pass.
bool PlayerController::AttackGate() {
    if (PlayerPrefManager::TutorialControlCompleted()) return true;
    TutorialManager* tutorial = TutorialManager::Instance();
    if (!tutorial) return true;
    const int32_t step = tutorial->TutorialControlStep();
    if (step == 0) {
        tutorial->ShowTutorialControl(false, true);
        engine::Time::SetTimeScale(1);
        tutorial->SetTutorialControlStep(1);
        return true;
    }
    return step != 1;
}

// Answers the dodge hint: acts at step 1 alone, then stores the tutorial as completed, after which
// AttackGate lets attacks through.
void PlayerController::DodgeStep() {
    if (PlayerPrefManager::TutorialControlCompleted()) return;
    TutorialManager* tutorial = TutorialManager::Instance();
    if (!tutorial || tutorial->TutorialControlStep() != 1) return;
    tutorial->ShowTutorialControl(false, true);
    engine::Time::SetTimeScale(1);
    tutorial->SetTutorialControlStep(2);
    PlayerPrefManager::SetTutorialControlCompleted(true);
}

// Blocks both moves and stops the countdown until EndOfMove, called when the attack or its recoil
// ends, gives them back.
void PlayerController::AcceptAttack() {
    CharacterAttack();
    _isAttackCountdown = false;
    _isCanAttack = false;
    _isCanDodge = false;
    _timeAttackCount = 0;
}

// Unlike an attack, a dodge leaves _isAttackCountdown alone, so the count starts again from 0
// while the dodge is under way.
void PlayerController::AcceptDodge() {
    CharacterDodge();
    _isCanAttack = false;
    _isCanDodge = false;
    _timeAttackCount = 0;
}

void PlayerController::OldControl() {
    if (_isAttackCountdown) {
        _timeAttackCount += engine::Time::deltaTime();
        if (_timeAttackCount >= _characterInfo.DeltaTimeAttack) _isCanAttack = true;
    }
    const bool pressed =
        engine::Input::GetMouseButtonDown(0) && !engine::EventSystem::IsPointerOverUI();

    if (_isAutoAttack) {
        // A refused attack (the tutorial waiting for a dodge) leaves the tap to the dodge, so
        // the dodge hint can be answered in this mode too.
        if (_isCanAttack && AttackGate()) {
            AcceptAttack();
        } else if (_isCanDodge && pressed) {
            DodgeStep();
            AcceptDodge();
        }
        return;
    }

    // Manual mode: the press is remembered here and judged at release, by how long it took and how
    // far it went vertically.
    if (pressed) {
        _isMousePress = true;
        _startTimeSwipe = 0;
        _mouseStartPos = PointerViewport();
    }
    if (!_isMousePress) return;
    _startTimeSwipe += engine::Time::deltaTime();
    if (!engine::Input::GetMouseButtonUp(0)) return;
    // With the defaults, a press at height 0.40 released within 0.5 s at 0.46 attacks, at 0.34
    // dodges, and at 0.43 does neither. A slower gesture is dropped.
    if (_startTimeSwipe < _maxTimeIsSwipe) {
        const float y = PointerViewport().y;
        if (y >= _mouseStartPos.y + _minViewportIsSwipe) {
            if (_isCanAttack) {
                // Refused: the press stays tracked until the next press.
                if (!AttackGate()) return;
                AcceptAttack();
            }
        } else if (y <= _mouseStartPos.y - _minViewportIsSwipe && _isCanDodge) {
            DodgeStep();
            AcceptDodge();
        }
    }
    _isMousePress = false;
}

// Shared by the attack's callbacks and the recoil's. It leaves _isDodge alone; the dodge clears
// that in its own callback.
void PlayerController::EndOfMove() {
    _isAttackCountdown = true;
    _isCanAttack = true;
    _isCanDodge = true;
    _isAttack = false;
}

// Two sequences run side by side on the body, one for position and one for rotation, both lasting
// _timeAttack. At 0.5 s the body goes out for 0.25 s and back for 0.25 s while it turns in four
// steps of 0.125 s.
void PlayerController::CharacterAttack() {
    if (!_bodyChar) return;
    const float A = _timeAttack;
    _isAttack = true;
    engine::Transform& body = *_bodyChar;
    engine::Ref<PlayerController> self(this);
    // A point that is not set counts as the local origin.
    const Vector3 attack = _attackPoint ? _attackPoint->localPosition() : Vector3(0);
    const Vector3 rest = _defaultPoint ? _defaultPoint->localPosition() : Vector3(0);

    auto move = Sequence::Make(body);
    move.Append(Tween::MoveLocal(body, attack, A / 2).SetEase(_attackCurve))
        .Append(Tween::MoveLocal(body, rest, A / 2).SetEase(Ease::InSine))
        .OnComplete([self] {
            if (!self) return;
            self->EndOfMove();
            self->RedrawDeltaTimeAttack();
        });

    auto turn = Sequence::Make(body);
    turn.Append(
            Tween::RotateWorld(body, {0, -60, 0}, A / 4).SetEase(_attackCurve).OnComplete([self] {
                // Fires at the end of the first quarter turn, so the strike animation starts
                // halfway through the move out.
                if (self && self->_playerAnimator) self->_playerAnimator->SetTrigger("IsAttack");
            }))
        .Append(Tween::RotateWorld(body, {0, -60, 0}, A / 4).SetEase(Ease::InSine))
        .Append(Tween::RotateWorld(body, {0, -30, 0}, A / 4).SetEase(Ease::InSine))
        .Append(Tween::RotateWorld(body, {0, 0, 0}, A / 4).SetEase(Ease::InSine))
        .OnComplete([self, rest] {
            if (!self) return;
            // Puts the body exactly on the rest point, whichever of the two sequences finishes
            // last.
            if (self->_bodyChar) self->_bodyChar->SetLocalPosition(rest);
            self->EndOfMove();
        });
}

void PlayerController::CharacterDodge() {
    if (!_bodyChar) return;
    const float D = _timeDodge;
    // While this is set, GiveDame and the enemy part of OnTriggerEnter return early; the end of
    // the move sequence clears it.
    _isDodge = true;
    engine::Transform& body = *_bodyChar;
    engine::Ref<PlayerController> self(this);
    const Vector3 dodge = _dodgePoint ? _dodgePoint->localPosition() : Vector3(0);
    const Vector3 rest = _defaultPoint ? _defaultPoint->localPosition() : Vector3(0);

    auto move = Sequence::Make(body);
    move.Append(Tween::MoveLocal(body, dodge, D / 2).SetEase(_dodgeCurve))
        .Append(Tween::MoveLocal(body, rest, D / 2).SetEase(Ease::InSine))
        .OnComplete([self] {
            if (!self) return;
            self->_isCanAttack = true;
            self->_isCanDodge = true;
            self->_isDodge = false;
        });

    // Each half of the turn is 0.05 + pause + 0.05, which equals D / 2, so turn and move end
    // together. For 0.5 s the pause is 0.15 s. Below 0.2 s the pause stays 0 and the turn takes
    // 0.2 s.
    const float pause = std::max(0.0f, D / 2 - 0.1f);
    auto turn = Sequence::Make(body);
    turn.Append(Tween::RotateWorld(body, {0, 45, 0}, 0.05f).SetEase(Ease::InSine))
        .AppendInterval(pause)
        .Append(Tween::RotateWorld(body, {0, 0, 0}, 0.05f).SetEase(Ease::InSine))
        .Append(Tween::RotateWorld(body, {0, -45, 0}, 0.05f).SetEase(Ease::InSine))
        .AppendInterval(pause)
        .Append(Tween::RotateWorld(body, {0, 0, 0}, 0.05f).SetEase(Ease::InSine));
}

// Handles contacts other than the duel enemy's. A hybrid pays half: 50 instead of 100 for a boom
// figure, 25 instead of 50 for an obstacle.
void PlayerController::RunContact(engine::Collider& other) {
    const bool hybrid = _characterInfo.IsHybrid;
    // An enemy already knocked over or an obstacle already burst costs nothing a second time:
    // its collider stays where it stood while the figure or the pieces fly.
    engine::Transform* parent = other.transform().parent();
    NewEnemyControl* enemy =
        parent ? parent->gameObject().GetComponent<NewEnemyControl>() : nullptr;
    // An empty tag means the scene does not use that kind of contact, so it is ruled out before
    // the comparison.
    const bool isBoom = !_tagHumandBoom.empty() && other.CompareTag(_tagHumandBoom);
    const bool isNormal = !_tagHumandNormal.empty() && other.CompareTag(_tagHumandNormal);
    if (isBoom || isNormal) {
        if (enemy && enemy->IsDie()) return;
        if (isBoom) {
            GiveDame(hybrid ? 50 : 100);
        } else if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayNewControlHitHumand();
        }
        // Both kinds of figure are knocked over. The state is tested again because GiveDame has
        // run since the first test and may have ended the level.
        if (enemy && !enemy->IsDie()) enemy->EnemyDie();
        return;
    }
    if (_tagObstacle.empty() || !other.CompareTag(_tagObstacle)) return;
    auto* obstacle = other.gameObject().GetComponent<ObstacleController>();
    if (obstacle && obstacle->IsTrigger()) return;
    GiveDame(hybrid ? 25 : 50);
    if (obstacle && !obstacle->IsTrigger())
        obstacle->PlayerTriggerObstacle(hybrid ? 650.0f : 400.0f);
}

// The enemy part breaks off whatever the body was doing and lets it recoil. Damage goes out just
// when this side was attacking and play is on; the enemy's hit on the fighter arrives through
// GiveDame.
void PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(_tagEnemy)) {
        RunContact(other);
        return;
    }
    if (_isDodge || !_bodyChar) return;
    const float A = _timeAttack;
    engine::Transform& body = *_bodyChar;
    // Scales the recoil time with how far the body has come. With _timeAttack 0.5, x = -2.5 gives
    // 0.25 s and x = -1.25 gives 0.125 s.
    const float t = A * (body.localPosition().x / -2.5f) * 0.5f;
    // Copied before the recoil is set up, since EndOfMove clears _isAttack; the copy decides both
    // the move back and whether a hit is dealt.
    const bool wasAttack = _isAttack;
    // The attack's own tweens have to go first, or they would pull the body against the recoil.
    Tween::Kill(body);
    engine::Ref<PlayerController> self(this);
    const Vector3 rest = _defaultPoint ? _defaultPoint->localPosition() : Vector3(0);

    if (wasAttack) {
        Tween::MoveLocal(body, rest, t).SetEase(Ease::InSine).OnComplete([self] {
            if (!self) return;
            self->EndOfMove();
            self->RedrawDeltaTimeAttack();
        });
    }
    auto turn = Sequence::Make(body);
    turn.Append(Tween::RotateWorld(body, {0, 15, 0}, t / 2).SetEase(Ease::InSine))
        .Append(Tween::RotateWorld(body, {0, 0, 0}, t / 2).SetEase(Ease::InSine))
        .OnComplete([self, rest] {
            if (!self) return;
            if (self->_bodyChar) self->_bodyChar->SetLocalPosition(rest);
            self->EndOfMove();
        });

    if (!wasAttack || !_isPlay) return;
    IDamageAttack* target = DamageAttackOn(other.transform().parent());
    if (!target) return;
    target->GiveDame(_characterInfo.Damage);
    // The target's GiveDame runs code of other objects, so the fighter is checked again before its
    // members are used.
    if (!self) return;
    if (_effectHit) _effectHit->Play();
    StartRoutine(PlayRandomEffect());
    // Hits charge the skill for a hybrid that has not used it in this life. With a maximum of 4,
    // the third hit fills the bar to 0.75 and the fourth shows the button; the cap stops further
    // growth.
    if (_characterInfo.IsHybrid && _specialSkillAvalible && !_isUseSpecialSkill) {
        _curSpecialSkillValue = std::min(_maxSpecialSkillValue, _curSpecialSkillValue + 1);
        if (CanvasManager* canvas = CanvasManager::Instance()) {
            canvas->UpdateSpecialSkillFill(static_cast<float>(_curSpecialSkillValue) /
                                           static_cast<float>(_maxSpecialSkillValue));
            if (_curSpecialSkillValue >= _maxSpecialSkillValue) canvas->ShowBtnSpecialSkill(true);
        }
    }
}

engine::Routine PlayerController::PlayRandomEffect() {
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->PlayRandomEffect(true);
    co_await engine::WaitForSeconds(_timeAttack / 2);
    // The canvas is looked up again because it may have gone during the wait.
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->PlayRandomEffect(false);
}

void PlayerController::GiveDame(int32_t dame) {
    if (_isDodge) return;
    // A won level is over: what the fighter still runs into on its way to the finish costs
    // nothing, so a win can never turn into a loss as well.
    if (const GameManager* gm = GameManager::Instance(); gm && gm->IsEndGame()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayHitSound();
    if (_effectHit) _effectHit->Play();

    // Flashes each mesh red over 0.1 s and back over the next 0.1 s; the delay on the second tween
    // lets the first finish.
    if (_isNewControll && _playerAnimator) {
        for (const auto& mesh : _listSkillMeshInChar) {
            engine::SkinnedMeshRenderer* m = mesh.get();
            if (!m) continue;
            const auto& mat = m->material();
            const engine::Color was = mat->color();
            // The tweens hold the material weakly, so they do not keep it alive once the model is
            // gone.
            std::weak_ptr<engine::Material> weak = mat;
            Tween::To([weak] { return weak.lock() ? weak.lock()->color() : engine::Color(); },
                      [weak](engine::Color c) {
                          if (auto l = weak.lock()) l->SetColor(c);
                      },
                      engine::Color(1, 0, 0, 1), 0.1f)
                .SetTarget(*m);
            Tween::To([weak] { return weak.lock() ? weak.lock()->color() : engine::Color(); },
                      [weak](engine::Color c) {
                          if (auto l = weak.lock()) l->SetColor(c);
                      },
                      was, 0.1f)
                .SetDelay(0.1f)
                .SetTarget(*m);
        }
    }

    // During the skill a hybrid loses nothing in the run, nor in the duel unless its skill ID is
    // 0; there the buff's extra fake HP takes the damage instead.
    const bool skillShields = _characterInfo.IsHybrid && _isUseSpecialSkill &&
                              (_isNewControll || _characterInfo.SpecialSkillID != 0);
    if (skillShields) {
        // no change, no bar refresh
    } else if (_isNewControll && _isUseSpecialSkill) {
        RefreshHealthBars();
    } else {
        // Fake HP absorbs first and what is left over falls on HP. With fake HP 100, HP 300 and
        // damage 150, fake HP goes to -50, HP becomes 250 and fake HP returns to 0.
        _fakeHP -= dame;
        if (_fakeHP < 0) {
            _characterInfo.HP = std::max(0, _characterInfo.HP + _fakeHP);
            // Lost HP is saved at once, under separate entries for hybrid and plain fighters.
            if (_characterInfo.IsHybrid) {
                PlayerPrefManager::SetCharMixHP(_characterInfo.HP);
            } else {
                PlayerPrefManager::SetCharHP(_characterInfo.HP);
            }
            _fakeHP = 0;
        }
        RefreshHealthBars();
    }

    // A fighter already down does not die a second time (the level ends once).
    if (_characterInfo.HP <= 0 && !_isDie) {
        _isMousePress = false;
        _isDie = true;
        _isPlay = false;
        // The animator goes off before the bodies are released; otherwise it would keep posing the
        // bones and the model would not fall.
        if (_playerAnimator) _playerAnimator->SetEnabled(false);
        SetAllRigCharToIsKinematic(false);
        if (_dieEffect) _dieEffect->Play();
        if (GameManager* gm = GameManager::Instance()) gm->LoseGame();
    }
}

void PlayerController::StartSpecialSkillEffect(bool start) {
    const int32_t k = _characterInfo.SpecialSkillID;
    // The ID indexes _specialSkill, so it must lie inside the list as well as in the range the
    // switch handles.
    if (k < 0 || k > 7 || k >= static_cast<int32_t>(_specialSkill.size())) return;
    engine::GameObject* effect = _specialSkill[k].EffectGO.get();
    switch (k) {
        case 0:
        case 3:
        case 4:  // buff
            if (start) {
                if (effect) effect->SetActive(true);
                if (_bodyChar) _bodyChar->SetLocalScale({1.5f, 1.5f, 1.5f});
                // Noted before the 300 is added, along with both counters, so the end of the buff
                // knows what to return to.
                _prevFakeHp = _fakeHP;
                _buffRecordGeneration = _recordGeneration;
                _buffHealthBaseGeneration = _healthBaseGeneration;
                // Fake HP and base rise together. With HP 300, no fake HP and a base of 500, the
                // base becomes 800, the fake bar 600 / 800 = 0.75 and the HP bar 0.375.
                _fakeHP += 300;
                _baseHP += 300;
                _characterInfo.Damage *= 2;
                RefreshHealthBars();
            } else {
                if (effect) effect->SetActive(false);
                if (_bodyChar) _bodyChar->SetLocalScale({1, 1, 1});
                // Removes what is left of the bonus without healing. From 100 raised to 400,
                // damage of 50 leaves 350 and ends at 100, while damage of 350 leaves 50 and stays
                // 50.
                _fakeHP = std::min(_fakeHP, _prevFakeHp);
                // If the base was reset during the buff, the 300 is already gone; taking it off
                // again would turn 500 into 200. The test on Damage below follows the same idea.
                if (_buffHealthBaseGeneration == _healthBaseGeneration) _baseHP -= 300;
                if (_buffRecordGeneration == _recordGeneration)
                    _characterInfo.Damage = _characterInfo.Damage / 2;
                if (CanvasManager* canvas = CanvasManager::Instance()) {
                    canvas->UpdateFakeHPBarFill(0);
                    canvas->UpdatePlayerHP(static_cast<float>(_characterInfo.HP) /
                                           static_cast<float>(_baseHP));
                }
            }
            break;
        case 1:
        case 5:  // guard
            if (effect) effect->SetActive(start);
            if (_bodyChar) _bodyChar->SetLocalScale({1, 1, 1});
            break;
        default:  // 2, 6, 7: attack
            // Attack skills act once at the start, so their end has nothing to undo.
            if (start) {
                if (GameManager* gm = GameManager::Instance())
                    gm->AttackDameToEnemy(_specialSkill[k].EffectGO.get(), 5, 10);
            }
            break;
    }
}

// Clearing _specialSkillAvalible limits the skill to one use per life, as SettingStart is what
// sets it again. The timer started here ends the skill and undoes its effects.
void PlayerController::PlayerUseSpecialSkill() {
    _isUseSpecialSkill = true;
    _specialSkillAvalible = false;
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->ShowBtnSpecialSkill(false);
    StartRoutine(SpecialSkillCoundown_Timer(_timeUseSpecialSkill));
    if (_isNewControll) {
        for (auto& go : _effectSkillNewControl) {
            if (go) go->SetActive(true);
        }
        // A speed of 10 becomes 25 until the timer writes 10 back.
        _moveVerticalSpeed *= kRunSkillSpeedUp;
        return;
    }
    if (_characterInfo.IsHybrid) StartSpecialSkillEffect(true);
}

// Drains the skill bar from 1.00 to 0.00 in 101 steps, each after a wait of time / 100. For 5 s
// that is 0.05 s a step and about 5.05 s in all.
engine::Routine PlayerController::SpecialSkillCoundown_Timer(float time) {
    int32_t i = 100;
    do {
        co_await engine::WaitForSeconds(time / 100);
        if (CanvasManager* canvas = CanvasManager::Instance())
            canvas->UpdateSpecialSkillFill(static_cast<float>(i) * 0.01f);
        i -= 1;
    } while (i >= 0);
    _isUseSpecialSkill = false;
    if (_isNewControll) {
        for (auto& go : _effectSkillNewControl) {
            if (go) go->SetActive(false);
        }
        _moveVerticalSpeed = 10;
    } else if (_characterInfo.IsHybrid) {
        StartSpecialSkillEffect(false);
    }
}

// Adds 100 to fake HP and to the base, so HP itself is unchanged but its bar shrinks. With HP and
// base at 300, the HP bar drops to 300 / 400 = 0.75 and the fake bar reaches 1.0.
void PlayerController::PlayerUseBoosterHP() {
    _fakeHP += 100;
    _baseHP += 100;
    if (CanvasManager* canvas = CanvasManager::Instance()) {
        const float base = static_cast<float>(_baseHP);
        canvas->UpdateFakeHPBarFill(static_cast<float>(_characterInfo.HP + _fakeHP) / base);
        canvas->UpdatePlayerHP(static_cast<float>(_characterInfo.HP) / base);
    }
    if (_effectBoosterHP) _effectBoosterHP->Play();
}

// The bonus lives in the stats record, so it is lost when SetPlayerData brings in a new one.
void PlayerController::PlayerUseBoosterAtk() {
    _characterInfo.Damage += 25;
    if (_effectBoosterAtk) _effectBoosterAtk->Play();
}

void PlayerController::PlaylevelUpEffect() {
    if (_levelUpEffect) _levelUpEffect->Play();
}

void PlayerController::PlayerMoveToEndPos(std::function<void()> callback) {
    // Tweens x alone, so the forward run goes on changing z during the move.
    Tween::MoveX(transform(), _endgamePos.x, 1.0f)
        .SetEase(Ease::OutSine)
        .OnComplete([callback = std::move(callback)] {
            if (callback) callback();
        });
}

engine::Routine PlayerController::StartAnimationRunChar() {
    co_await engine::WaitForSeconds(0.1f);
    // Tested after the wait, as the model may have changed or gone in the meantime.
    if (_playerAnimator) {
        _playerAnimator->SetEnabled(true);
        _playerAnimator->Play("Run", 0);
    }
}
