/*
 * Keeps one pooled shop cell in step with the saved player data. SetDataItemUI binds the cell to
 * an animal and repaints it, taps go on to the stored callback, and both level-up buttons end in
 * LevelUpAnimal. These paths meet in _coinLevelUp: ShowLevel computes it, CheckEnableBtnLevelUp
 * compares it with the balance and BtnLevelUp_Click charges it, so ShowLevel has to run before the
 * buttons are checked.
 */
#include "ui/item_character_ui.h"

#include <cmath>

#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "core/bind.h"
#include "core/player_pref_manager.h"
#include "core/saturating.h"
#include "panels/tutorial_manager.h"
#include "platform/tween/tween.h"
#include "services/ads_manager.h"
#include "ui/canvas_manager.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

void SetButtonShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

}  // namespace

// The argument is the level the animal has now, not the one being bought: level 1 gives 240, and
// level 3 gives 346, rounded from 345.6.
int32_t ItemCharacterUI::LevelUpPrice(int32_t level) {
    // Grows past int32_t near level 89: from there the price stays at the largest coin count.
    const float price = std::pow(1.2f, static_cast<float>(level)) * 200.0f;
    return Kovex::Base::SaturatingRound(price);
}

void ItemCharacterUI::Start() {
    _renText = engine::RenderTexture::Create(_sizeRenText.x, _sizeRenText.y, "ItemCharacterUI");
    if (_cameraFollow) {
        _cameraFollow->SetTargetTexture(_renText);
        _cameraFollow->Render();
    }
    // A tap cell that already shows another cell's picture keeps it.
    if (_image && !_image->texture().valid())
        _image->SetTexture({_renText->id(), _renText->width(), _renText->height()});
}

void ItemCharacterUI::SetDataItemUI(int32_t id, const engine::Prefab& charTemplate,
                                    std::shared_ptr<::CharacterInfo> characterInfo,
                                    ClickAction clickCallback) {
    _actionClick = std::move(clickCallback);
    _characterInfo = std::move(characterInfo);
    // The saved level overwrites the one in the shared record, so the price below is worked out
    // from the player's real progress.
    if (_characterInfo) _characterInfo->Level = PlayerPrefManager::GetLevelChar(_characterInfo->ID);
    _id = id;
    // Cells are addressed by animal in automation: the pooled cell takes its animal's name.
    gameObject().SetName("CharacterItem" + std::to_string(id));
    // Sets _coinLevelUp, which CheckEnableBtnLevelUp reads further down; in the other order the
    // buttons would be judged by the previous animal's price.
    ShowLevel();

    // Every animal's preview stands in its own spot, 500 units apart, far above the level.
    if (_object3DParrent) {
        engine::Transform& holder = _object3DParrent->transform();
        holder.SetPosition({500.0f * static_cast<float>(id), 1000.0f, 0.0f});
        // A reused cell still holds the last animal's model. Clearing the reference as well means
        // that a template without a build function leaves object3D() null.
        if (_object3D) engine::Destroy(*_object3D);
        _object3D = nullptr;
        if (charTemplate.build) {
            engine::GameObject& model = engine::Instantiate(charTemplate, &holder);
            model.transform().SetLocalPosition({0, 0, 0});
            _object3D = model;
        }
    }
    CheckEnableBtnLevelUp();

    // Both branches set all four objects, because the pooled cell may last have shown an animal in
    // the other state.
    if (PlayerPrefManager::GetUnlockChar(id)) {
        SetActive(_imgBGLock, false);
        SetActive(_imgLock, false);
        const bool chosen = id == PlayerPrefManager::CharSelectID();
        SetActive(_imgBGChoise, chosen);
        SetActive(_imgBG, !chosen);
    } else {
        SetActive(_imgBGChoise, false);
        SetActive(_imgBG, false);
        SetActive(_imgBGLock, true);
        SetActive(_imgLock, true);
    }
}

void ItemCharacterUI::ShowLevel() {
    const int32_t level = _characterInfo ? _characterInfo->Level : 1;
    if (_txtLevel) _txtLevel->SetText("Level " + std::to_string(level));
    _coinLevelUp = LevelUpPrice(level);
    if (_txtCoinLevelUp) _txtCoinLevelUp->SetText(std::to_string(_coinLevelUp));
}

// A balance equal to the price is enough: at a price of 240, 240 coins show the coin button and
// 239 show the ad button.
void ItemCharacterUI::CheckEnableBtnLevelUp() {
    const int32_t coin = PlayerPrefManager::PlayerCoin();
    SetButtonShown(_btnLevelUp, coin >= _coinLevelUp);
    SetButtonShown(_btnAdsLevelUp, coin < _coinLevelUp);
}

void ItemCharacterUI::ResetSelect() {
    const bool chosen = PlayerPrefManager::CharSelectID() == _id;
    SetActive(_imgBGChoise, chosen);
    SetActive(_imgBG, !chosen);
    CheckEnableBtnLevelUp();
}

