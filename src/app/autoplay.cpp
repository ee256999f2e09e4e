/*
 * Plays the game unattended by feeding pointer presses to the engine's input, and records one
 * LevelResult per finished level until the requested number is reached. Tick first drains the
 * queued gesture steps; only with the queue empty does it look at the scene, answer whichever
 * panel is open, or hand over to Fight or Run. Click, TryVideo and Fight merely queue steps, so
 * their effect comes in later frames, and nextAction_ spaces the decisions out. A different
 * GameManager instance marks a new scene, and OnSceneChanged then resets the per-level state.
 */
#include "app/autoplay.h"

#include <fmt/format.h>

#include <cstdio>

#include "combat/enemy_controller.h"
#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "core/game_config.h"
#include "core/player_pref_manager.h"
#include "panels/tutorial_manager.h"
#include "platform/services/local_ad_network.h"
#include "platform/services/services.h"
#include "platform/ui/event_system.h"
#include "services/global_data_manager.h"
#include "ui/canvas_manager.h"

namespace {

// Game-loop seconds without a finished level after which the bot gives up.
constexpr double kStuckSeconds = 900;
// From the finger going down to its release in a swipe.
constexpr double kSwipeSeconds = 0.1;

// An empty reference counts as inactive, so the panel checks need no null test of their own.
bool Active(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

}  // namespace

AutoplayBot::AutoplayBot(int levels) : AutoplayBot(levels, Skill{}) {}

AutoplayBot::AutoplayBot(int levels, Skill skill)
    : levels_(levels),
      skill_(skill),
      rng_(0x9e3779b97f4a7c15ull ^ (skill.seed * 0xbf58476d1ce4e5b9ull)) {
    // Xorshift never leaves a zero state, and each draw would then return the lower bound.
    if (rng_ == 0) rng_ = 0x9e3779b97f4a7c15ull;
}

double AutoplayBot::Now() const {
    return engine::Time::realtimeSinceStartup();
}

float AutoplayBot::Draw(float a, float b) {
    // The bot's own generator: its choices never move the game's random sequence.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    // The top 24 bits fit a float exactly, so u lies in [0, 1). With a = -0.2, b = 0.2 and u =
    // 0.75 the result is 0.1.
    const float u = static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
    return a + (b - a) * u;
}

void AutoplayBot::Print(const std::string& line) const {
    if (quiet_) return;
    std::printf("%s\n", line.c_str());
    // Flushed per line, since a redirected stdout is usually block buffered and progress would
    // show late.
    std::fflush(stdout);
}

void AutoplayBot::Queue(Gesture gesture, engine::Vector2 at) {
    const float h = static_cast<float>(engine::Screen::height());
    const double now = Now();
    switch (gesture) {
        case Gesture::Tap:
            // Tick sends one press change per frame, so this pair spans two frames without a wait
            // between.
            steps_.push_back({Step::Kind::Down, at});
            steps_.push_back({Step::Kind::Up, at});
            break;
        // On a screen 1000 high, a swipe up from y = 380 moves to 440 after 0.05 s and is released
        // at 500 after 0.1 s. Both deadlines count from the queuing, not from the moment the press
        // is sent.
        case Gesture::SwipeUp:
        case Gesture::SwipeDown: {
            // A flick of a tenth of a second over an eighth of the screen.
            const float dy = (gesture == Gesture::SwipeUp ? 1.0f : -1.0f) * 0.12f * h;
            steps_.push_back({Step::Kind::Down, at});
            steps_.push_back({Step::Kind::Wait, at, now + kSwipeSeconds / 2});
            steps_.push_back({Step::Kind::Move, {at.x, at.y + dy * 0.5f}});
            steps_.push_back({Step::Kind::Wait, at, now + kSwipeSeconds});
            steps_.push_back({Step::Kind::Up, {at.x, at.y + dy}});
            break;
        }
    }
}

bool AutoplayBot::ControlReady(const std::string& control) const {
    const auto info = engine::EventSystem::FindControl(control);
    return info && info->interactable;
}

// True means that a tap was queued, not that the control has reacted. The tap aims at the
// control's centre as it is now, so a control that moves before the press may be missed.
bool AutoplayBot::Click(const std::string& control) {
    const auto info = engine::EventSystem::FindControl(control);
    if (!info || !info->interactable) return false;
    Queue(Gesture::Tap, info->screenRect.center());
    return true;
}

// A test game is ready without asking the ad services. Otherwise a local ad already on screen
// rules out another, and only then is the network asked.
bool AutoplayBot::RewardedReady() const {
    const GlobalDataManager* data = GlobalDataManager::Instance();
    if (data && data->IsTestGame()) return true;
    auto& services = engine::Services::Get();
    if (engine::LocalAdNetwork* local = services.localAds(); local && local->showing())
        return false;
    return services.ads().IsRewardedReady(GameConfig::settings().rewardedAdUnitId);
}

// Allows one video per control and occasion within a scene: the second revive has the key
// "BtnLosePanelRevive#1". Click comes last in the test because it queues input, and the key is
// stored only after it succeeds, so a video that is not ready yet can be tried again on a later
// tick.
bool AutoplayBot::TryVideo(const std::string& control, int occasion) {
    const std::string key = control + "#" + std::to_string(occasion);
    if (videosTried_.contains(key) || !RewardedReady() || !Click(control)) return false;
    videosTried_.insert(key);
    return true;
}

void AutoplayBot::OnSceneChanged() {
    GameManager* gm = GameManager::Instance();
    scene_ = gm;
    // The level number and coin total are captured at the start, because the saved values can move
    // on before Finish reports them. Times of -1 mean not set.
    level_ = PlayerPrefManager::LevelID();
    levelStart_ = -1;
    coinsAtStart_ = PlayerPrefManager::PlayerCoin();
    revives_ = 0;
    levelUps_ = 0;
    videosTried_.clear();
    shopVisited_ = false;
    shopping_ = false;
    finished_ = false;
    paid_ = false;
    paidAt_ = -1;
    warningSeen_ = false;
    strikeAt_ = -1;
    dodgeAt_ = -1;
    nextAttack_ = 0;
    nextAction_ = Now() + 0.6;
    isRun_ = gm && gm->PlayerCtrl() && gm->PlayerCtrl()->IsNewControll();
    ResetRun();
}

// Records the level at most once per scene and restarts the stuck timer.
void AutoplayBot::Finish(bool won) {
    if (finished_) return;
    finished_ = true;
    lastProgress_ = Now();
    LevelResult r;
    r.level = level_;
    r.won = won;
    // A win is recorded only when the next scene is up, so the clock stops at the collect tap
    // instead. Started at 10, collected at 52.5 and recorded at 54, the level took 42.5 s.
    const double end = won && paidAt_ >= 0 ? paidAt_ : Now();
    r.seconds = levelStart_ >= 0 ? end - levelStart_ : 0;
    r.revives = revives_;
    r.levelUps = levelUps_;
    // Relies on Finish running before OnSceneChanged overwrites coinsAtStart_.
    r.coins = won ? PlayerPrefManager::PlayerCoin() - coinsAtStart_ : 0;
    r.run = isRun_;
    results_.push_back(r);
    const std::string revives = r.revives == 1 ? "1 revive" : fmt::format("{} revives", r.revives);
    const char* kind = r.run ? "(run)" : "(duel)";
    if (won) {
        Print(fmt::format("level {} won in {:.1f} s, +{} coins, {} {}", r.level, r.seconds, r.coins,
                          revives, kind));
    } else {
        Print(fmt::format("level {} lost in {:.1f} s, {} {}", r.level, r.seconds, revives, kind));
    }
}

std::string AutoplayBot::Summary() const {
    int won = 0;
    double seconds = 0;
    int64_t coins = 0;
    int levelUps = 0;
    for (const LevelResult& r : results_) {
        won += r.won ? 1 : 0;
        levelUps += r.levelUps;
        seconds += r.seconds;
        coins += r.coins;
    }
    const int n = static_cast<int>(results_.size());
    const int lost = n - won;
    // Adding n / 2 rounds the percentage to the nearest whole number: 2 wins in 3 give (200 + 1) /
    // 3 = 67. With no results both quotients are replaced by 0.
    return fmt::format(
        "autoplay: {} level{}, {} won, {} lost ({}% won), {:.1f} s a level, +{} coins, {} "
        "level-up{}, {} zoo visit{}, +{} zoo coins",
        n, n == 1 ? "" : "s", won, lost, n ? (100 * won + n / 2) / n : 0, n ? seconds / n : 0.0,
        coins, levelUps, levelUps == 1 ? "" : "s", zooVisits_, zooVisits_ == 1 ? "" : "s",
        zooCoins_);
}

// Returns false once the bot should stop, either with enough results or, with exitCode_ set to 1,
// when stuck.
bool AutoplayBot::Tick() {
    if (static_cast<int>(results_.size()) >= levels_) return false;
    const double now = Now();
    // A negative lastFrame_ marks the first tick, so time spent before it does not count as being
    // stuck.
    if (lastFrame_ < 0) lastProgress_ = now;
    lastFrame_ = engine::Time::frameCount();
    if (now - lastProgress_ > kStuckSeconds) {
        Print(fmt::format("autoplay: stuck in level {} for {:.0f} s", level_, now - lastProgress_));
        exitCode_ = 1;
        return false;
    }

    // Input first: one press change per frame, moves ride along.
    engine::InputState& input = engine::Input::state();
    // Expired waits and moves are consumed until a press change or a pending wait ends the loop. A
    // down and its up therefore never share a frame.
    while (!steps_.empty()) {
        const Step s = steps_.front();
        if (s.kind == Step::Kind::Wait && now < s.waitUntil) break;
        steps_.pop_front();
        if (s.kind == Step::Kind::Wait) continue;
        if (s.kind == Step::Kind::Move) {
            input.PointerMove(s.position);
            continue;
        }
        if (s.kind == Step::Kind::Down) {
            input.PointerMove(s.position);
            input.PointerDown(s.position);
        } else if (s.kind == Step::Kind::Up) {
            input.PointerMove(s.position);
            input.PointerUp(s.position);
        }
        break;
    }
    // No new decision is made halfway through a gesture.
    if (!steps_.empty()) return true;

    GameManager* gm = GameManager::Instance();
    CanvasManager* cm = CanvasManager::Instance();
    // A scene lacking either manager is handled as the zoo.
    if (!gm || !cm) {
        Zoo(now);
        return true;
    }
    if (scene_.get() != gm) {
        // The previous level was won and paid: its line comes with the next scene.
        if (level_ >= 0 && paid_ && !finished_) Finish(true);
        OnSceneChanged();
    }
    // After a recorded loss nothing more is decided until the next scene replaces the manager.
    if (finished_) return static_cast<int>(results_.size()) < levels_;
    if (engine::LocalAdNetwork* local = engine::Services::Get().localAds();
        local && local->showing())
        return true;  // watching an ad
    if (now < nextAction_) return true;
    // Refreshed before the lose panel is handled, where it both limits the revives and names the
    // video's occasion.
    revives_ = gm->reviveCount();
    if (LiftRunFinger()) return true;

    // Lose panel: a revive for a video, else the replay once it shows.
    if (Active(cm->_losePanel)) {
        ResetRun();
        // Counts 0 and 1 each allow one video; from 2 on, or when no video can be had, control
        // falls through to the replay.
        if (revives_ < 2 && TryVideo("BtnLosePanelRevive", revives_)) {
            nextAction_ = now + 1.5;
            return true;
        }
        // Readiness is checked first so that the loss is not recorded before the replay can be
        // tapped.
        if (ControlReady("BtnLosePanel_Replay")) {
            Finish(false);
            Click("BtnLosePanel_Replay");
        }
        return static_cast<int>(results_.size()) < levels_;
    }

    // Win panel: the animal for a video when one is available, then the plain coins.
    if (Active(cm->_winPanel)) {
        if (Active(cm->_getAnimalPanel)) {
            if (TryVideo("BtnWinPanel_AdGetAnimal")) {
                nextAction_ = now + 1;
            } else if (Click("BtnWinPanel_NoThankGetAnimal")) {
                nextAction_ = now + 0.4;
            }
            return true;
        }
        // The level is done once the next scene is up (the level number is saved by then).
        if (!paid_ && Click("BtnWinPanel_Collect")) {
            paid_ = true;
            paidAt_ = now;
            nextAction_ = now + 0.2;
        }
        return true;
    }

    // Boosters: every one a video can pay for, then into the fight.
    if (Active(cm->_boosterPanel)) {
        // One purchase per tick. TryVideo refuses a booster already tried in this scene, so the
        // loop runs dry and the panel gets closed.
        for (const char* buy : {"BtnBuyCoin", "BtnBuyHP", "BtnBuyATK"}) {
            if (ControlReady(buy) && TryVideo(buy)) {
                nextAction_ = now + 0.8;
                return true;
            }
        }
        if (Click("BtnBoosterClose")) nextAction_ = now + 0.5;
        return true;
    }

    if (Active(cm->_tutorialNewCotrolPanel)) {
        Click("TutorialNewControlpanel");
        return true;
    }

    // The control tutorial's hints: answer them.
    if (TutorialManager* tutorial = TutorialManager::Instance();
        tutorial && Active(tutorial->_tutorialControl)) {
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        const bool up = Active(tutorial->_tutorialSwipeUp);
        Queue(up ? Gesture::SwipeUp : Gesture::SwipeDown, {w * 0.5f, h * (up ? 0.35f : 0.5f)});
        nextAction_ = now + 0.3;
        return true;
    }

    if (shopping_) {
        Shop(now);
        return true;
    }

    if (AnswerSidePanels(now) || AnswerChest(now)) return true;

    if (Active(cm->_startPanel)) {
        // zooVisitedLevel_ is not cleared by OnSceneChanged, unlike shopVisited_. Coming back from
        // the zoo to the same level therefore does not send the bot there again. The click stands
        // last, so nothing is tapped unless a visit is due.
        if (zooVisitedLevel_ != level_ && WantsToVisitZoo() && Click("btnOpenLandIdleScene")) {
            zooVisitedLevel_ = level_;
            nextAction_ = now + 0.6;
            return true;
        }
        if (!shopVisited_ && WantsToShop()) {
            // Set before the tap, so a shop button that cannot be clicked is not retried and the
            // level starts instead.
            shopVisited_ = true;
            levelBeforeShop_ = PlayerPrefManager::GetLevelChar(PlayerPrefManager::CharSelectID());
            if (Click("BtnOpenShop")) {
                shopping_ = true;
                nextAction_ = now + 0.6;
                return true;
            }
        }
        if (Click("StartPanel")) {
            // The guard keeps the first tap's time if the panel is still showing on a later tick.
            if (levelStart_ < 0) levelStart_ = now;
            nextAction_ = now + 0.5;
        }
        return true;
    }

    if (isRun_) {
        Run();
    } else {
        Fight();
    }
    return true;
}

// Queues at most one gesture per call, trying the skill video first, then a planned dodge, then an
// attack. Tick has already checked that both managers exist.
void AutoplayBot::Fight() {
    GameManager* gm = GameManager::Instance();
    CanvasManager* cm = CanvasManager::Instance();
    PlayerController* p = gm->PlayerCtrl();
    if (!p || !p->IsPlay() || p->IsDie()) return;
    const double now = Now();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const engine::Vector2 at{w * 0.5f, h * 0.38f};

    // The skill button shows each time the bar is full: each showing is a fresh occasion.
    if (!Active(cm->_btnSpecialSkill)) videosTried_.erase("BtnSpecialSkill#0");
    if (Active(cm->_btnSpecialSkill) && TryVideo("BtnSpecialSkill")) {
        nextAction_ = now + 0.5;
        return;
    }

    EnemyController* e = gm->CurrentEnemy();
    if (!e || e->IsDie() || !e->IsPlay() || !e->gameObject().activeInHierarchy()) {
        // Drops any planned dodge, so it is not carried over to the next enemy.
        warningSeen_ = false;
        dodgeAt_ = -1;
        return;
    }
    // The warning sign: the strike comes a second after it shows. Plan the dodge for that
    // moment (with the player's error) and hold the attacks so the fighter is free then.
    if (Active(e->_canhbao) && !warningSeen_) {
        warningSeen_ = true;
        strikeAt_ = now + 1.0;
        // -1 stands for no dodge planned. The swipe's length is subtracted because the release
        // should fall on the chosen moment: a sign seen at 10 puts the strike at 11, and an error
        // of +0.05 starts the swipe at 10.95.
        dodgeAt_ = Draw(0, 1) < skill_.missedDodge
                       ? -1
                       : strikeAt_ + Draw(-skill_.timingError, skill_.timingError) - kSwipeSeconds;
    }
    // The flag outlasts the sign until 0.6 s past the strike, so one warning is planned for only
    // once.
    if (warningSeen_ && !Active(e->_canhbao) && now > strikeAt_ + 0.6) warningSeen_ = false;
    if (dodgeAt_ >= 0) {
        // Returning here also holds back attacks while a dodge is pending.
        if (now < dodgeAt_) return;
        if (p->isCanDodge() && !p->IsAttack()) {
            Queue(Gesture::SwipeDown, {at.x, h * 0.5f});
            dodgeAt_ = -1;
            // The next attack waits for the swipe, the dodge itself and a random gap.
            nextAttack_ = now + kSwipeSeconds + p->_timeDodge +
                          Draw(skill_.attackGapMin, skill_.attackGapMax);
        } else if (now > strikeAt_ + 0.5) {
            // Without this limit, a fighter who is never free to dodge would hold back his attacks
            // indefinitely.
            dodgeAt_ = -1;  // too late for this one
        }
        return;
    }
    if (warningSeen_ && now < strikeAt_ + 0.3) return;  // not attacking into the strike
    if (now >= nextAttack_ && p->isCanAttack() && !p->IsAttack() && !p->IsDodge()) {
        Queue(Gesture::SwipeUp, at);
        nextAttack_ =
            now + kSwipeSeconds + p->_timeAttack + Draw(skill_.attackGapMin, skill_.attackGapMax);
    }
}
