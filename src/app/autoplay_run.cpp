// The autoplay bot in a run level: a finger held on the screen and dragged sideways.
#include <algorithm>
#include <cmath>

#include "app/autoplay.h"
#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "runner/new_enemy_control.h"
#include "runner/obstacle_controller.h"
#include "runner/pool_enemy_manager.h"
#include "ui/canvas_manager.h"

namespace {

// How far ahead the bot looks when it looks, in seconds of running.
constexpr float kLookAheadSeconds = 1.1f;
// How fast a finger drags, in screen widths per second.
constexpr float kFingerSpeed = 1.0f;
// Half the widths the bot keeps clear of, beyond the fighter's own half width: a margin of
// its own on top of the object's half width.
constexpr float kFighterHalfWidth = 0.5f;
constexpr float kMargin = 0.35f;
constexpr float kObstacleHalfWidth = 1.1f;
constexpr float kEnemyHalfWidth = 0.45f;

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

}  // namespace

bool AutoplayBot::LiftRunFinger() {
    if (!fingerDown_) return false;
    const GameManager* gm = GameManager::Instance();
    const PlayerController* p = gm ? gm->PlayerCtrl() : nullptr;
    const CanvasManager* cm = CanvasManager::Instance();
    const bool covered = !cm || Shown(cm->_losePanel) || Shown(cm->_winPanel) ||
                         Shown(cm->_boosterPanel) || Shown(cm->_startPanel) ||
                         Shown(cm->_tutorialNewCotrolPanel);
    if (!covered && gm && !gm->IsEndGame() && p && p->IsPlay() && !p->IsDie()) return false;
    steps_.push_back(
        {Step::Kind::Up, {fingerX_, static_cast<float>(engine::Screen::height()) * 0.6f}});
    fingerDown_ = false;
    return true;
}

void AutoplayBot::ResetRun() {
    fingerDown_ = false;
    runTarget_ = 0;
    nextLook_ = 0;
    runBlocked_ = false;
}

float AutoplayBot::RunTargetX(float fighterZ, float bodyX, float reach, bool& blocked) {
    const PlayerController* p = GameManager::Instance()->PlayerCtrl();
    const PoolEnemyManager* pool = PoolEnemyManager::Instance();
    const float maxX = p->_maxPosXWorld;
    float best = bodyX;
    float bestCost = 1e30f;
    for (float x = -maxX; x <= maxX + 1e-3f; x += 0.25f) {
        float cost = 1.5f * std::fabs(x - bodyX);
        if (pool) {
            for (const auto& ref : pool->listPoolObject()) {
                if (!Shown(ref)) continue;
                const engine::GameObject& go = *ref;
                const engine::Vector3 at = go.transform().position();
                const float ahead = at.z - fighterZ;
                if (ahead < -0.6f || ahead > reach) continue;
                const float near = 1 + (reach - ahead) / reach;  // the closer, the more it counts
                const float dx = std::fabs(x - at.x);
                if (go.CompareTag(p->_tagObstacle)) {
                    const auto* o = go.GetComponent<ObstacleController>();
                    if (o && o->IsTrigger()) continue;
                    if (dx < kObstacleHalfWidth + kFighterHalfWidth + kMargin) cost += 100 * near;
                } else {
                    const auto* e = go.GetComponent<NewEnemyControl>();
                    if (e && e->IsDie()) continue;
                    if (go.CompareTag(p->_tagHumandBoom)) {
                        if (dx < kEnemyHalfWidth + kFighterHalfWidth + kMargin) cost += 100 * near;
                    } else if (dx < kEnemyHalfWidth + kFighterHalfWidth) {
                        cost -= 2 * near;  // through the harmless crowd
                    }
                }
            }
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = x;
        }
    }
    // Every line is worth at most 1.5 per unit of sideways travel, far below what one hit adds.
    blocked = bestCost >= 100;
    return best;
}

void AutoplayBot::Run() {
    GameManager* gm = GameManager::Instance();
    CanvasManager* cm = CanvasManager::Instance();
    PlayerController* p = gm->PlayerCtrl();
    const double now = Now();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const float y = h * 0.6f;
    if (!p || !p->IsPlay() || p->IsDie() || !p->BodyChar()) {
        if (fingerDown_) {
            steps_.push_back({Step::Kind::Up, {fingerX_, y}});
            fingerDown_ = false;
        }
        return;
    }
    const float bodyX = p->BodyChar()->localPosition().x;
    const float z = p->transform().position().z;
    if (now >= nextLook_) {
        // It sees the track ahead once per reaction time; now and then it misreads it and
        // heads for a line of its own.
        nextLook_ = now + Draw(0.22f, 0.22f + 2 * skill_.timingError);
        runBlocked_ = false;
        runTarget_ =
            Draw(0, 1) < 2 * skill_.missedDodge
                ? Draw(-p->_maxPosXWorld, p->_maxPosXWorld)
                : RunTargetX(z, bodyX, p->MoveVerticalSpeed() * kLookAheadSeconds, runBlocked_);
    }
    // The skill for a video is kept for a stretch it sees no clean way through, as a player
    // who has run a few times keeps it: pressed at the start, its dash would be spent on the
    // empty track before the first row. The finger comes off the track to press the button.
    if (runBlocked_ && Shown(cm->_btnSpecialSkill) && RewardedReady() &&
        ControlReady("BtnSpecialSkill")) {
        if (fingerDown_) {
            steps_.push_back({Step::Kind::Up, {fingerX_, y}});
            fingerDown_ = false;
            return;
        }
        Click("BtnSpecialSkill");
        nextAction_ = now + 0.3;
        return;
    }
    if (!fingerDown_) {
        fingerX_ = w * 0.5f;
        steps_.push_back({Step::Kind::Down, {fingerX_, y}});
        fingerDown_ = true;
        return;
    }
    const float gap = runTarget_ - bodyX;
    if (std::fabs(gap) < 0.05f) return;  // on its line: the finger rests, the body straightens
    // The drag that would bring the body onto its line this frame, at the finger's pace.
    const float dt = std::max(engine::Time::deltaTime(), 1e-4f);
    const float f = std::clamp(dt * p->_smothlessMoveHorizontal, 1e-3f, 1.0f);
    const float perViewport = p->_maxPosXWorld / std::max(p->_maxPosXViewport, 1e-3f);
    const float step = std::clamp(gap / (perViewport * f), -kFingerSpeed * dt, kFingerSpeed * dt);
    const float next = fingerX_ + step * w;
    if (next < 0.06f * w || next > 0.94f * w) {
        // At the edge of the screen: lift and take hold again in the middle.
        steps_.push_back({Step::Kind::Up, {fingerX_, y}});
        fingerDown_ = false;
        return;
    }
    fingerX_ = next;
    steps_.push_back({Step::Kind::Move, {fingerX_, y}});
}
