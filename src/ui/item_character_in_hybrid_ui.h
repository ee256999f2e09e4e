// ItemCharacterInHybridUI: one cell of a hybrid workshop row. Shows an owned plain animal with a
// live 3D preview (its own camera renders the model into the cell's render texture), a check
// mark when it is the row's pick, and a grey tint when another animal of its row is picked.
// The workshop rebuilds its cells at every opening; a cell's preview holder lives under the
// workshop's preview parent while the cell lives and goes with it.
//
// A tap calls the canvas's pick handler through ActionClick, except while the hybrid tutorial
// runs: then the tap picks the first animal of row 0, then the first of row 1, whatever cell
// was tapped, and does nothing at the other steps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

class ItemCharacterInHybridUI : public engine::Component,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler {
  public:
    using ClickAction = std::function<void(ItemCharacterInHybridUI*)>;

    // ---- Scene-supplied ----
    engine::Ref<engine::Transform> _uiTranform;
    engine::Ref<engine::RawImage> _image;
    engine::Ref<engine::GameObject> _imgCheck;
    engine::Ref<engine::GameObject> _object3DParrent;
    engine::Ref<engine::Camera> _cameraFollow;
    glm::ivec2 _sizeText{256, 256};  // pixels
    engine::Color _grayColor{0.45f, 0.45f, 0.45f, 1};

    // Shows the animal `id` of row `line` (0, or anything else for row 1); its preview holder
    // moves under parrent3D.
    void SetDataItemUI(int32_t id, int32_t line, const engine::Prefab& charTemplate,
                       engine::Transform* parrent3D, ClickAction clickCallback);
    void SetSelectItem(bool isSelect);
    void SetGrayColor(bool isEnable);
    void CharacterItem_Click();

    // Makes this cell a stand-in of `source` (the tutorial's tap cell over the real one): same
    // animal, row, template and tap action, showing the source's preview picture.
    void CopyFrom(const ItemCharacterInHybridUI& source);

    int32_t ID() const { return _id; }
    int32_t Line() const { return _line; }
    const engine::Prefab& CharacterTemplate() const { return _characterTemplate; }
    const ClickAction& ActionClick() const { return _actionClick; }
    void SetActionClick(ClickAction action) { _actionClick = std::move(action); }
    const std::shared_ptr<engine::RenderTexture>& RenText() const { return _renText; }

    // ---- Observable state ----
    engine::GameObject* object3D() const { return _object3D.get(); }

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

  protected:
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

  private:
    // The tutorial's tap: picks the first cell of `line` and moves the tutorial on.
    void TutorialPick(int32_t line);

    int32_t _id = 0;
    int32_t _line = 0;
    engine::Prefab _characterTemplate;
    engine::Ref<engine::GameObject> _object3D;
    std::shared_ptr<engine::RenderTexture> _renText;
    ClickAction _actionClick;
};
