/*
 * Builds the collection shop as a tree of UI objects and stores in the canvas references to the
 * parts it drives later. BuildShopPanel lays out the title, tabs, cell list, info block, bottom
 * buttons and claim view under one layer, so a single switch hides or shows the whole shop. The
 * cells themselves are not made here: ShopCellTemplate returns a prefab whose build function
 * creates and wires one cell each time it runs. Taps travel the other way, from a button through a
 * function made by Call to a CanvasManager method. Shop and claim view both end up inactive and
 * have to be activated to be seen.
 */
#include "scenes/shop_panel.h"

#include "scenes/panel_parts.h"
#include "ui/canvas_manager.h"
#include "ui/cell_grid_layout.h"
#include "ui/item_character_ui.h"

namespace scenes {

using namespace engine;
using namespace parts;

namespace {

// Shared by the template and the grid, so the size a cell gives itself and the slot the grid
// reserves for it stay equal.
constexpr Vector2 kCellSize{200, 232};

// Turns a CanvasManager method without parameters into a plain callback for a button.
template <class Method>
std::function<void()> Call(CanvasManager& canvas, Method method) {
    // The callback keeps its own copy of the Ref and looks the canvas up at each tap, so a tap
    // that finds no canvas does nothing.
    Ref<CanvasManager> ref(canvas);
    return [ref, method] {
        if (CanvasManager* c = ref.get()) (c->*method)();
    };
}

}  // namespace

// Only records how a cell is built. The texture size is copied into the build function, so the
// prefab does not depend on the panel content staying alive.
engine::Prefab ShopCellTemplate(const content::PanelContent& panels) {
    Prefab prefab;
    prefab.name = "CharacterItem";
    // The root has to be a RectTransform: the build function casts it with static_cast, which does
    // not check the type.
    prefab.makeTransform = [] { return std::make_unique<RectTransform>(); };
    const glm::ivec2 textureSize = panels.shopCellTextureSize;
    prefab.build = [textureSize](GameObject& root) {
        auto& rt = static_cast<RectTransform&>(root.transform());
        rt.SetSizeDelta(kCellSize);
        // The whole cell takes the tap; the level-up buttons inside it take their own.
        Image& hit = AddImage(root, Sprite::Of(SpriteShape::Rect), Color::Clear(), true);
        auto& cell = root.AddComponent<ItemCharacterUI>();
        auto& button = root.AddComponent<engine::Button>();
        // The target graphic is the clear hit image, which is there to catch taps, so the button
        // gets no transition between its states.
        button.SetTargetGraphic(&hit);
        button.SetTransition(SelectableTransition::None);
        Ref<ItemCharacterUI> cellRef(cell);
        button.onClick().AddListener([cellRef] {
            if (cellRef) cellRef->CharacterItem_Click();
        });

        // The visible parts hang under this child while the hit image stays on the root, so moving
        // or scaling _uiTranform leaves the cell's own tap area as it is.
        GameObject& visual = MakeStretched("Visual", root.transform());
        cell._uiTranform = visual.transform();
        auto background = [&](const std::string& name, Color color) -> GameObject& {
            GameObject& go = MakeStretched(name, visual.transform(), 4);
            AddImage(go, Sprite::RoundedRect(30, kCellSize), color).SetType(ImageType::Sliced);
            return go;
        };
        // The three looks cover the same area, inset by 4 on each side: 192 x 224 in a 200 x 232
        // cell. All of them start active, with the locked one added last, so the component has to
        // choose which one shows.
        cell._imgBG = background("ImgBG", palette::kCard);
        cell._imgBGChoise = background("ImgBGChoise", palette::kCardChosen);
        cell._imgBGLock = background("ImgBGLock", palette::kCardLocked);

        // Centred 80 below the top edge with a height of 128, the preview spans 16 to 144 below
        // the top. The lock icon shares its centre and therefore lies over the model's picture.
        GameObject& preview =
            MakeRect("Preview", visual.transform(), {0.5f, 1}, {0, -80}, {172, 128});
        cell._image = preview.AddComponent<RawImage>();
        cell._imgLock = Icon("ImgLock", visual.transform(), {0.5f, 1}, {0, -80}, 84,
                             SpriteShape::Lock, Color{1, 1, 1, 0.95f})
                            .gameObject();
        // Between the preview and the level-up button at the bottom, on a dark badge so it
        // reads on every card colour (the chosen card is yellow, a locked one grey).
        GameObject& badge =
            MakeRect("LevelBadge", visual.transform(), {0.5f, 1}, {0, -160}, {160, 38});
        AddImage(badge, Sprite::RoundedRect(19, {160, 38}), palette::kPanelDark)
            .SetType(ImageType::Sliced);
        // A sibling of the badge, not its child: the same anchor and position centre the text on
        // it, and being added later puts it on top.
        cell._txtLevel = Label("TxtLevel", visual.transform(), {0.5f, 1}, {0, -160}, {190, 32},
                               "Level 1", 28, TextAnchor::MiddleCenter, Color::White());

        Ref<ItemCharacterUI> ref(cell);
        // The caption is empty because the coin and the cost label are added to the button's face
        // separately.
        engine::Button& levelUp = parts::Button("BtnLevelUp", visual.transform(), {0.5f, 0},
                                                {0, 30}, {176, 52}, palette::kGreen, "", [ref] {
                                                    if (ref) ref->BtnLevelUp_Click();
                                                });
        Icon("Coin", levelUp.transform(), {0, 0.5f}, {30, 0}, 38, SpriteShape::Coin,
             palette::kGold);
        cell._txtCoinLevelUp = Label("TxtCoinLevelUp", levelUp.transform(), {0.5f, 0.5f}, {18, 0},
                                     {120, 48}, "240", 32);
        cell._btnLevelUp = levelUp;
        // Takes exactly the same place as the coin button, so the two are alternatives; with both
        // active, this later one covers the other.
        engine::Button& adsLevelUp = parts::Button("BtnAdsLevelUp", visual.transform(), {0.5f, 0},
                                                   {0, 30}, {176, 52}, palette::kOrange, "", [ref] {
                                                       if (ref) ref->BtnAdsLevelUp_Click();
                                                   });
        Icon("Video", adsLevelUp.transform(), {0, 0.5f}, {32, 0}, 40, SpriteShape::Video,
             Color::White());
        Label("Up", adsLevelUp.transform(), {0.5f, 0.5f}, {18, 0}, {120, 48}, "UP", 32);
        cell._btnAdsLevelUp = adsLevelUp;

        // The preview: the model stands at the holder's origin, facing +z; the camera looks
        // at it from the front and a little to the side.
        GameObject& holder = GameObject::Create("PreviewHolder", &root.transform());
        // The holder hangs under the cell's root and not under the visual part, so changes to
        // _uiTranform do not move the model or its camera.
        cell._object3DParrent = holder;
        cell._cameraFollow = PreviewCamera(holder, {1.3f, 1.6f, 3.9f}, {0, 0.75f, 0}, 34);
        // The component receives the holder, the camera and the wanted texture size; the RawImage
        // above has been given no picture yet.
        cell._sizeRenText = textureSize;
    };
    return prefab;
}

// Children are added in drawing order, so the claim view comes last and covers the rest. The claim
// texture may be null.
void BuildShopPanel(engine::Transform& canvasRoot, CanvasManager& canvas,
                    const content::GameContent& content,
                    const std::shared_ptr<engine::RenderTexture>& claimTexture) {
    const content::PanelContent& panels = content.panels;
    GameObject& panel = Layer("ZooShopPanel", canvasRoot);
    // The background is a raycast target, so taps between the controls stop at the shop instead of
    // reaching what lies beneath it.
    AddImage(panel, Sprite::Of(SpriteShape::Rect), palette::kPanel, true);
    Transform& root = panel.transform();
    canvas._zooShopPanel = panel;

    // The level's coin bar stays on top at the top left; the title sits between it and the
    // close button.
    Label("Title", root, {0.5f, 1}, {120, -100}, {560, 110}, "COLLECTION", 64);
    IconButton("BtnZooShop_Close", root, {1, 1}, {-90, -100}, {120, 120}, palette::kRed,
               SpriteShape::Cross, Call(canvas, &CanvasManager::BtnZooShop_Close_Click))
        .gameObject()
        .AddComponent<engine::BackButton>();

    // Tabs: the shown tab's control hides and uncovers the static "selected" look under it.
    auto tab = [&](const std::string& name, float x, const std::string& label,
                   void (CanvasManager::*handler)()) -> GameObject& {
        // Built before the button of the same place and size, so the button covers it.
        GameObject& selected =
            Panel(name + "Selected", root, {0.5f, 1}, {x, -240}, {440, 110}, palette::kGold);
        Label(name + "SelectedLabel", selected.transform(), {0.5f, 0.5f}, {0, 0}, {420, 100}, label,
              52, TextAnchor::MiddleCenter, palette::kPanelDark);
        return parts::Button(name, root, {0.5f, 1}, {x, -240}, {440, 110}, palette::kPanelDark,
                             label, Call(canvas, handler), 52)
            .gameObject();
    };
    // Each field gets the tab's button, the part to hide when that tab is selected. Both start
    // active, so neither tab looks selected yet. With centres at -230 and 230 and a width of 440,
    // a gap of 20 remains between them.
    canvas._tabAnimal = tab("TabAnimal", -230, "ANIMALS", &CanvasManager::TabAnimal_Click);
    canvas._tabHybrid = tab("TabHybrid", 230, "HYBRIDS", &CanvasManager::TabHybrid_Click);

    // The position is that of the centre: the top edge is 320 below the panel's top and half the
    // height of 1240 is 620. The column count must suit the width of 1060: five columns take 5 *
    // 200 + 4 * 8 = 1032.
    GameObject& list = MakeRect("ScrollContent", root, {0.5f, 1}, {0, -320 - 620}, {1060, 1240});
    auto& grid = list.AddComponent<CellGridLayout>();
    grid._columns = panels.shopColumns;
    grid._cellSize = kCellSize;
    grid._spacing = {8, 8};
    canvas._scrollContent = list.transform();
    canvas._itemCharUITemplate = ShopCellTemplate(panels);

    GameObject& info =
        Panel("AnimalInfo", root, {0.5f, 0}, {0, 330}, {1020, 150}, palette::kPanelDark);
    Transform& infoRoot = info.transform();
    canvas._txtAnimalName = Label("TxtAnimalName", infoRoot, {0, 0.5f}, {190, 0}, {340, 120}, "",
                                  54, TextAnchor::MiddleLeft);
    // Here x is the icon's centre. For x = 400 the icon spans 370 to 430 and the left-aligned
    // number 435 to 565, just short of the next icon, which starts at 570.
    auto stat = [&](const std::string& name, float x, SpriteShape shape, Color color) {
        Icon(name + "Icon", infoRoot, {0, 0.5f}, {x, 0}, 60, shape, color);
        return Ref<Text>(&Label(name, infoRoot, {0, 0.5f}, {x + 100, 0}, {130, 80}, "", 44,
                                TextAnchor::MiddleLeft));
    };
    canvas._txtATK = stat("TxtATK", 400, SpriteShape::Sword, Color::White());
    canvas._txtHP = stat("TxtHP", 600, SpriteShape::Heart, palette::kRed);
    canvas._txtIdleCoin = stat("TxtIdleCoin", 800, SpriteShape::Coin, palette::kGold);

    engine::Button& unlock = parts::Button(
        "BtnZooPanelRandomUnlockAnimal", root, {0.5f, 0}, {-250, 140}, {470, 170}, palette::kGreen,
        "", Call(canvas, &CanvasManager::BtnZooPanelRandomUnlockAnimal));
    Label("Caption", unlock.transform(), {0.5f, 1}, {0, -45}, {440, 70}, "RANDOM ANIMAL", 40);
    Icon("Coin", unlock.transform(), {0.5f, 0}, {-70, 50}, 56, SpriteShape::Coin, palette::kGold);
    // The caption above is fixed text; the cost is handed to the canvas so that it can be
    // rewritten.
    canvas._txtBtnUnlockRandomCost = Label("TxtBtnUnlockRandomCost", unlock.transform(), {0.5f, 0},
                                           {40, 50}, {200, 70}, "1000", 52);
    canvas._btnRandomUnlockAnimal = unlock;

    engine::Button& addCoin =
        parts::Button("BtnZooPanelAddCoin", root, {0.5f, 0}, {250, 140}, {470, 170},
                      palette::kOrange, "", Call(canvas, &CanvasManager::BtnZooPanelAddCoin_Click));
    Icon("Video", addCoin.transform(), {0.5f, 0.5f}, {-120, 0}, 90, SpriteShape::Video,
         Color::White());
    Label("Caption", addCoin.transform(), {0.5f, 0.5f}, {60, 0}, {260, 100}, "+250", 60);
    // Added after the icon and caption, so it dims them when shown. The countdown is its child and
    // appears and disappears with it. The shadow's image is not a raycast target, so it does not
    // itself keep taps from the button.
    GameObject& shadow = Layer("AddCoinShadow", addCoin.transform());
    AddImage(shadow, Sprite::RoundedRect(50, {470, 170}), Color{0.1f, 0.1f, 0.15f, 0.8f})
        .SetType(ImageType::Sliced);
    canvas._btnAddCoinCoundown = Label("BtnAddCoinCoundown", shadow.transform(), {0.5f, 0.5f},
                                       {0, 0}, {440, 120}, "00:01:00", 56);
    canvas._btnAddCoinShadow = shadow;
    shadow.SetActive(false);
    canvas._btnAddCoin = addCoin;

    GameObject& claim = Shade("ZooClaimPanel", root);
    Label("Title", claim.transform(), {0.5f, 0.5f}, {0, 520}, {900, 140}, "NEW ANIMAL!", 96,
          TextAnchor::MiddleCenter, palette::kGold);
    Icon("Glow", claim.transform(), {0.5f, 0.5f}, {0, 40}, 640, SpriteShape::Star,
         Color{1, 0.9f, 0.4f, 0.35f});
    // The bought animal turns on the claim stage; its camera's picture is shown here.
    GameObject& animal = MakeRect("Animal", claim.transform(), {0.5f, 0.5f}, {0, 40}, {640, 640});
    RawImage& picture = animal.AddComponent<RawImage>();
    // The picture receives the id and size but no share in the texture's ownership, so something
    // else must keep the texture alive while it is shown. Without a texture the claim view is
    // still built, just with no picture.
    if (claimTexture)
        picture.SetTexture({claimTexture->id(), claimTexture->width(), claimTexture->height()});
    parts::Button("BtnZooPanelClaim", claim.transform(), {0.5f, 0.5f}, {0, -520}, {520, 170},
                  palette::kGreen, "CLAIM", Call(canvas, &CanvasManager::BtnZooPanelClaim_Click),
                  64);
    canvas._ZooClaimPanel = claim;
    claim.SetActive(false);

    // Separate from the claim view's own switch: opening the shop leaves the claim view hidden
    // until it is activated too.
    panel.SetActive(false);
}

}  // namespace scenes
