/*
 * Turns an autoplay run into lines of JSON. Each turn, Observe brings the coin balance up to date,
 * writes a line for each result not yet written, and only then looks at the scene and the ad, so
 * the order of those calls decides which line a fact lands in. Coins and videos gather in two
 * spans at once: one is emptied after each level line, the other runs on to the summary. Finish
 * makes a last Observe before it adds up the results. ReportFile is a separate line writer that
 * keeps the first error it meets.
 */
#include "app/autoplay_report.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "content/zoo_content.h"
#include "core/player_pref_manager.h"
#include "panels/booster_controller.h"
#include "platform/services/local_ad_network.h"
#include "platform/services/services.h"
#include "ui/canvas_manager.h"
#include "ui/item_character_ui.h"
#include "zoo/chest_idle_panel_controller.h"

namespace {

// The zoo scene's build index.
constexpr int kZooScene = 1;
// Level scenes kept: the one a finished level was played in is the newest or the one before
// (a win's line comes once the next scene is up).
constexpr size_t kScenesKept = 4;

// Asks the hierarchy, so a panel under an inactive parent counts as hidden; a null panel does too.
bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

// Game-loop seconds to the hundredth: what the frames can tell apart at 60 fps and more.
double Seconds(double s) {
    // For example 41.237 becomes 4123.7, rounds to 4124 and comes out as 41.24.
    return std::round(s * 100) / 100;
}

int Index(AutoplayReport::Place place) {
    return static_cast<int>(place);
}

// The prices a player weighs the coins against, as the game would ask them now.
nlohmann::ordered_json Prices() {
    nlohmann::ordered_json prices = nlohmann::ordered_json::object();
    const int32_t chosen = PlayerPrefManager::CharSelectID();
    prices["levelUp"] = ItemCharacterUI::LevelUpPrice(PlayerPrefManager::GetLevelChar(chosen));
    prices["randomAnimal"] =
        CanvasManager::RandomUnlockPrice(PlayerPrefManager::UnlockRandomCount());
    // The zoo's: the next plot of the row to unlock, and the cheapest level-up of an unlocked
    // plot; each left out once there is none to buy.
    int32_t unlock = 0, levelUp = 0;
    for (const LandDataRef& land : content::Zoo().lands) {
        const int32_t level = PlayerPrefManager::GetLandLevel(land->ID);
        if (level <= 0) {
            // Only the first locked plot with a price sets this; those after it in the row find
            // unlock already filled.
            if (unlock == 0) unlock = land->CostAt(0);
        } else if (level < LandData::kMaxLevel) {
            const int32_t cost = land->CostAt(level);
            // Zero marks "none found yet", so a cost of 0 or less is passed over. Costs of 400,
            // 250 and 300 leave 250.
            if (cost > 0 && (levelUp == 0 || cost < levelUp)) levelUp = cost;
        }
    }
    if (unlock > 0) prices["zooUnlock"] = unlock;
    if (levelUp > 0) prices["zooLevelUp"] = levelUp;
    return prices;
}

}  // namespace

const char* AutoplayReport::PlaceName(Place place) {
    switch (place) {
        case Place::Level:
            return "level";
        case Place::Shop:
            return "shop";
        case Place::Workshop:
            return "workshop";
        case Place::Zoo:
            return "zoo";
    }
    // Reached only by a value that is none of the enumerators.
    return "level";
}

AutoplayReport::AutoplayReport(Run run, std::function<void(const std::string&)> write)
    : run_(std::move(run)), write_(std::move(write)) {}

AutoplayReport::Place AutoplayReport::CurrentPlace() {
    // The zoo is told by its scene alone, so this comes before the canvas lookup, which may find
    // none.
    if (engine::SceneManager::GetActiveScene().buildIndex == kZooScene) return Place::Zoo;
    const CanvasManager* cm = CanvasManager::Instance();
    if (!cm) return Place::Level;
    // Tested before the shop: with panels of both open, the coins go to the workshop.
    if (Shown(cm->_hybridPanel) || Shown(cm->_claimPanel)) return Place::Workshop;
    if (Shown(cm->_zooShopPanel)) return Place::Shop;
    return Place::Level;
}

