/*
 * Builds the idle chest's interface around one controller: a progress bar and a marker on the
 * scene's existing chest button, and a reward card with claim, double and close buttons. The
 * builder fills the controller's data lists and part references, and the buttons call back into
 * the controller through a checked reference.
 */
#include "scenes/chest_panel.h"

#include "content/game_content.h"
#include "content/zoo_content.h"
#include "scenes/level_canvas.h"
#include "scenes/panel_parts.h"
#include "zoo/chest_idle_panel_controller.h"

namespace scenes {

using namespace engine;
using namespace parts;
using namespace parts::palette;

ChestIdlePanelController& BuildChestIdlePanel(Transform& canvas, GameObject& chestButton,
                                              bool isLandScene) {
    GameObject& holder = Layer("ChestIdlePanelController", canvas);
    ChestIdlePanelController& chest = holder.AddComponent<ChestIdlePanelController>();
    chest._isLandScenes = isLandScene;
    chest._listLandData = content::Zoo().lands;
    for (const content::AnimalContent& a : content::Content().animals)
        chest._listCharData.push_back(a.entry);
    chest._noAdsObject = NoAdsNoticePrefab();
    // The click handlers capture this reference by value and test it before each call, so a press
    // does nothing once the controller is gone.
    Ref<ChestIdlePanelController> ref(&chest);

    // On the chest button: the running minute as a bar and a marker while coins wait.
    Transform& b = chestButton.transform();
    GameObject& barBack = Panel("ChestBarBack", b, {0.5f, 0}, {0, -18}, {150, 22}, kPanelDark);
    GameObject& barFill =
        MakeRect("ChestBar", barBack.transform(), {0.5f, 0.5f}, {0, 0}, {142, 14});
    Image& fill = AddImage(barFill, Sprite::Of(SpriteShape::Rect), kGreen);
    fill.SetType(ImageType::Filled);
    fill.SetFillMethod(FillMethod::Horizontal);
    // The bar starts empty; the controller holds the image and can move the fill from there.
    fill.SetFillAmount(0);
    chest._imgChesLoadEarn = &fill;
    GameObject& ping = MakeRect("ChestPing", b, {1, 1}, {-18, -18}, {52, 52});
    AddImage(ping, Sprite::Of(SpriteShape::Circle), kRed);
    Icon("Mark", ping.transform(), {0.5f, 0.5f}, {0, 0}, 30, SpriteShape::Exclamation,
         Color::White());
    ping.SetActive(false);
    chest._imgPing = &ping;
    // A chest button object without a Button component is accepted: it still gets the bar and
    // marker, but no click opens the panel from it.
    if (auto* button = chestButton.GetComponent<engine::Button>()) {
        button->onClick().AddListener([ref] {
            if (ref) ref->BtnChest_Click();
        });
    }

    // The reward panel.
    GameObject& panel = Layer("RewardChestIdle", holder.transform());
    Shade("Shade", panel.transform());
    GameObject& card =
        Panel("Card", panel.transform(), {0.5f, 0.5f}, {0, 40}, {900, 1000}, kPanel, true);
    Transform& c = card.transform();
    Label("Title", c, {0.5f, 1}, {0, -90}, {800, 110}, "IDLE CHEST", 80);
    Label("Caption", c, {0.5f, 1}, {0, -180}, {820, 80},
          "Your zoo earned coins while you were away", 38);
    Icon("ChestIcon", c, {0.5f, 0.62f}, {0, 0}, 300, SpriteShape::Chest, kGold);
    GameObject& amount = Panel("Amount", c, {0.5f, 0.4f}, {0, 0}, {520, 120}, kPanelDark);
    Icon("Coin", amount.transform(), {0, 0.5f}, {80, 0}, 80, SpriteShape::Coin, kGold);
    chest._txtCoinEarn =
        &Label("TxtCoinEarn", amount.transform(), {0.5f, 0.5f}, {40, 0}, {380, 110}, "0", 72);

    // The button's own caption is empty because its text is an amount: the separate label below is
    // handed to the controller, and it sits 50 units right of centre to leave room for the video
    // icon.
    engine::Button& x2 =
        Button("BtnRewardX2", c, {0.5f, 0.22f}, {0, 0}, {640, 150}, kGreen, "", [ref] {
            if (ref) ref->BtnRewardX2_Click();
        });
    Icon("Video", x2.transform(), {0, 0.5f}, {90, 0}, 90, SpriteShape::Video, Color::White());
    chest._txtCoinEarnX2 =
        &Label("TxtCoinEarnX2", x2.transform(), {0.5f, 0.5f}, {50, 0}, {480, 140}, "+0", 64);
    Button("BtnClaim", c, {0.5f, 0.08f}, {0, 0}, {420, 110}, kOrange, "CLAIM", [ref] {
        if (ref) ref->BtnClaim_Click();
    });
    IconButton("BtnCloseRewardChestIdle", c, {1, 1}, {-60, -60}, {100, 100}, kRed,
               SpriteShape::Cross, [ref] {
                   if (ref) ref->BtnCloseRewardChestIdle_Click();
               });
    // Hidden last, once its parts are built and wired; the controller keeps the reference it needs
    // to show it again.
    panel.SetActive(false);
    chest._rewardPanel = &panel;
    return chest;
}

}  // namespace scenes
