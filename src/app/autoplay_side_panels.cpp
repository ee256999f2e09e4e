// AutoplayBot: the panels a level scene can put up before its start, answered as a player
// would: the rate-us prompt is put off, the bonus level offer is played for a video when one
// is ready and skipped otherwise, and the hybrid and collection-shop tutorials are followed
// hint by hint (their shades take every other tap).
#include "app/autoplay.h"
#include "panels/tutorial_manager.h"
#include "ui/canvas_manager.h"
#include "ui/item_character_in_hybrid_ui.h"

namespace {

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

bool Shown(const engine::Transform* t) {
    return t && t->gameObject().activeInHierarchy();
}

// The name of the newest tap cell a hint holder shows.
std::string TapCellName(const engine::Ref<engine::GameObject>& holder) {
    std::string name;
    if (!holder) return name;
    for (engine::Transform* child : holder->transform().children()) {
        if (child->gameObject().activeSelf() &&
            child->gameObject().GetComponent<ItemCharacterInHybridUI>())
            name = child->gameObject().name();
    }
    return name;
}

}  // namespace

bool AutoplayBot::AnswerSidePanels(double now) {
    CanvasManager* cm = CanvasManager::Instance();
    if (!cm) return false;
    auto act = [&](bool clicked, double pause) {
        if (clicked) nextAction_ = now + pause;
        return true;
    };

    if (Shown(cm->transform().Find("RatePanel"))) return act(Click("BtnClose"), 0.5);

    if (Shown(cm->transform().Find("BonusLevelPanel"))) {
        if (TryVideo("BtnAdsPlay")) {
            if (levelStart_ < 0) levelStart_ = now;
            nextAction_ = now + 1;
            return true;
        }
        return act(Click("BtnNoThank"), 1);
    }

    // A hybrid being made, then its claim.
    if (cm->isHybirding() && !Shown(cm->_claimPanel)) return true;
    if (Shown(cm->_claimPanel)) return act(Click("BtnHybirdClaim"), 0.5);

    TutorialManager* t = TutorialManager::Instance();
    if (!t) return false;
    if (Shown(t->_tutorialBtnOpenHybrid)) return act(Click("BtnOpenHybrid"), 0.5);
    if (Shown(t->_tutorialSelectLine0))
        return act(Click(TapCellName(t->_tutorialSelectLine0)), 0.4);
    if (Shown(t->_tutorialSelectLine1))
        return act(Click(TapCellName(t->_tutorialSelectLine1)), 0.4);
    if (Shown(t->_tutorialBtnHybridClick)) return act(Click("BtnHybrid"), 0.5);
    if (Shown(t->_tutorialBtnOpenZoo)) return act(Click("BtnOpenShop"), 0.5);
    if (Shown(t->_tutorialBtnZooHybrid)) return act(Click("TabHybrid"), 0.5);
    if (Shown(t->_tutorialSelectAnimal) && t->_tutorialAnimalFakeSelectGO)
        return act(Click(t->_tutorialAnimalFakeSelectGO->name()), 0.5);
    if (Shown(t->_tutorialCloseZoo)) return act(Click("BtnZooShop_Close"), 0.5);
    // Between two steps (the hint of the next one follows a moment later).
    return Shown(t->_tutorialHybrid) || Shown(t->_tutorialZooShop);
}
