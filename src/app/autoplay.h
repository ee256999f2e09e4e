// AutoplayBot: plays levels as a player would, through the real input path. Called once
// between two frames, it looks at what the screen shows (panels, the enemy's warning sign,
// the tutorial hints, whether the fighter is back at rest) and feeds taps and swipes for the
// next frames: it presses start, swipes up to attack, swipes down to dodge at the moment the
// warning sign announces (the strike comes a second after the sign), takes boosters, the
// special skill and revives only when a rewarded video is available, collects the plain
// reward, and replays after a loss. Before pressing start it spends its coins as a player
// would: once per level, when it has the price of the fighter's next level and a reserve to
// spare, it opens the collection shop from the start panel, levels the chosen animal up with
// the cell's level-up button while the coins last above the reserve, and closes the shop
// (autoplay_shop.cpp). Now and then between levels it visits the zoo from the start panel
// (autoplay_zoo.cpp): it follows the first-land tutorial, unlocks and levels up the plot the
// zoo shows when it can keep its reserve, speeds a wait up when a video is ready, claims the
// idle chest (doubled when a video is ready) and goes back; it claims the chest wherever it
// opens. Its time is the game loop's real time, so a headless run
// at fixed steps plays as fast as the machine allows. It prints a line per level and, at the
// end, a summary:
//   level 3 won in 41.2 s, +150 coins, 2 revives
//   level 4 lost in 28.0 s, 1 revive
//   autoplay: 12 levels, 11 won, 1 lost (92% won), 38.5 s a level, +1630 coins, 2 level-ups,
//   3 zoo visits, +920 zoo coins
// A level's time runs from the start press to the payment (or to the replay after a loss).
// In a run level (autoplay_run.cpp) it holds a finger on the screen and drags sideways,
// steering round the obstacles and the enemies that cost health and through the harmless
// crowd, seeing the track ahead only every reaction time and now and then looking away. Each
// level line ends with the kind of level: "(duel)" or "(run)".
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.h"

class AutoplayBot {
  public:
    // How well the bot plays. A player times the dodge by the warning sign, which shows one
    // second before the strike, and misses that timing by up to `timingError` either way; now
    // and then it is caught attacking or looks away (`missedDodge`). Between its own attacks it
    // leaves a human gap.
    struct Skill {
        float missedDodge = 0.12f;   // share of enemy strikes it does not try to dodge
        float timingError = 0.22f;   // seconds, either way, around the strike's moment
        float attackGapMin = 0.12f;  // seconds between the end of one attack and the next swipe
        float attackGapMax = 0.4f;
        uint64_t seed = 1;  // the bot's own choices; the game's random sequence is apart
        // Coins it keeps when levelling its fighter up; negative: it never spends.
        int32_t coinReserve = 300;

        // Someone on their first levels: late or early on many strikes, slower swipes.
        static Skill Novice() { return {0.25f, 0.3f, 0.25f, 0.7f, 1}; }
        // Someone who has played a while: what `--autoplay` plays as.
        static Skill Regular() { return {}; }
    };

    struct LevelResult {
        int32_t level = 0;
        bool won = false;
        double seconds = 0;
        int32_t coins = 0;
        int32_t revives = 0;
        int32_t levelUps = 0;  // the fighter's level-ups bought before this level's start
        bool run = false;      // a run level, else a duel
    };

    explicit AutoplayBot(int levels);
    AutoplayBot(int levels, Skill skill);

    // One frame's look and decision. False once the levels are played (or the bot is stuck).
    bool Tick();
    // 0 when every level was played; 1 when the game stopped answering.
    int exitCode() const { return exitCode_; }
    const std::vector<LevelResult>& results() const { return results_; }
    // The summary line; PrintSummary writes it where the level lines go.
    std::string Summary() const;
    void PrintSummary() const { Print(Summary()); }

    // Where the bot's lines go; stdout by default.
    void SetQuiet(bool quiet) { quiet_ = quiet; }

  private:
    enum class Gesture { Tap, SwipeUp, SwipeDown };
    struct Step {
        enum class Kind { Move, Down, Up, Wait } kind;
        engine::Vector2 position;
        double waitUntil = 0;
    };

