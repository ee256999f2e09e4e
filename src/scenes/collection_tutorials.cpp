// The hint objects of the hybrid and collection-shop tutorials and the zoo hint. Each
// tutorial lies over the canvas as a shade that takes every tap; its steps show a stand-in
// of the control to press (pinned over the real one, running the same handler) or a tap
// cell over the real cell, with a pointing hand and a tip.
#include "panels/tutorial_manager.h"
#include "scenes/panel_parts.h"
#include "scenes/shop_panel.h"
#include "scenes/side_panels.h"
#include "ui/canvas_manager.h"
#include "ui/ui_effects.h"
#include "ui/ui_pin.h"

namespace scenes {

using namespace engine;
using namespace parts;

namespace {

template <class Method>
std::function<void()> Call(CanvasManager& canvas, Method method) {
    Ref<CanvasManager> ref(canvas);
    return [ref, method] {
        if (CanvasManager* c = ref.get()) (c->*method)();
    };
}

RectTransform* RectOf(GameObject* go) {
    return go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
}

// A hand whose picture breathes, so the eye finds it.
GameObject& PointingHand(const std::string& name, Transform& parent) {
    GameObject& hand = Hand(name, parent);
    if (Transform* picture = hand.transform().GetChild(0))
        picture->gameObject().AddComponent<UiPulse>().amplitude = 0.12f;
    return hand;
}

Text& Tip(Transform& parent, float y, const std::string& text) {
    GameObject& back = Panel("Tip", parent, {0.5f, 0.5f}, {0, y}, {900, 140}, palette::kPanelDark);
    Text& t = Label("TipText", back.transform(), {0.5f, 0.5f}, {0, 0}, {860, 130}, text, 54,
                    TextAnchor::MiddleCenter, palette::kGold);
    return t;
}

// A step's hint: a holder over the shade with a stand-in named like the real control, pinned
// over it and running `onClick`, a hand on it and a tip. Starts hidden.
GameObject& StandInStep(const std::string& name, const std::string& control, Transform& shade,
                        GameObject* target, std::function<void()> onClick, const std::string& tip,
                        float tipY) {
    GameObject& step = Layer(name, shade);
    GameObject& standIn = MakeRect(control, step.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    Image& glow =
        AddImage(standIn, Sprite::RoundedRect(40, {200, 200}), Color{1, 1, 1, 0.22f}, true);
    glow.SetType(ImageType::Sliced);
    GameObject& ring = MakeStretched("Ring", standIn.transform(), -10);
    AddImage(ring, Sprite::RoundedRect(46, {220, 220}), Color{1, 0.85f, 0.25f, 0.9f})
        .SetType(ImageType::Sliced);
    auto& button = standIn.AddComponent<engine::Button>();
    button.SetTargetGraphic(&glow);
    button.SetTransition(SelectableTransition::None);
    button.onClick().AddListener(std::move(onClick));
    standIn.AddComponent<UiPin>()._target = RectOf(target);
    PointingHand("Hand", standIn.transform());
    Tip(step.transform(), tipY, tip);
    step.SetActive(false);
    return step;
}

GameObject* FindIn(const Ref<GameObject>& root, const std::string& name) {
    if (!root) return nullptr;
    Transform* t = root->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

void BuildCollectionTutorials(CanvasManager& canvas, Transform& root, TutorialManager& tutorial,
                              const content::PanelContent& panels) {
    // ---- Hybrid workshop ----
    GameObject& hybrid = Shade("TutorialHybrid", root, Color{0, 0, 0, 0.55f});
    Transform& h = hybrid.transform();
    tutorial._tutorialHybrid = hybrid;
    tutorial._tutorialBtnOpenHybrid = StandInStep(
        "TutorialBtnOpenHybrid", "BtnOpenHybrid", h, canvas._btnStartHybrid.get(),
        Call(canvas, &CanvasManager::BtnOpenHybrid_Click), "Let's make your first hybrid!", -200);
    auto line = [&](const std::string& name, const std::string& tip) -> GameObject& {
        GameObject& holder = Layer(name, h);
        Tip(holder.transform(), 820, tip);
        holder.SetActive(false);
        return holder;
    };
    tutorial._tutorialSelectLine0 = line("TutorialSelectLine0", "Pick an animal");
    tutorial._tutorialSelectLine1 = line("TutorialSelectLine1", "Now pick its partner");
    tutorial._tutorialBtnHybridClick =
        StandInStep("TutorialBtnHybridClick", "BtnHybrid", h,
                    canvas._btnHyber ? &canvas._btnHyber->gameObject() : nullptr,
                    Call(canvas, &CanvasManager::BtnHybrid_Click), "Mix them!", -300);
    GameObject& hand = PointingHand("TutorialHybridHand", h);
    hand.SetActive(false);
    tutorial._tutorialHybridHand = hand;
    hybrid.SetActive(false);

    // ---- Collection shop ----
    GameObject& zoo = Shade("TutorialZooShop", root, Color{0, 0, 0, 0.55f});
    Transform& z = zoo.transform();
    tutorial._tutorialZooShop = zoo;
    tutorial._tutorialBtnOpenZoo =
        StandInStep("TutorialBtnOpenZoo", "BtnOpenShop", z, canvas._btnStartZoo.get(),
                    Call(canvas, &CanvasManager::BtnOpenShop_Click),
                    "Your hybrid is waiting in the collection!", -200);
    tutorial._tutorialBtnZooHybrid =
        StandInStep("TutorialBtnZooHybrid", "TabHybrid", z, canvas._tabHybrid.get(),
                    Call(canvas, &CanvasManager::TabHybrid_Click), "Open the hybrids", 300);
    GameObject& select = Layer("TutorialSelectAnimal", z);
    Tip(select.transform(), 300, "Choose your hybrid to fight with it");
    GameObject& fake = Instantiate(ShopCellTemplate(panels), &select.transform());
    PointingHand("Hand", fake.transform());
    tutorial._tutorialAnimalFakeSelectGO = fake;
    select.SetActive(false);
    tutorial._tutorialSelectAnimal = select;
    tutorial._tutorialCloseZoo = StandInStep(
        "TutorialCloseZoo", "BtnZooShop_Close", z, FindIn(canvas._zooShopPanel, "BtnZooShop_Close"),
        Call(canvas, &CanvasManager::BtnZooShop_Close_Click), "Back to the fight!", 0);
    zoo.SetActive(false);

    // ---- Zoo: a hand at the start panel's zoo button, gone with the start panel ----
    if (canvas._startPanel && canvas._btnLand) {
        GameObject& land = Layer("TutorialLand", canvas._startPanel->transform());
        GameObject& at = MakeRect("At", land.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
        at.AddComponent<UiPin>()._target = RectOf(canvas._btnLand.get());
        PointingHand("Hand", at.transform());
        land.SetActive(false);
        tutorial._tutorialLand = land;
    }
}

}  // namespace scenes
