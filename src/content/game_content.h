// The level scenes' content: the animal collection with each animal's look, the hybrid recipe
// table, the 36 level scenes and the tuning of durations, curves and layouts. Loaded from
// content/animals.json, recipes.json, levels.json and tuning.json, validated as they are read:
// every problem names the file, the JSON path and what was expected, and one load reports
// them all (content/README.md explains the files).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/panel_content.h"
#include "content/run_content.h"
#include "platform/json/json_errors.h"
#include "platform/render/mesh.h"
#include "platform/runtime/math.h"
#include "platform/tween/animation_curve.h"
#include "ui/item_character_data.h"

namespace content {

// One primitive of a model: shape, size, colour, place and turn relative to its part.
struct PartLook {
    engine::PrimitiveType shape = engine::PrimitiveType::Sphere;
    engine::Vector3 size{1, 1, 1};
    engine::Color color;
    engine::Vector3 offset{0, 0, 0};
    engine::Vector3 rotation{0, 0, 0};  // euler degrees
};

// An extra primitive (mane, trunk, spots, shell, wings ...) on the body or the head.
struct ExtraLook {
    enum class On { Body, Head };
    std::string name;
    On on = On::Body;
    bool mirrored = false;  // a pair, mirrored across x
    PartLook part;
};

// Ears or horns: a mirrored pair on the head.
struct PairLook {
    PartLook part;  // the right one; the left is mirrored
    float spread = 0.2f;
};

struct LegsLook {
    int32_t count = 4;  // 2 (walks on two legs, with arms) or 4
    engine::Vector3 size{0.2f, 0.5f, 0.2f};
    engine::Color color;
    engine::Vector2 spread{0.3f, 0.3f};  // x: half the gap across, y: half the gap along
};

struct AnimalLook {
    float scale = 1;
    PartLook body;
    PartLook head;  // offset from the body's centre
    std::optional<PartLook> snout;
    std::optional<PartLook> nose;
    engine::Color eyeColor = engine::Color::Black();
    float eyeSize = 0.12f;
    std::optional<PairLook> ears;
    std::optional<PairLook> horns;
    std::optional<PartLook> tail;
    LegsLook legs;
    std::vector<ExtraLook> extras;
};

struct AnimalContent {
    ItemCharacterDataRef entry;  // shared with the canvas's collection data
    AnimalLook look;
};

struct EnemyContent {
    int32_t animal = 0;  // the animal id: model, name and HUD icon
    int32_t hp = 100;
    int32_t damage = 10;
    bool isRandomDeltaTimeAttack = false;
    float deltaTimeAttack = 3;
    engine::Vector2 randomDeltaTimeAttack{3, 3};
    float scale = 1;
    bool isGoldBonus = false;
};

struct LevelSceneContent {
    int32_t scene = 0;  // 0..35: build index scene + 2
    bool isNewControll = false;
    bool isLevelBoss = false;
    std::vector<EnemyContent> enemies;  // fight order
    std::vector<EnemyContent> bosses;   // candidates of a boss level
    int32_t earnCoin = 100;
    int32_t earnCharID = -1;
    engine::Vector2 loopSceneReward{0, 0.34f};
    float startValueReward = 0;
    float endValueReward = 0;
    RunSceneContent run;  // a run level's layout (isNewControll)
};

struct FighterTuning {
    engine::Vector3 playPos{1.6f, 0, 0};
    engine::Vector3 endgamePos{0, 0, 0};
    float timeMoveStartToPlayPos = 1;
    engine::Vector3 attackPoint{-2.4f, 0, 0};
    engine::Vector3 dodgePoint{1.4f, 0, -0.4f};
    float timeAttack = 0.55f;
    float timeDodge = 0.6f;
    float maxTimeIsSwipe = 0.5f;
    float minViewportIsSwipe = 0.04f;
    engine::AnimationCurve attackCurve;
    engine::AnimationCurve dodgeCurve;
    float moveVerticalSpeed = 6;
    int32_t maxSpecialSkillValue = 8;
    float timeUseSpecialSkill = 5;
    float maxPosXWorld = 3;
    float maxPosXViewport = 0.5f;
    float smothlessMoveHorizontal = 10;
    float angleCharMove = 20;
    float timeRoateAngleMove = 0.2f;
    engine::Vector3 bodyColliderSize{1, 1.6f, 1.2f};
};

struct EnemyTuning {
    engine::Vector3 startPos{-12, 0, 0};
    engine::Vector3 playPos{-1.6f, 0, 0};
    float timeMoveStartToPlayPos = 1.2f;
    engine::Vector3 attackPoint{2.4f, 0, 0};
    engine::Vector3 dodgePoint{-1.4f, 0, -0.4f};
    float timeAttack = 0.8f;
    engine::AnimationCurve attackCurve;
    float bossScale = 1.35f;
};

struct MapTuning {
    std::vector<float> planeLengths;
    float trackWidth = 28;
    float offsetFinishUnFollow = 4;
    std::array<engine::Color, 3> fogColor{};
    std::array<engine::Color, 3> groundColor{};
    std::array<engine::Color, 3> skyColor{};
    float fogStart = 25;
    float fogEnd = 90;
    int32_t wallColumns = 5;
    int32_t wallRows = 4;
};

struct CanvasTuning {
    float timeHideShadowPanel = 0.6f;
    float timeCoinAni = 0.6f;
    float timeDisCoinPlay = 0.06f;
    int32_t flyingCoins = 10;
    float spinTimeAni = 1.2f;
    float timeShowBtnCollect = 2;
    float timeShowRestart = 2;
};

struct GiftboxTuning {
    int32_t animal = 0;
    float timeRunAni = 1.5f;
    engine::Vector3 waitPosition{-2.2f, 0, 3.2f};  // relative to the fighter
};

struct GameContent {
    std::vector<AnimalContent> animals;  // collection order
    HybridRelationshipData recipes;
    std::vector<LevelSceneContent> levels;  // 36, by scene
    FighterTuning fighter;
    EnemyTuning enemy;
    MapTuning map;
    CanvasTuning canvas;
    GiftboxTuning giftbox;
    RunTuning run;
    PanelContent panels;  // content/panels.json

    const AnimalContent* Animal(int32_t id) const;
    // The scene of a build index (2..37); null when out of range.
    const LevelSceneContent* LevelForBuildIndex(int buildIndex) const;
};

// Reads and validates every file of the folder; problems go to errors, and what could be read
// is returned (with defaults where a value was missing).
GameContent LoadGameContent(const std::string& contentDir, engine::JsonErrors& errors);

// The shipped content (GameConfig::contentDir()), loaded on first use. Problems are logged as
// errors once; the game plays on with what could be read.
const GameContent& Content();
// The errors the first load of Content() found.
const engine::JsonErrors& ContentErrors();

}  // namespace content