    void Queue(Gesture gesture, engine::Vector2 at);
    bool Click(const std::string& control);
    bool ControlReady(const std::string& control) const;
    bool RewardedReady() const;
    // Presses a control that pays with a rewarded video, when one is ready and this control has
    // not been tried yet on this `occasion` of the level (a revive counts its own): a video that
    // failed to show is not asked for again, the bot goes on without it as a player would.
    bool TryVideo(const std::string& control, int occasion = 0);
    void Fight();
    // The run's steering (autoplay_run.cpp).
    void Run();
    void ResetRun();
    // Lifts the steering finger once the run is over or a panel covers it: true when it did.
    bool LiftRunFinger();
    // The line the body should take through what it sees within `reach` ahead; `blocked` says
    // whether every line still runs into something that costs health.
    float RunTargetX(float fighterZ, float bodyX, float reach, bool& blocked);
    // The rate-us prompt, the bonus level offer and the collection tutorials; true when the
    // frame went to them (autoplay_side_panels.cpp).
    bool AnswerSidePanels(double now);
    // The collection shop before the start (autoplay_shop.cpp): WantsToShop says whether this
    // level's visit is due; Shop answers the open shop, one tap a call.
    bool WantsToShop() const;
    void Shop(double now);
    // The zoo (autoplay_zoo.cpp): WantsToVisitZoo says whether a visit is due from this
    // level's start panel; Zoo answers the zoo scene, one action a call; AnswerChest claims an
    // open idle chest, true when the frame went to it.
    bool WantsToVisitZoo() const;
    void Zoo(double now);
    bool AnswerChest(double now);
    void OnSceneChanged();
    void Finish(bool won);
    void Print(const std::string& line) const;
    double Now() const;
    float Draw(float a, float b);

    int levels_;
    Skill skill_;
    int exitCode_ = 0;
    bool quiet_ = false;
    std::deque<Step> steps_;
    std::vector<LevelResult> results_;

    // The level being played.
    engine::Ref<engine::Object> scene_;  // the level's GameManager
    int32_t level_ = -1;
    double levelStart_ = 0;
    int32_t coinsAtStart_ = 0;
    int32_t revives_ = 0;
    int32_t levelUps_ = 0;
    std::set<std::string> videosTried_;  // control#occasion, for this level
    bool shopVisited_ = false;           // this level's visit is made (or under way)
    bool shopping_ = false;              // the bot opened the shop and has not closed it yet
    int32_t levelBeforeShop_ = 0;
    bool finished_ = false;
    bool paid_ = false;
    double paidAt_ = -1;
    double nextAction_ = 0;
    double lastProgress_ = 0;
    int64_t lastFrame_ = -1;

    // The zoo.
    int32_t zooVisitedLevel_ = -1;  // the level whose start panel last led to the zoo
    int32_t zooVisits_ = 0;
    int64_t zooCoins_ = 0;        // the chest's claims and the zoo tutorial's gift
    bool chestClaiming_ = false;  // a claim was pressed; its coins are counted once it closes
    bool chestDoubleTried_ = false;
    int32_t coinsBeforeChest_ = 0;
    engine::Ref<engine::Object> zoo_;  // the visited zoo's LandManager
    double zooArrived_ = 0;
    int32_t zooSpeedUps_ = 0;
    bool zooUnlockTried_ = false;

    // The enemy's strike as the bot saw it.
    bool warningSeen_ = false;
    double strikeAt_ = -1;  // when the strike the sign announced begins
    double dodgeAt_ = -1;   // when to swipe down for it; negative: not this one
    double nextAttack_ = 0;

    // The run as the bot steers it.
    bool isRun_ = false;
    bool fingerDown_ = false;
    float fingerX_ = 0;        // pixels
    float runTarget_ = 0;      // the body's x the bot aims for
    double nextLook_ = 0;      // when it next looks at the track ahead
    bool runBlocked_ = false;  // its last look found no way through clean
    uint64_t rng_ = 0x9e3779b97f4a7c15ull;
};
