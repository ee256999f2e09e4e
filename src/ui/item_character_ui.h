// ItemCharacterUI: one cell of the collection shop's list. Shows one animal: a live 3D preview
// (the cell's own camera renders the animal's model into the cell's render texture), its
// level, the price of its next level with a level-up button for coins or for an ad, and a
// lock when the animal is not owned. Cells are pooled by the canvas and reused for any animal
// of either tab, so everything a cell shows is rewritten by SetDataItemUI.
//
// A tap calls the canvas's choice handler through ActionClick, except while the collection
// shop tutorial runs: then only the tutorial's own step (pick the first hybrid) happens.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "combat/character_info.h"
#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

class ItemCharacterUI : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
  public:
    using ClickAction = std::function<void(ItemCharacterUI*)>;

    // Level L's level-up price: round(1.2^L * 200) in 32-bit floats, halves to even.
    static int32_t LevelUpPrice(int32_t level);

    // ---- Scene-supplied ----
    engine::Ref<engine::Transform> _uiTranform;
    engine::Ref<engine::RawImage> _image;
    engine::Ref<engine::GameObject> _imgBG;
    engine::Ref<engine::GameObject> _imgBGChoise;
    engine::Ref<engine::GameObject> _imgBGLock;
    engine::Ref<engine::GameObject> _imgLock;
    engine::Ref<engine::GameObject> _object3DParrent;
    engine::Ref<engine::Camera> _cameraFollow;
    glm::ivec2 _sizeRenText{256, 256};  // pixels
    engine::Ref<engine::Button> _btnLevelUp;
    engine::Ref<engine::Button> _btnAdsLevelUp;
    engine::Ref<engine::Text> _txtLevel;
    engine::Ref<engine::Text> _txtCoinLevelUp;

    // Shows the animal `id`: characterInfo is its collection record (shared: the cell writes
    // the saved level into it), charTemplate its model.
    void SetDataItemUI(int32_t id, const engine::Prefab& charTemplate,
                       std::shared_ptr<::CharacterInfo> characterInfo, ClickAction clickCallback);
    void CheckEnableBtnLevelUp();
    void ResetSelect();
    void CharacterItem_Click();
    void BtnLevelUp_Click();
    void BtnAdsLevelUp_Click();

    // Looks like another cell (the tutorial's tap cell over the real one): its picture, its
    // level and backgrounds, without level-up buttons of its own.
    void ShowAsStandIn(const ItemCharacterUI& other);

    int32_t ID() const { return _id; }
    const std::shared_ptr<::CharacterInfo>& CharacterInfo() const { return _characterInfo; }
    const ClickAction& ActionClick() const { return _actionClick; }
    void SetActionClick(ClickAction action) { _actionClick = std::move(action); }
    const std::shared_ptr<engine::RenderTexture>& RenText() const { return _renText; }

    // ---- Observable state ----
    int32_t coinLevelUp() const { return _coinLevelUp; }
    engine::GameObject* object3D() const { return _object3D.get(); }

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

  protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }

  private:
    void LevelUpAnimal();
    void ShowLevel();

    int32_t _id = 0;
    std::shared_ptr<::CharacterInfo> _characterInfo;
    engine::Ref<engine::GameObject> _object3D;
    std::shared_ptr<engine::RenderTexture> _renText;
    int32_t _coinLevelUp = 0;
    ClickAction _actionClick;
};
