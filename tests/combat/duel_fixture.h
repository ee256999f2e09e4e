// Small duel pieces for the combat tests: a fighter and enemies built from a handful of objects
// (body, points, trigger collider, one procedural model), a canvas that carries only the HUD
// bars and panels the fighters write to, and a recorder that stands in for the other side of
// a contact. Every timing is set by the test, so nothing depends on the tuned content.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "combat/character_info.h"
#include "combat/enemy_controller.h"
#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "content/game_content.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "scenes/animal_model.h"
#include "support/game_world.h"
#include "ui/canvas_manager.h"

namespace duel_testing {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Takes whatever damage a fighter hands it through the damage interface.
class DamageRecorder : public engine::Component, public IDamageAttack {
  public:
    void GiveDame(int32_t dame) override { hits.push_back(dame); }
    std::vector<int32_t> hits;

  protected:
    bool WantsUpdate() const override { return false; }
};

inline ::CharacterInfo Record(int32_t id, int32_t hp, int32_t damage, float deltaTimeAttack) {
    ::CharacterInfo info;
    info.ID = id;
    info.Name = "Animal" + std::to_string(id);
    info.HP = hp;
    info.Damage = damage;
    info.DeltaTimeAttack = deltaTimeAttack;
    info.RandomDeltaTimeAttack = {deltaTimeAttack, deltaTimeAttack};
    return info;
}

inline Transform& Point(Transform& parent, const std::string& name, Vector3 at) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(at);
    return go.transform();
}

inline GameObject& Model(Transform& parent) {
    const content::GameContent& c = content::Content();
    return scenes::BuildAnimalModel(c.animals.front().look, "Model", &parent,
                                    scenes::ModelOptions{});
}

// The fighter faces -x: its attack point lies 2.5 to the left, the dodge point to the right.
// Linear curves keep the body's path easy to reason about.
inline PlayerController& MakeFighter(const ::CharacterInfo& info) {
    GameObject& root = GameObject::Create("Player");
    root.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    PlayerController& pc = root.AddComponent<PlayerController>();
    GameObject& body = GameObject::Create("BodyChar", &root.transform());
    body.SetTag("Player");
    body.AddComponent<engine::BoxCollider>(Vector3(1, 2, 1), Vector3(0, 1, 0)).SetIsTrigger(true);
    pc._bodyChar = &body.transform();
    pc._defaultPoint = &Point(root.transform(), "DefaultPoint", {0, 0, 0});
    pc._attackPoint = &Point(root.transform(), "AttackPoint", {-2.5f, 0, 0});
    pc._dodgePoint = &Point(root.transform(), "DodgePoint", {1.5f, 0, 0});
    GameObject& model = Model(body.transform());
    pc._listCharacterModel = {&model};
    pc._indexChar = 0;
    pc._playerAnimator = model.GetComponent<engine::Animator>();
    pc._characterInfo = info;
    pc._attackCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    pc._dodgeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    pc._timeAttack = 0.4f;
    pc._timeDodge = 0.4f;
    pc._maxTimeIsSwipe = 0.5f;
    pc._minViewportIsSwipe = 0.05f;
    pc._timeMoveStartToPlayPos = 0.5f;
    pc._playPos = {0, 0, 0};
    pc._maxSpecialSkillValue = 3;
    pc._timeUseSpecialSkill = 5;
    pc._tagEnemy = "Enemy";
    for (int32_t k = 0; k < 8; ++k) {
        SpecialSkill skill;
        skill.ID = k;
        GameObject& effect =
            GameObject::Create("SkillEffect" + std::to_string(k), &body.transform());
        effect.SetActive(false);
        skill.EffectGO = &effect;
        pc._specialSkill.push_back(skill);
    }
    return pc;
}