void AutoplayReport::Observe(const std::vector<AutoplayBot::LevelResult>& results) {
    ObserveCoins();
    // Expects results only to grow. If two arrive in one look, the first line takes the whole span
    // and the second shows no coins or videos.
    for (; written_ < results.size(); ++written_)
        WriteLevel(results[written_]);
    // After the lines: a won level's line comes with the next scene, whose facts are new.
    ObserveScene();
    // A video first seen on the turn that writes a line belongs to the next line.
    ObserveAd();
}

void AutoplayReport::ObserveCoins() {
    const int64_t coins = PlayerPrefManager::PlayerCoin();
    const int64_t claimedTotal = ChestIdlePanelController::CoinsClaimedTotal();
    if (!started_) {
        // Boot may still wipe an old save; the balance counts from the first scene played.
        if (engine::SceneManager::GetActiveScene().buildIndex < kZooScene) return;
        started_ = true;
        // The first look only sets baselines: a save that opens with 500 coins has not earned 500,
        // and earlier chest claims are left out the same way.
        coins_ = coins;
        claimed_ = claimedTotal;
        span_.coinsBefore = coins;
        total_.coinsBefore = coins;
        return;
    }
    // The chest holds the zoo's earnings: a claim counts as the zoo's wherever it is made.
    const int64_t claimed = claimedTotal - claimed_;
    const int64_t change = coins - coins_;
    claimed_ = claimedTotal;
    coins_ = coins;
    // What the chest does not explain. From 500 to 650 coins with 200 claimed, the change is 150
    // and the rest -50: the zoo earned 200 and the current place spent 50. Gains and costs within
    // one turn are netted, so +100 and -30 show as 70 earned.
    const int64_t rest = change - claimed;
    const int place = Index(CurrentPlace());
    for (Span* s : {&span_, &total_}) {
        s->earned[Index(Place::Zoo)] += claimed;
        if (rest > 0)
            s->earned[place] += rest;
        else
            s->spent[place] -= rest;
    }
}

void AutoplayReport::ObserveScene() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // A new GameManager means a new scene, so a level played again in a fresh scene gets its own
    // facts. The level number is read just once here; if the save moves on while the scene is up,
    // the facts stay under the level they began with.
    if (scenes_.empty() || scenes_.back().scene.get() != gm) {
        SceneFacts facts;
        facts.scene = gm;
        facts.level = PlayerPrefManager::LevelID();
        scenes_.push_back(std::move(facts));
        if (scenes_.size() > kScenesKept) scenes_.pop_front();
    }
    SceneFacts& f = scenes_.back();
    f.run = !gm->IsDuel();
    if (const PlayerController* p = gm->PlayerCtrl()) {
        const ::CharacterInfo& info = p->CharacterInfo();
        f.fighterId = info.ID;
        f.fighterName = info.Name;
        f.fighterLevel = info.Level;
        f.fighterHybrid = info.IsHybrid;
    }
    if (const CanvasManager* cm = CanvasManager::Instance(); cm && cm->_boosterPanel) {
        if (const auto* boosters = cm->_boosterPanel->GetComponent<BoosterController>()) {
            // Once seen as bought, a booster stays so for this scene, even if the panel later
            // clears its flag.
            f.boosterCoin = f.boosterCoin || boosters->isBuyCoin();
            f.boosterHP = f.boosterHP || boosters->isBuyHP();
            f.boosterATK = f.boosterATK || boosters->isBuyATK();
        }
    }
}

void AutoplayReport::ObserveAd() {
    const engine::LocalAdNetwork* ads = engine::Services::Get().localAds();
    const engine::ShowingAd* ad = ads ? ads->showing() : nullptr;
    // A new full-screen ad: the network hides one before it displays the next.
    if (ad && !adShowing_ && ad->format == engine::AdFormat::Rewarded) {
        span_.videos.push_back(ad->placement);
        total_.videos.push_back(ad->placement);
    }
    // Kept for every ad format, so an ad that stays up for 300 turns is counted on the first one
    // only.
    adShowing_ = ad != nullptr;
}

const AutoplayReport::SceneFacts* AutoplayReport::FactsFor(int32_t level) const {
    // Newest first, so a repeated level finds its latest attempt. The pointer leads into scenes_
    // and must not be kept past the next ObserveScene.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
        if (it->level == level) return &*it;
    return nullptr;
}

nlohmann::ordered_json AutoplayReport::ByPlace(const PlaceCoins& coins) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // Relies on the enumerators running from 0 to kPlaces - 1. Places without coins are written as
    // 0, so the keys are the same in each line.
    for (int i = 0; i < kPlaces; ++i)
        out[PlaceName(static_cast<Place>(i))] = coins[i];
    return out;
}

