/*
 * Fills a workshop cell with one animal, draws that animal's preview and turns taps into picks.
 * SetDataItemUI stores the id, row, template and callback and places the model under a holder away
 * from the cell, while Start gives the preview camera a texture and shows it in the cell. A tap
 * goes to the stored callback, or through TutorialPick while the hybrid tutorial runs. CopyFrom
 * makes a second cell that acts for another one, and OnDestroy takes the detached holder along.
 */
#include "ui/item_character_in_hybrid_ui.h"

#include "core/player_pref_manager.h"
#include "panels/tutorial_manager.h"
#include "platform/tween/tween.h"
#include "ui/canvas_manager.h"

void ItemCharacterInHybridUI::Start() {
    _renText = engine::RenderTexture::Create(_sizeText.x, _sizeText.y, "ItemCharacterInHybridUI");
    if (_cameraFollow) {
        _cameraFollow->SetTargetTexture(_renText);
        _cameraFollow->Render();
    }
    // A stand-in that already shows its source's picture keeps it.
    if (_image && !_image->texture().valid())
        _image->SetTexture({_renText->id(), _renText->width(), _renText->height()});
}

void ItemCharacterInHybridUI::OnDestroy() {
    // The holder was moved out from under the cell; it belongs to the cell all the same, and
    // would otherwise stay behind (model, camera and all) at every rebuild of the rows.
    if (!_object3DParrent) return;
    engine::GameObject& holder = *_object3DParrent;
    // A holder that is still under the cell is destroyed with it, so only one that was moved
    // elsewhere, and isn't already on its way out, needs destroying here.
    if (!holder.transform().IsChildOf(transform()) && !holder.isDestroyRequested())
        engine::Destroy(holder);
}

void ItemCharacterInHybridUI::SetDataItemUI(int32_t id, int32_t line,
                                            const engine::Prefab& charTemplate,
                                            engine::Transform* parrent3D,
                                            ClickAction clickCallback) {
    _characterTemplate = charTemplate;
    _actionClick = std::move(clickCallback);
    _id = id;
    _line = line;
    gameObject().SetName("CharacterItem" + std::to_string(id));
    if (_object3DParrent) {
        engine::Transform& holder = _object3DParrent->transform();
        holder.SetParent(parrent3D);
        // Below the level; the shop's previews stand at +1000.
        holder.SetPosition({500.0f * static_cast<float>(id), -1000.0f, 0.0f});
        if (_object3D) engine::Destroy(*_object3D);
        _object3D = nullptr;
        if (charTemplate.build) {
            engine::GameObject& model = engine::Instantiate(charTemplate, &holder);
            model.transform().SetLocalPosition({0, 0, 0});
            // Animal 24's model faces the camera only when turned a quarter about the vertical.
            if (id == 24) model.transform().SetLocalEulerAngles({0, 90, 0});
            _object3D = model;
        }
    }
    if (_imgCheck) _imgCheck->SetActive(false);
}

void ItemCharacterInHybridUI::CopyFrom(const ItemCharacterInHybridUI& source) {
    _characterTemplate = source._characterTemplate;
    _actionClick = source._actionClick;
    _id = source._id;
    _line = source._line;
    gameObject().SetName(source.gameObject().name());
    if (_imgCheck) _imgCheck->SetActive(false);
    if (_object3DParrent) _object3DParrent->SetActive(false);
    // The picture exists only once the source's Start has created its texture; before that this
    // cell's image is left as it is. The source goes on owning the texture, as only its id and
    // size are passed on.
    if (_image && source._renText) {
        const auto& rt = source._renText;
        _image->SetTexture({rt->id(), rt->width(), rt->height()});
    }
    if (_image && source._image) _image->SetColor(source._image->color());
}

void ItemCharacterInHybridUI::SetSelectItem(bool isSelect) {
    if (_imgCheck) _imgCheck->SetActive(isSelect);
}

void ItemCharacterInHybridUI::SetGrayColor(bool isEnable) {
    if (_image) _image->SetColor(isEnable ? _grayColor : engine::Color::White());
}

void ItemCharacterInHybridUI::CharacterItem_Click() {
    TutorialManager* tutorial = TutorialManager::Instance();
    // Without a TutorialManager the tap counts as an ordinary pick, even if the hybrid tutorial
    // hasn't been completed.
    const bool inTutorial = PlayerPrefManager::TutorialControlCompleted() &&
                            !PlayerPrefManager::TutorialHybridCompleted() && tutorial;
    if (!inTutorial) {
        if (_actionClick) _actionClick(this);
        return;
    }
    if (tutorial->TutorialHybridStep() == 1) {
        TutorialPick(0);
    } else if (tutorial->TutorialHybridStep() == 2) {
        TutorialPick(1);
    }
}

void ItemCharacterInHybridUI::TutorialPick(int32_t line) {
    CanvasManager* canvas = CanvasManager::Instance();
    engine::GameObject* first = canvas ? canvas->GetItemCharInHybirdObject(line, 0) : nullptr;
    ItemCharacterInHybridUI* cell =
        first ? first->GetComponent<ItemCharacterInHybridUI>() : nullptr;
    // An empty row has nothing to pick: the tap waits for a scene where the row has animals.
    if (!cell) return;
    if (_actionClick) _actionClick(cell);
    if (_imgCheck) _imgCheck->SetActive(true);
    // Not tested for null, because CharacterItem_Click comes here only after finding a manager.
    // The steps run 1, 2, 3, and 3 is the value BtnHybrid_Click waits for.
    TutorialManager* tutorial = TutorialManager::Instance();
    if (line == 0) {
        tutorial->SetTutorialHybridStep(2);
        tutorial->ShowTutorialHybirdSelectAniaml0(false);
        tutorial->ShowTutorialHybirdSelectAniaml1(true);
    } else {
        tutorial->SetTutorialHybridStep(3);
        tutorial->ShowTutorialHybirdSelectAniaml1(false);
        tutorial->ShowTutorialBtnHybridClick(true);
    }
}

void ItemCharacterInHybridUI::OnPointerDown(const engine::PointerEventData& eventData) {
    (void)eventData;
    if (_uiTranform) engine::Tween::Scale(*_uiTranform, 0.9f, 0.05f);
}

void ItemCharacterInHybridUI::OnPointerUp(const engine::PointerEventData& eventData) {
    (void)eventData;
    if (_uiTranform) engine::Tween::Scale(*_uiTranform, 1.0f, 0.05f);
}
