#include "scenes/workshop_panel.h"

#include <algorithm>
#include <memory>

#include "platform/render/render.h"
#include "scenes/effects.h"
#include "scenes/panel_parts.h"
#include "ui/canvas_manager.h"
#include "ui/cell_grid_layout.h"
#include "ui/item_character_in_hybrid_ui.h"
#include "ui/ui_effects.h"

namespace scenes {

using namespace engine;
using namespace parts;

namespace {

constexpr Vector2 kCellSize{150, 150};
constexpr int32_t kRowColumns = 6;
// The stage stands far below the level, away from the claim stage and the cells' previews.
constexpr Vector3 kStagePosition{0, -600, 0};
constexpr Color kPurple{0.50f, 0.32f, 0.88f, 1};

template <class Method>
std::function<void()> Call(CanvasManager& canvas, Method method) {
    Ref<CanvasManager> ref(canvas);
    return [ref, method] {
        if (CanvasManager* c = ref.get()) (c->*method)();
    };
}

// One row whose top edge is at `top`: a caption and a grid of cells (two lines of six).
Transform& Row(const std::string& name, const std::string& caption, Transform& root, float top) {
    constexpr float kHeight = 380;
    GameObject& back = Panel(name + "Back", root, {0.5f, 1}, {0, top - kHeight / 2},
                             {1040, kHeight}, palette::kPanelDark);
    Label(name + "Caption", back.transform(), {0.5f, 1}, {0, -30}, {1000, 50}, caption, 40);
    GameObject& list = MakeRect(name, back.transform(), {0.5f, 1}, {0, -60 - 160}, {1020, 320});
    auto& grid = list.AddComponent<CellGridLayout>();
    grid._columns = kRowColumns;
    grid._cellSize = kCellSize;
    grid._spacing = {10, 10};
    return list.transform();
}

// A sparkle beside the stage, switched on while a hybrid is made.
GameObject& Sparkle(const std::string& name, Transform& parent, float x) {
    Image& star = Icon(name, parent, {0.5f, 0.5f}, {x, 40}, 150, SpriteShape::Star,
                       Color{1, 0.9f, 0.35f, 0.9f});
    star.gameObject().AddComponent<UiPulse>().amplitude = 0.2f;
    star.gameObject().SetActive(false);
    return star.gameObject();
}

}  // namespace

engine::Prefab WorkshopCellTemplate(const content::PanelContent& panels) {
    Prefab prefab;
    prefab.name = "CharacterItem";
    prefab.makeTransform = [] { return std::make_unique<RectTransform>(); };
    const glm::ivec2 textureSize = panels.workshopCellTextureSize;
    const Color gray = panels.workshopGrayColor;
    prefab.build = [textureSize, gray](GameObject& root) {
        auto& rt = static_cast<RectTransform&>(root.transform());
        rt.SetSizeDelta(kCellSize);
        Image& hit = AddImage(root, Sprite::Of(SpriteShape::Rect), Color::Clear(), true);
        auto& cell = root.AddComponent<ItemCharacterInHybridUI>();
        auto& button = root.AddComponent<engine::Button>();
        button.SetTargetGraphic(&hit);
        button.SetTransition(SelectableTransition::None);
        Ref<ItemCharacterInHybridUI> ref(cell);
        button.onClick().AddListener([ref] {
            if (ref) ref->CharacterItem_Click();
        });

        GameObject& visual = MakeStretched("Visual", root.transform());
        cell._uiTranform = visual.transform();
        GameObject& card = MakeStretched("Card", visual.transform(), 4);
        AddImage(card, Sprite::RoundedRect(28, kCellSize), palette::kCard)
            .SetType(ImageType::Sliced);
        GameObject& preview = MakeStretched("Preview", visual.transform(), 10);
        cell._image = preview.AddComponent<RawImage>();
        GameObject& check = MakeRect("ImgCheck", visual.transform(), {1, 1}, {-30, -30}, {52, 52});
        AddImage(check, Sprite::Of(SpriteShape::Circle, {52, 52}), palette::kGreen);
        Icon("Tick", check.transform(), {0.5f, 0.5f}, {0, 0}, 34, SpriteShape::Check,
             Color::White());
        check.SetActive(false);
        cell._imgCheck = check;

        // The holder leaves the cell for the workshop's preview parent when the cell is
        // filled; its camera looks at the model standing at its origin.
        GameObject& holder = GameObject::Create("PreviewHolder", &root.transform());
        cell._object3DParrent = holder;
        cell._cameraFollow = PreviewCamera(holder, {1.2f, 1.5f, 3.6f}, {0, 0.7f, 0}, 34);
        cell._sizeText = textureSize;
        cell._grayColor = gray;
    };
    return prefab;
}

void BuildWorkshopPanel(engine::Transform& canvasRoot, CanvasManager& canvas,
                        const content::GameContent& content) {
    const content::PanelContent& panels = content.panels;
    GameObject& panel = Layer("HybridPanel", canvasRoot);
    AddImage(panel, Sprite::Of(SpriteShape::Rect), Color{0.17f, 0.12f, 0.33f, 1}, true);
    Transform& root = panel.transform();
    canvas._hybridPanel = panel;

    // Between the level's coin bar (top left, on top) and the close button.
    Label("Title", root, {0.5f, 1}, {120, -100}, {560, 110}, "HYBRID LAB", 64);
    canvas._btnCloseHybridPanel =
        IconButton("BtnHybrid_Close", root, {1, 1}, {-90, -100}, {120, 120}, palette::kRed,
                   SpriteShape::Cross, Call(canvas, &CanvasManager::BtnHybrid_Close_Click));
    canvas._btnCloseHybridPanel->gameObject().AddComponent<engine::BackButton>();

    // The stage, seen through its camera in the middle of the panel. It lives under the
    // panel so that its camera (and the cells' cameras) draw only while the workshop is open.
    GameObject& stage = GameObject::Create("HybridStage", &root);
    stage.transform().SetPosition(kStagePosition);
    GameObject& turntable = GameObject::Create("PointHybrid3D", &stage.transform());
    canvas._pointHybrid3D = turntable.transform();
    auto stand = [&](const std::string& name, float x) -> Transform& {
        GameObject& go = GameObject::Create(name, &turntable.transform());
        go.transform().SetLocalPosition({x, 0, 0});
        go.transform().SetLocalScale({1.5f, 1.5f, 1.5f});
        return go.transform();
    };
    // A round stage under the two picks and the hybrid, so the view is never an empty field.
    GameObject& floor = GameObject::Create("HybridStageFloor", &stage.transform());
    floor.transform().SetLocalPosition({0, -0.05f, 0});
    floor.AddComponent<MeshRenderer>(Mesh{PrimitiveType::Cylinder, {4.0f, 0.05f, 1.3f}},
                                     Material::Create(Color{0.46f, 0.36f, 0.78f, 1}, "StageFloor"));
    GameObject& ring = GameObject::Create("HybridStageRing", &stage.transform());
    ring.transform().SetLocalPosition({0, -0.07f, 0});
    ring.AddComponent<MeshRenderer>(Mesh{PrimitiveType::Cylinder, {4.3f, 0.05f, 1.55f}},
                                    Material::Create(Color{0.98f, 0.78f, 0.3f, 1}, "StageRing"));
    canvas._posModel3D_0 = stand("PosModel3D_0", 1);
    canvas._posModel3D_1 = stand("PosModel3D_1", -1);
    canvas._posCompleteHybrid = stand("PosCompleteHybrid", 0);
    canvas._hybridEffect = MakeEffect(EffectKind::BuffAura, "HybridEffect", turntable.transform(),
                                      {0, 0.6f, 0}, Color{0.8f, 0.5f, 1, 1});
    canvas._hybridEffect->SetPlayOnAwake(false);  // played while a hybrid is made
    GameObject& lightGo = GameObject::Create("HybridLight", &stage.transform());
    lightGo.transform().SetLocalPosition({0, 3, 2});
    auto& light = lightGo.AddComponent<Light>(LightType::Point);
    light.SetColor({0.85f, 0.6f, 1, 1});
    light.SetIntensity(2);
    lightGo.SetActive(false);
    canvas._hybirdLight = lightGo;
    GameObject& camGo = GameObject::Create("HybridStageCamera", &stage.transform());
    camGo.transform().SetLocalPosition({0, 2.4f, 6.6f});
    camGo.transform().LookAt(kStagePosition + Vector3(0, 1.0f, 0));
    auto& camera = camGo.AddComponent<Camera>();
    camera.SetFieldOfView(40);
    camera.SetNearClipPlane(0.1f);
    camera.SetFarClipPlane(30);
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor({0.26f, 0.19f, 0.45f, 1});
    const glm::ivec2 size = panels.workshopStageTextureSize;
    auto texture = RenderTexture::Create(size.x, size.y, "HybridStage");
    camera.SetTargetTexture(texture);
    const TextureRef stageTexture{texture->id(), texture->width(), texture->height()};

    // The stage's picture between the title and the rows, in the texture's proportions.
    constexpr float kViewTop = -170;
    constexpr float kRowsTop = -860;
    const float viewHeight = std::min(
        860.0f * static_cast<float>(size.y) / static_cast<float>(size.x), kViewTop - kRowsTop - 20);
    const float viewWidth = viewHeight * static_cast<float>(size.x) / static_cast<float>(size.y);
    GameObject& view = MakeRect("StageView", root, {0.5f, 1}, {0, kViewTop - viewHeight / 2},
                                {viewWidth, viewHeight});
    view.AddComponent<RawImage>().SetTexture(stageTexture);
    canvas._effectHybridL = Sparkle("EffectHybridL", view.transform(), -viewWidth / 2 + 60);
    canvas._effectHybridR = Sparkle("EffectHybridR", view.transform(), viewWidth / 2 - 60);

    // The previews of the cells stand under this parent (their positions are set per cell).
    canvas._parrentAllAnimalInHybrid = GameObject::Create("HybridPreviews", &root).transform();

    canvas._scrollContent0 = Row("ScrollContent0", "PICK ONE", root, kRowsTop);
    canvas._scrollContent1 = Row("ScrollContent1", "AND ONE MORE", root, kRowsTop - 400);
    canvas._itemCharInHybridUITemplate = WorkshopCellTemplate(panels);

    engine::Button& make =
        parts::Button("BtnHybrid", root, {0.5f, 0}, {0, 140}, {600, 170}, kPurple, "MAKE HYBRID",
                      Call(canvas, &CanvasManager::BtnHybrid_Click), 64);
    make.SetInteractable(false);
    canvas._btnHyber = make;

    // The claim panel presents the new hybrid on the stage.
    // Opaque: the workshop's own view of the same stage must not show through as a ghost.
    GameObject& claim = Shade("HybridClaimPanel", root, Color{0.07f, 0.05f, 0.15f, 1});
    Label("Title", claim.transform(), {0.5f, 0.5f}, {0, 560}, {900, 140}, "NEW HYBRID!", 96,
          TextAnchor::MiddleCenter, palette::kGold);
    Icon("Glow", claim.transform(), {0.5f, 0.5f}, {0, 60}, 1040, SpriteShape::Star,
         Color{1, 0.85f, 0.4f, 0.3f});
    // The stage's picture sits in a gold frame, so it reads as a card and not a bare rectangle.
    const float shownHeight = 760.0f * static_cast<float>(size.y) / static_cast<float>(size.x);
    Panel("HybridFrame", claim.transform(), {0.5f, 0.5f}, {0, 60}, {800, shownHeight + 40},
          palette::kGold);
    GameObject& shown =
        MakeRect("Hybrid", claim.transform(), {0.5f, 0.5f}, {0, 60}, {760, shownHeight});
    shown.AddComponent<RawImage>().SetTexture(stageTexture);
    canvas._txtHybridClaimName =
        &Label("HybridName", claim.transform(), {0.5f, 0.5f}, {0, -360}, {900, 110}, "", 72,
               TextAnchor::MiddleCenter, Color::White());
    parts::Button("BtnHybirdClaim", claim.transform(), {0.5f, 0.5f}, {0, -560}, {520, 170},
                  palette::kGreen, "CLAIM", Call(canvas, &CanvasManager::BtnHybirdClaim_Click), 64);
    claim.SetActive(false);
    canvas._claimPanel = claim;

    panel.SetActive(false);
}

}  // namespace scenes