// An enemy that walks in along local x from -12 to -1.6 and thrusts towards +x.
inline EnemyController& MakeEnemy(const ::CharacterInfo& info, const std::string& name = "Enemy") {
    GameObject& go = GameObject::Create(name);
    go.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    EnemyController& ec = go.AddComponent<EnemyController>();
    GameObject& body = GameObject::Create("BodyEnemy", &go.transform());
    body.SetTag("Enemy");
    body.AddComponent<engine::BoxCollider>(Vector3(1, 2, 1), Vector3(0, 1, 0)).SetIsTrigger(true);
    ec._bodyEnemy = &body.transform();
    GameObject& model = Model(body.transform());
    ec._enemyAni = model.GetComponent<engine::Animator>();
    ec._characterInfo = info;
    ec._startPos = {-12, 0, 0};
    ec._playPos = {-1.6f, 0, 0};
    ec._timeMoveStartToPlayPos = 1;
    ec._defaultPoint = &Point(go.transform(), "DefaultPoint", {0, 0, 0});
    ec._attackPoint = &Point(go.transform(), "AttackPoint", {2.4f, 0, 0});
    ec._dodgePoint = &Point(go.transform(), "DodgePoint", {-1.4f, 0, 0});
    ec._timeAttack = 0.8f;
    ec._attackCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    GameObject& sign = GameObject::Create("Canhbao", &go.transform());
    sign.SetActive(false);
    ec._canhbao = &sign;
    ec._playerTag = "Player";
    return ec;
}

// A canvas with the HUD pieces the fighters and the level flow write to.
struct Hud {
    CanvasManager* canvas = nullptr;
    engine::Image* playerHP = nullptr;
    engine::Image* fakeHP = nullptr;
    engine::Image* enemyHP = nullptr;
    engine::Image* skill = nullptr;
    GameObject* btnSpecialSkill = nullptr;
    GameObject* combatUI = nullptr;
    GameObject* bossFight = nullptr;
    GameObject* startPanel = nullptr;
    GameObject* boosterPanel = nullptr;
    GameObject* winPanel = nullptr;
    GameObject* losePanel = nullptr;
    std::vector<GameObject*> enemyStatus;
};

inline engine::Image& HudImage(Transform& parent, const std::string& name) {
    GameObject& go = GameObject::CreateWith<engine::RectTransform>(name, &parent);
    engine::Image& image = go.AddComponent<engine::Image>();
    image.SetRaycastTarget(false);  // the fighter's swipes must not land on the HUD
    return image;
}

inline GameObject& HudObject(Transform& parent, const std::string& name, bool active) {
    GameObject& go = GameObject::CreateWith<engine::RectTransform>(name, &parent);
    go.SetActive(active);
    return go;
}

inline Hud MakeHud(int32_t enemyMarkers = 3) {
    Hud h;
    GameObject& root = GameObject::CreateWith<engine::RectTransform>("Canvas");
    root.AddComponent<engine::Canvas>();
    Transform& t = root.transform();
    h.canvas = &root.AddComponent<CanvasManager>();
    h.playerHP = &HudImage(t, "PlayerHP");
    h.fakeHP = &HudImage(t, "PlayerHPFake");
    h.enemyHP = &HudImage(t, "EnemyHP");
    h.skill = &HudImage(t, "SpecialSkillBar");
    h.btnSpecialSkill = &HudObject(t, "BtnSpecialSkill", false);
    h.combatUI = &HudObject(t, "CombatUI", false);
    h.bossFight = &HudObject(t, "BossFight", false);
    h.startPanel = &HudObject(t, "StartPanel", false);
    h.boosterPanel = &HudObject(t, "BoosterPanel", false);
    h.winPanel = &HudObject(t, "WinPanel", false);
    h.losePanel = &HudObject(t, "LosePanel", false);
    CanvasManager& c = *h.canvas;
    c._playerHPBar = h.playerHP;
    c._playerHPFakeBar = h.fakeHP;
    c._enemyHPBar = h.enemyHP;
    c._specialSkillBar = h.skill;
    c._btnSpecialSkill = h.btnSpecialSkill;
    c._combatUI = h.combatUI;
    c._imgBossFight = h.bossFight;
    c._startPanel = h.startPanel;
    c._boosterPanel = h.boosterPanel;
    c._winPanel = h.winPanel;
    c._losePanel = h.losePanel;
    for (int32_t i = 0; i < enemyMarkers; ++i) {
        h.enemyStatus.push_back(&HudObject(t, "EnemyStatus" + std::to_string(i), false));
        c._enemyStatus.emplace_back(h.enemyStatus.back());
    }
    return h;
}

}  // namespace duel_testing