void ItemCharacterUI::CharacterItem_Click() {
    TutorialManager* tutorial = TutorialManager::Instance();
    // The zoo tutorial counts as running only after the hybrid one is completed, before its own
    // completion, and while its manager exists.
    const bool inTutorial = PlayerPrefManager::TutorialHybridCompleted() &&
                            !PlayerPrefManager::TutorialZooCompleted() && tutorial;
    if (!inTutorial) {
        if (_actionClick) _actionClick(this);
        return;
    }
    // At other steps the tap is swallowed. The code below moves on to step 3, so a second tap does
    // nothing.
    if (tutorial->TutorialZooStep() != 2) return;
    // The tutorial's step: whichever cell was tapped, the shop's first hybrid is chosen.
    if (_actionClick) {
        CanvasManager* canvas = CanvasManager::Instance();
        _actionClick(canvas ? canvas->GetFirstCharHybridInZooShop() : nullptr);
    }
    SetActive(_imgBGChoise, true);
    SetActive(_imgBG, false);
    tutorial->SetTutorialZooStep(3);
    tutorial->ShowTutorialZooShopSelectHybrid(false);
    tutorial->ShowTutorial_ZooShopClose(true);
}

void ItemCharacterUI::BtnLevelUp_Click() {
    const int32_t coin = PlayerPrefManager::PlayerCoin();
    // The button may have been shown for an older balance, so the price is tested again; this
    // keeps the balance from going below zero.
    if (coin < _coinLevelUp) return;
    PlayerPrefManager::SetPlayerCoin(coin - _coinLevelUp);
    LevelUpAnimal();
}

void ItemCharacterUI::BtnAdsLevelUp_Click() {
    CanvasManager* canvas = CanvasManager::Instance();
    // Stays empty without a canvas. Calling an empty std::function throws, hence the test before
    // the direct call below.
    AdsManager::Failure failure;
    if (canvas) failure = Kovex::Base::Bind(canvas, &CanvasManager::ShowNoAdsPanel);
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowRewardedAd("levelup_animal",
                            Kovex::Base::Bind(this, &ItemCharacterUI::LevelUpAnimal),
                            std::move(failure));
    } else if (failure) {
        failure("AdRW not ready");
    }
}

// Shared end of the coin and ad routes; it charges nothing itself. Going from level 5 to 6 moves
// the price from 498 to 597.
void ItemCharacterUI::LevelUpAnimal() {
    if (!_characterInfo) return;
    PlayerPrefManager::SetLevelChar(_id, Kovex::Base::SaturatingAdd(_characterInfo->Level, 1));
    _characterInfo->Level = PlayerPrefManager::GetLevelChar(_id);
    ShowLevel();
    // The price just rose: the buttons follow it, not only the next coin change.
    CheckEnableBtnLevelUp();
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->ShowAnimalInfo(*_characterInfo);
    if (GameManager* gm = GameManager::Instance()) {
        if (PlayerController* player = gm->PlayerCtrl()) player->PlaylevelUpEffect();
    }
}

// The level text and active flags are a snapshot and need another call to follow later changes,
// while the picture is the other cell's own render texture. That texture exists only once the
// other cell's Start has run; before that the image is left as it is. This cell's _id, record and
// callback stay untouched.
void ItemCharacterUI::ShowAsStandIn(const ItemCharacterUI& other) {
    gameObject().SetName("CharacterItem" + std::to_string(other._id));
    if (_image && other._renText) {
        const auto& rt = other._renText;
        _image->SetTexture({rt->id(), rt->width(), rt->height()});
    }
    if (_txtLevel && other._txtLevel) _txtLevel->SetText(other._txtLevel->text());
    auto copyActive = [](const engine::Ref<engine::GameObject>& mine,
                         const engine::Ref<engine::GameObject>& theirs) {
        if (mine && theirs) mine->SetActive(theirs->activeSelf());
    };
    copyActive(_imgBG, other._imgBG);
    copyActive(_imgBGChoise, other._imgBGChoise);
    copyActive(_imgBGLock, other._imgBGLock);
    copyActive(_imgLock, other._imgLock);
    SetButtonShown(_btnLevelUp, false);
    SetButtonShown(_btnAdsLevelUp, false);
    if (_object3DParrent) _object3DParrent->SetActive(false);
}

void ItemCharacterUI::OnPointerDown(const engine::PointerEventData& eventData) {
    (void)eventData;
    if (_uiTranform) engine::Tween::Scale(*_uiTranform, 0.9f, 0.05f);
}

void ItemCharacterUI::OnPointerUp(const engine::PointerEventData& eventData) {
    (void)eventData;
    if (_uiTranform) engine::Tween::Scale(*_uiTranform, 1.0f, 0.05f);
}
