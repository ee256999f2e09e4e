/*
 * Builds the panels around a level's main screen and connects their controls to controllers.
 * BuildCanvasSidePanels is the entry point: it runs the builders in drawing order and passes on
 * the content they read. The missions panel and the bonus offer are built at once, each with its
 * controller on its outermost object, while the rate-us prompt is only stored as a prefab and gets
 * its controller when that is built. Button callbacks hold a Ref to their receiver and skip the
 * call when it is empty. The lists handed to controllers are filled in display order, so their
 * indexes carry meaning.
 */
#include "scenes/side_panels.h"

#include <fmt/format.h>

#include <memory>

#include "core/game_config.h"
#include "panels/bonus_level_panel_controller.h"
#include "panels/mission_controller.h"
#include "panels/rate_us_item.h"
#include "panels/rate_us_panel_controller.h"
#include "platform/render/render.h"
#include "scenes/panel_parts.h"
#include "scenes/shop_panel.h"
#include "scenes/workshop_panel.h"
#include "ui/canvas_manager.h"
#include "ui/ui_effects.h"

namespace scenes {

using namespace engine;
using namespace parts;

namespace {

// Binds a method without parameters to its owner, for the canvas as well as the panel controllers;
// T is deduced from the owner passed in.
template <class T, class Method>
std::function<void()> Call(T& owner, Method method) {
    // Copied into the callback, so the receiver is looked up at the tap and not fixed as a plain
    // reference when the panel is built.
    Ref<T> ref(owner);
    return [ref, method] {
        if (T* o = ref.get()) (o->*method)();
    };
}

// A box in the middle of a shade, popping in when shown.
GameObject& Box(const std::string& name, Transform& parent, Vector2 size, Color color) {
    GameObject& box = Panel(name, parent, {0.5f, 0.5f}, {0, 0}, size, color, true);
    box.AddComponent<UiPopIn>();
    return box;
}

// A horizontal fill bar on a dark back; returns the fill.
Image& Bar(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position,
           Vector2 size, Color color) {
    GameObject& back =
        Panel(name + "Back", parent, anchor, position, size, Color{0.05f, 0.07f, 0.15f, 0.85f});
    GameObject& fill = MakeStretched(name, back.transform(), 6);
    // The fill is inset by 6, so its corner radius is the bar's half height less 6. A bar 44 high
    // has a fill 32 high with a radius of 16, which makes its ends fully round.
    Image& image = AddImage(fill, Sprite::RoundedRect(size.y / 2 - 6, size), color);
    // Progress is shown by the fill amount and not by resizing: from 0, which is empty, the image
    // is uncovered from its left end towards 1.
    image.SetType(ImageType::Filled);
    image.SetFillMethod(FillMethod::Horizontal);
    image.SetFillOrigin(FillOrigin::Left);
    image.SetFillAmount(0);
    return image;
}

// Builds the controller on the first call and returns the same object afterwards. Sharing it
// between panels works because it is const once its states are added.
std::shared_ptr<const AnimatorController> ChestController() {
    static std::shared_ptr<const AnimatorController> made = [] {
        auto c = std::make_shared<AnimatorController>("MissionChest");
        c->AddState("MissionChessIdle", 1, true).AddState("MissionChessAni", 0.8f, true);
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return made;
}

}  // namespace

// ---- Missions ----

MissionController& BuildMissionPanel(CanvasManager& canvas, Transform& root,
                                     const content::PanelContent& panels) {
    // Adds the controller before the rows, since their claim buttons need a Ref to it and its
    // lists are filled as the rows are made.
    GameObject& panel = Shade("MissionPanel", root);
    auto& missions = panel.AddComponent<MissionController>();
    GameObject& box = Box("MissionBox", panel.transform(), {1000, 1260}, palette::kPanel);
    Transform& b = box.transform();
    Label("Title", b, {0.5f, 1}, {0, -90}, {700, 110}, "MISSIONS", 80);
    IconButton("BtnMissionClose", b, {1, 1}, {-70, -70}, {110, 110}, palette::kRed,
               SpriteShape::Cross, Call(canvas, &CanvasManager::BtnMissionClose_Click))
        .gameObject()
        .AddComponent<engine::BackButton>();

    // Indexed by mission id less one, like the captions in missionTexts, which must hold at least
    // three entries.
    const SpriteShape icons[3] = {SpriteShape::Sword, SpriteShape::Paw, SpriteShape::Crown};
    for (int32_t id = 1; id <= 3; ++id) {
        // The rows are centred at -260, -490 and -720; with a height of 200, a step of 230 leaves
        // 30 between them.
        const float y = -260.0f - 230.0f * static_cast<float>(id - 1);
        GameObject& row = Panel(fmt::format("Mission{}", id), b, {0.5f, 1}, {0, y}, {920, 200},
                                palette::kPanelDark);
        Transform& r = row.transform();
        Icon("Icon", r, {0, 0.5f}, {80, 0}, 100, icons[id - 1], palette::kGold);
        Label("Caption", r, {0, 0.5f}, {400, 40}, {460, 70}, panels.missionTexts[id - 1], 40,
              TextAnchor::MiddleLeft);
        // Bar, progress text and completed object are each appended once per row, so index id - 1
        // means the same mission in all three lists. An extra or skipped entry would shift the
        // later missions.
        missions._listMissionProcessbar.emplace_back(
            &Bar("ProcessBar", r, {0, 0.5f}, {370, -40}, {400, 44}, palette::kGreen));
        missions._listMissionProcessText.emplace_back(&Label(
            "ProcessText", r, {0, 0.5f}, {640, -40}, {120, 50}, "0/1", 36, TextAnchor::MiddleLeft));
        GameObject& reward = MakeRect("Reward", r, {1, 0.5f}, {-120, 0}, {200, 140});
        Icon("Coin", reward.transform(), {0.5f, 0.5f}, {-50, 0}, 60, SpriteShape::Coin,
             palette::kGold);
        // This amount and the one on the claim button both come from MissionReward, so the two
        // texts agree.
        Label("Amount", reward.transform(), {0.5f, 0.5f}, {40, 0}, {120, 80},
              std::to_string(MissionController::MissionReward(id)), 48);
        // The completed state covers the reward with its claim button.
        GameObject& completed = MakeRect("Completed", r, {1, 0.5f}, {-120, 0}, {200, 140});
        // The id is copied into the callback because the loop variable has moved on by the time of
        // a tap.
        engine::Button& claim = parts::Button(
            fmt::format("ClaimMission{}", id), completed.transform(), {0.5f, 0.5f}, {0, 0},
            {200, 120}, palette::kGreen, fmt::format("+{}", MissionController::MissionReward(id)),
            [ref = Ref<MissionController>(missions), id] {
                if (ref) ref->ClaimMission_Click(id);
            },
            46);
        claim.gameObject().AddComponent<UiPulse>();
        // Starts hidden so the plain reward shows. Both have the same place and size, and this one
        // is added later, so activating it is enough to cover the reward.
        completed.SetActive(false);
        missions._listMissionCompletedGO.emplace_back(&completed);
    }

    // The chest: six claims fill its marks; then it pays 100 coins.
    GameObject& chestRow =
        Panel("Chest6Mission", b, {0.5f, 0}, {0, 230}, {920, 340}, palette::kPanelDark);
    Transform& c = chestRow.transform();
    Label("Caption", c, {0.5f, 1}, {0, -40}, {880, 60}, "Claim 6 missions to open the chest", 38);
    for (int32_t i = 0; i < 6; ++i) {
        // Six marks centred from -360 to 190 in steps of 110. The last one ends at 230, and the
        // chest, centred at 350 and 170 wide, begins at 265.
        const float x = -360.0f + 110.0f * static_cast<float>(i);
        GameObject& slot = MakeRect(fmt::format("Mark{}", i), c, {0.5f, 0.5f}, {x, -10}, {80, 80});
        AddImage(slot, Sprite::Of(SpriteShape::Circle, {80, 80}), Color{1, 1, 1, 0.2f});
        // The dim slot stays visible and just this child is switched, so an unfilled mark still
        // shows its place. The inset of 6 turns the 80-wide slot into the 68 used for the sprite.
        GameObject& mark = MakeStretched("Done", slot.transform(), 6);
        AddImage(mark, Sprite::Of(SpriteShape::Circle, {68, 68}), palette::kGold);
        Icon("Tick", mark.transform(), {0.5f, 0.5f}, {0, 0}, 44, SpriteShape::Check,
             Color::White());
        mark.SetActive(false);
        missions._list6MissionCompleted.emplace_back(&mark);
    }
    // The chest picture is itself the button's target graphic. It shares ClaimMission_Click with
    // the rows, with id 0 standing for the chest.
    GameObject& chestGo = MakeRect("ClaimMission0", c, {1, 0.5f}, {-110, -10}, {170, 170});
    Image& chest =
        AddImage(chestGo, Sprite::Of(SpriteShape::Chest, {170, 170}), Color::White(), true);
    auto& chestButton = chestGo.AddComponent<engine::Button>();
    chestButton.SetTargetGraphic(&chest);
    chestButton.onClick().AddListener([ref = Ref<MissionController>(missions)] {
        if (ref) ref->ClaimMission_Click(0);
    });
    auto& animator = chestGo.AddComponent<Animator>(ChestController());
    auto& pop = chestGo.AddComponent<UiStatePop>();
    pop.animator = &animator;
    // Must match a state name added in ChestController, including its spelling.
    pop.state = "MissionChessAni";
    pop.amplitude = 0.12f;
    // Placed in the row and not under the chest, so the text does not follow changes to the
    // chest's transform.
    Label("Amount", c, {1, 0.5f}, {-110, -120}, {170, 50},
          std::to_string(MissionController::MissionReward(0)), 40, TextAnchor::MiddleCenter,
          palette::kGold);
    missions._chest6Mission = &chest;

    panel.SetActive(false);
    canvas._missionPanel = panel;
    // The controller sits on the panel object, so the returned reference is valid only as long as
    // that object exists.
    return missions;
}

// ---- Rate-us prompt ----

engine::Prefab RateUsPrefab(const std::string& packageName) {
    // Nothing appears until the prefab is built. The package name is copied into the build
    // function, so the caller's string need not outlive this call.
    Prefab prefab;
    prefab.name = "RatePanel";
    prefab.makeTransform = [] { return std::make_unique<RectTransform>(); };
    prefab.build = [packageName](GameObject& root) {
        // The cast is unchecked and relies on makeTransform above creating a RectTransform.
        auto& rt = static_cast<RectTransform&>(root.transform());
        rt.StretchToParent();
        AddImage(root, Sprite::Of(SpriteShape::Rect), palette::kShade, true);
        // Sits on the root above both boxes, so it stays in place when the view changes from the
        // rating to the thanks.
        auto& prompt = root.AddComponent<RateUsPanelController>();
        prompt._packageName = packageName;

        GameObject& rating = Box("Rating", root.transform(), {920, 760}, palette::kPanel);
        Transform& r = rating.transform();
        Label("Title", r, {0.5f, 1}, {0, -110}, {840, 110}, "ENJOYING THE GAME?", 64);
        Label("Text", r, {0.5f, 1}, {0, -220}, {800, 90}, "Tap a star to rate it", 44,
              TextAnchor::MiddleCenter, Color{0.85f, 0.88f, 1, 1});
        for (int32_t i = 0; i < 5; ++i) {
            // Centres run from -320 to 320 in steps of 160, leaving 20 between buttons 140 wide.
            // The list is filled from left to right, so index 0 is the first star.
            const float x = -320.0f + 160.0f * static_cast<float>(i);
            // No handler is passed because the tap goes to a RateUsItem that can be added only
            // once the button's object exists; the listener follows below.
            engine::Button& button =
                parts::Button(fmt::format("Item{}", i), r, {0.5f, 0.5f}, {x, 20}, {140, 140},
                              Color::Clear(), "", nullptr);
            Icon("Empty", button.transform(), {0.5f, 0.5f}, {0, 0}, 130, SpriteShape::Star,
                 Color{1, 1, 1, 0.3f});
            auto& star = button.gameObject().AddComponent<RateUsItem>();
            // Lies exactly over the empty star, so the item shows or hides this object alone to
            // change the look. It is left active here.
            star._startImage = Icon("Filled", button.transform(), {0.5f, 0.5f}, {0, 0}, 130,
                                    SpriteShape::Star, palette::kGold)
                                   .gameObject();
            Ref<RateUsItem> ref(star);
            button.onClick().AddListener([ref] {
                if (ref) ref->Item_Click();
            });
            prompt._listRateItem.emplace_back(&star);
        }
        parts::Button("BtnRate", r, {0.5f, 0}, {-170, 120}, {380, 140}, palette::kGreen, "RATE",
                      Call(prompt, &RateUsPanelController::BtnRate_Click), 60);
        parts::Button("BtnClose", r, {0.5f, 0}, {200, 120}, {300, 140}, palette::kCardLocked,
                      "LATER", Call(prompt, &RateUsPanelController::BtnClose_Click), 52)
            .gameObject()
            .AddComponent<engine::BackButton>();
        prompt._ratePanel = rating;

        GameObject& thanks = Box("ThanksRate", root.transform(), {820, 420}, palette::kPanel);
        Icon("Heart", thanks.transform(), {0.5f, 0.5f}, {0, 60}, 150, SpriteShape::Heart,
             palette::kRed);
        Label("Text", thanks.transform(), {0.5f, 0.5f}, {0, -110}, {760, 100},
              "Thank you for rating!", 56);
        // Both boxes share the centre of the shade, so the thanks view stays hidden until it
        // replaces the rating.
        thanks.SetActive(false);
        prompt._thanksRate = thanks;
    };
    return prefab;
}

// ---- Bonus level offer ----

void BuildBonusLevelPanel(Transform& root, const content::PanelContent& panels) {
    // Left active, unlike the missions panel, so the offer is visible as soon as its parents are.
    // The caller decides whether it is built at all.
    GameObject& panel = Shade("BonusLevelPanel", root, Color{0.04f, 0.02f, 0.12f, 0.8f});
    auto& offer = panel.AddComponent<BonusLevelPanelController>();
    offer._timeShowBtnNothank = panels.timeShowBtnNothank;
    GameObject& box = Box("BonusBox", panel.transform(), {940, 1000}, palette::kPanel);
    Transform& b = box.transform();
    Label("Title", b, {0.5f, 1}, {0, -110}, {860, 120}, "BONUS LEVEL!", 88,
          TextAnchor::MiddleCenter, palette::kGold);
    Icon("Chest", b, {0.5f, 0.5f}, {0, 120}, 300, SpriteShape::Chest, palette::kOrange)
        .gameObject()
        .AddComponent<UiPulse>();
    Label("Text", b, {0.5f, 0.5f}, {0, -110}, {820, 110}, "Watch a video to play this level", 46);
    engine::Button& play =
        parts::Button("BtnAdsPlay", b, {0.5f, 0}, {0, 210}, {560, 170}, palette::kGreen, "",
                      Call(offer, &BonusLevelPanelController::BtnAdsPlay_Click));
    Icon("Video", play.transform(), {0.5f, 0.5f}, {-170, 0}, 90, SpriteShape::Video,
         Color::White());
    Label("Caption", play.transform(), {0.5f, 0.5f}, {50, 0}, {360, 120}, "PLAY", 72);
    // A child of the shade and not of the box, so it takes no part in the box's pop-in. Its centre
    // is 140 below the box's lower edge: 640 less half of 1000.
    engine::Button& skip = parts::Button(
        "BtnNoThank", panel.transform(), {0.5f, 0.5f}, {0, -640}, {460, 110}, Color::Clear(),
        "No, thanks", Call(offer, &BonusLevelPanelController::BtnNoThank_Click), 48);
    skip.gameObject().AddComponent<engine::BackButton>();
    // Despite the name this is the whole button, so hiding it removes the tap area together with
    // the text.
    offer._txtNoThanks = skip.gameObject();
}

// ---- All of them ----

void BuildCanvasSidePanels(CanvasManager& canvas, Transform& root, const LevelCanvasInput& input,
                           TutorialManager& tutorial) {
    // The content pointer is dereferenced without a check, so callers must supply it.
    const content::GameContent& c = *input.content;
    canvas._relationshipData = std::make_shared<const HybridRelationshipData>(c.recipes);
    // On other scenes no offer object exists. It is built first, so the panels that follow are
    // drawn over it.
    if (c.panels.IsBonusLevelScene(input.sceneIndex)) BuildBonusLevelPanel(root, c.panels);
    BuildShopPanel(root, canvas, c, input.claimTexture);
    BuildWorkshopPanel(root, canvas, c);
    BuildMissionPanel(canvas, root, c.panels);
    BuildCollectionTutorials(canvas, root, tutorial, c.panels);
    // The package id is read now and fixed in the template, so the settings must be ready before
    // this runs; later changes do not reach it.
    canvas._ratePanel = RateUsPrefab(GameConfig::settings().storePackageId);
}

}  // namespace scenes