void AutoplayReport::WriteLevel(const AutoplayBot::LevelResult& r) {
    SceneFacts unknown;
    unknown.level = r.level;
    const SceneFacts* f = FactsFor(r.level);
    // Without facts the line is still written, as a duel with fighter id -1 and an empty name.
    if (!f) f = &unknown;

    nlohmann::ordered_json line;
    line["type"] = "level";
    // Counts from 0, because Observe raises written_ only after this call returns.
    line["index"] = written_;
    line["level"] = r.level;
    line["kind"] = f->run ? "run" : "duel";
    // Levels 0 to 5 give world 1 and level 6 gives 2. The scene below repeats every 36 levels:
    // level 35 gives 37, level 36 gives 2 again.
    line["world"] = r.level / 6 + 1;
    line["scene"] = r.level % 36 + 2;
    line["won"] = r.won;
    line["revives"] = r.revives;
    line["seconds"] = Seconds(r.seconds);
    line["coinsBefore"] = span_.coinsBefore;
    line["coinsAfter"] = coins_;
    line["earned"] = ByPlace(span_.earned);
    line["spent"] = ByPlace(span_.spent);
    line["levelUps"] = r.levelUps;
    line["fighter"] = {{"id", f->fighterId},
                       {"name", f->fighterName},
                       {"level", f->fighterLevel},
                       {"hybrid", f->fighterHybrid}};
    nlohmann::ordered_json boosters = nlohmann::ordered_json::array();
    if (f->boosterCoin) boosters.push_back("coin");
    if (f->boosterHP) boosters.push_back("hp");
    if (f->boosterATK) boosters.push_back("atk");
    line["boosters"] = boosters;
    line["videos"] = span_.videos;
    line["prices"] = Prices();
    Write(line);

    // Starts the next span from this line's closing balance; total_ is left to run on.
    span_ = Span{};
    span_.coinsBefore = coins_;
}

void AutoplayReport::Finish(const std::vector<AutoplayBot::LevelResult>& results, int exitCode) {
    // Catches the last coins and results first. Coins that change after the last level line reach
    // the summary's totals only.
    Observe(results);
    int64_t won = 0, clean = 0, revives = 0, levelUps = 0;
    double seconds = 0;
    for (const auto& r : results) {
        won += r.won ? 1 : 0;
        clean += r.won && r.revives == 0 ? 1 : 0;
        revives += r.revives;
        levelUps += r.levelUps;
        seconds += r.seconds;
    }
    const auto n = static_cast<int64_t>(results.size());
    nlohmann::ordered_json line;
    line["type"] = "summary";
    line["profile"] = run_.profile;
    // The two branches have no common type for a conditional expression; without a seed the key
    // stays, as null.
    if (run_.seeded)
        line["seed"] = run_.seed;
    else
        line["seed"] = nullptr;
    line["levels"] = n;
    line["won"] = won;
    line["lost"] = n - won;
    line["wonWithoutRevive"] = clean;
    line["revives"] = revives;
    line["seconds"] = Seconds(seconds);
    line["coinsBefore"] = total_.coinsBefore;
    line["coinsAfter"] = coins_;
    line["earned"] = ByPlace(total_.earned);
    line["spent"] = ByPlace(total_.spent);
    line["levelUps"] = levelUps;
    line["videos"] = total_.videos.size();
    line["stuck"] = exitCode == 1;
    Write(line);
}

void AutoplayReport::Write(const nlohmann::ordered_json& line) {
    // Without an indent argument dump gives a single line, and line breaks inside strings are
    // escaped.
    if (write_) write_(line.dump());
}

ReportFile::ReportFile(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) error_ = std::strerror(errno);
}

ReportFile::~ReportFile() {
    Close();
}

void ReportFile::WriteLine(const std::string& line) {
    // After a first failure nothing more is tried, so error_ keeps the original reason.
    if (!file_ || !error_.empty()) return;
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF ||
        std::fflush(file_) != 0)
        error_ = std::strerror(errno);
}

bool ReportFile::Close() {
    if (file_) {
        // Closing can itself report a failed write, but an earlier reason is not replaced.
        if (std::fclose(file_) != 0 && error_.empty()) error_ = std::strerror(errno);
        // Lets the destructor run after an explicit Close without closing the file twice.
        file_ = nullptr;
    }
    return error_.empty();
}
