// CanvasManager: the hybrid workshop. The owned plain animals stand in two rows; picking one
// in a row leaves in the other row only the animals that have a recipe with it. The hybrid
// button spins the two parents together (1.5 s), swaps them for the hybrid and spins it up
// (1.5 s), and shows the claim panel 2 s later. The rows are rebuilt at every scene start
// and opening, which is also where the animals owned from the start are recorded as owned.
#include "combat/game_manager.h"
#include "core/audio_manager.h"
#include "core/player_pref_manager.h"
#include "panels/tutorial_manager.h"
#include "platform/tween/tween.h"
#include "services/ads_manager.h"
#include "services/event_manager.h"
#include "ui/canvas_manager.h"

using engine::Tween;

namespace {

constexpr float kHybridStageSeconds = 1.5f;
// Counted from the end of the second spin, so the claim panel appears 1.5 + 1.5 + 2.0 = 5 seconds
// after the hybrid button is pressed.
constexpr float kClaimPanelDelay = 2.0f;

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

void DestroyModel(engine::Ref<engine::GameObject>& model) {
    if (model) engine::Destroy(*model);
    model = nullptr;
}

// The first recipe, in table order, for this ordered pair; null when none.
const HybridRelationShip* FindRecipe(const HybridRelationshipData* table, int32_t id1,
                                     int32_t id2) {
    if (!table) return nullptr;
    for (const HybridRelationShip& r : table->HybridRelationShips) {
        if (r.ID1 == id1 && r.ID2 == id2) return &r;
    }
    return nullptr;
}

// Shows the cells of one row that have a recipe with otherPick, the pick of the opposite row, and
// hides the rest. No pick shows the whole row; a pick without a table hides it all. rowIsFirst
// says that the row holds ID1 animals: with the recipe 3 + 7 and 7 picked in row 1, pickId is 7
// and partner is 3, so cell 3 of row 0 stays.
void ShowOnlyPartners(const std::vector<engine::Ref<ItemCharacterInHybridUI>>& row,
                      const ItemCharacterInHybridUI* otherPick, const HybridRelationshipData* table,
                      bool rowIsFirst) {
    for (const auto& cell : row) {
        if (!cell) continue;
        bool shown = otherPick == nullptr;
        if (!shown && table) {
            for (const HybridRelationShip& r : table->HybridRelationShips) {
                const int32_t pickId = rowIsFirst ? r.ID2 : r.ID1;
                const int32_t partner = rowIsFirst ? r.ID1 : r.ID2;
                if (pickId == otherPick->ID() && partner == cell->ID()) shown = true;
            }
        }
        cell->gameObject().SetActive(shown);
    }
}

// id is the animal that keeps its colour; a negative id, as passed when a pick is undone, clears
// the tint from the whole row.
void GreyRow(const std::vector<engine::Ref<ItemCharacterInHybridUI>>& row, int32_t id) {
    for (const auto& cell : row) {
        if (cell) cell->SetGrayColor(id >= 0 && cell->ID() != id);
    }
}

}  // namespace

// ---- Rows ----

void CanvasManager::DeleteAllItemHybrid() {
    // Destroys the cell objects only; the two lists still hold their entries, so the caller has to
    // empty them before refilling.
    for (auto* row : {&_listItemCharInHybrid_0, &_listItemCharInHybrid_1}) {
        for (const auto& cell : *row) {
            if (cell) engine::Destroy(cell->gameObject());
        }
    }
}

void CanvasManager::UpdateListHybridLine0And1() {
    DeleteAllItemHybrid();
    _listItemCharInHybrid_0 = {};
    _listItemCharInHybrid_1 = {};
    for (const auto& entry : _listItemCharData) {
        if (!entry) continue;
        const int32_t id = entry->CharacterInfo.ID;
        // An animal counts as owned through its authored flag or its saved record. The record is
        // written before the hybrid test below, so hybrids that start out unlocked are saved too,
        // though they get no cell.
        if (!entry->IsUnlock && !PlayerPrefManager::GetUnlockChar(id)) continue;
        // Records an animal owned from the start the first time; changes nothing after.
        PlayerPrefManager::SetUnlockChar(id, true);
        if (entry->CharacterInfo.IsHybrid) continue;  // hybrids are never parents
        if (!_itemCharInHybridUITemplate.build) continue;
        const bool second = entry->LineHybrid != 0;
        engine::Ref<engine::Transform> content = second ? _scrollContent1 : _scrollContent0;
        engine::GameObject& go = engine::Instantiate(_itemCharInHybridUITemplate, content.get());
        auto* cell = go.GetComponent<ItemCharacterInHybridUI>();
        if (!cell) {
            engine::Destroy(go);
            continue;
        }
        cell->SetDataItemUI(
            id, entry->LineHybrid, entry->Object3DUI, _parrentAllAnimalInHybrid.get(),
            [this](ItemCharacterInHybridUI* item) { ItemCharacterInHybrid_Click(item); });
        (second ? _listItemCharInHybrid_1 : _listItemCharInHybrid_0).emplace_back(cell);
        cell->SetGrayColor(false);
    }
}

// index counts all cells of the row, including those the recipe filter has hidden. An empty row or
// an index out of range gives null, which TutorialPick relies on.
engine::GameObject* CanvasManager::GetItemCharInHybirdObject(int32_t line, int32_t index) const {
    const auto& row = line <= 0 ? _listItemCharInHybrid_0 : _listItemCharInHybrid_1;
    if (index < 0 || index >= static_cast<int32_t>(row.size()) || !row[index]) return nullptr;
    return &row[index]->gameObject();
}

// ---- Opening and closing ----

void CanvasManager::ShowHybridPanel(bool isShow) {
    // Opening and closing share this first part: it lifts the lock that BtnHybrid_Click sets,
    // turns the light off and removes the finished hybrid. The parent models stay until the next
    // opening, which destroys them.
    SetActive(_hybridPanel, isShow);
    _isHybirding = false;
    if (_btnCloseHybridPanel) _btnCloseHybridPanel->SetInteractable(true);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMusicBackground(isShow, true);
    SetActive(_hybirdLight, false);
    DestroyModel(_hybrid3DCurrent);
    EventManager::SendEventScreenView(isShow ? "MergeScreen" : "MainMenuScreen");
    if (isShow) {
        UpdateListHybridLine0And1();
        // The picks have to be cleared before the two filter calls below; with no pick on either
        // side, each row is shown whole.
        if (_curItemCharInHybridSelect_0) _curItemCharInHybridSelect_0->SetSelectItem(false);
        _curItemCharInHybridSelect_0 = nullptr;
        if (_curItemCharInHybridSelect_1) _curItemCharInHybridSelect_1->SetSelectItem(false);
        _curItemCharInHybridSelect_1 = nullptr;
        UpdateScrollViewLine0();
        UpdateScrollViewLine1();
        // Undoes what the last hybrid did to the stands: stage one left them at x 0 and scale 0.8,
        // and stage two switched them off. They return to x 1 and -1 at scale 1.5, with y and z
        // kept.
        for (auto* stand : {&_posModel3D_0, &_posModel3D_1}) {
            if (!*stand) continue;
            engine::Transform& t = **stand;
            t.SetLocalScale({1.5f, 1.5f, 1.5f});
            engine::Vector3 p = t.localPosition();
            p.x = stand == &_posModel3D_0 ? 1.0f : -1.0f;
            t.SetLocalPosition(p);
            t.gameObject().SetActive(true);
        }
        DestroyModel(_model3D_0);
        DestroyModel(_model3D_1);
        StopIdleInterstitialTimer();
    }
    if (PlayerPrefManager::LevelID() > 2) StartIdleInterstitialTimer();
}

void CanvasManager::BtnHybrid_Close_Click() {
    ShowHybridPanel(false);
}

// ---- Greying and filtering ----

void CanvasManager::SetGrayColorInLineHybrid_0(int32_t id) {
    GreyRow(_listItemCharInHybrid_0, id);
}

void CanvasManager::SetGrayColorInLineHybrid_1(int32_t id) {
    GreyRow(_listItemCharInHybrid_1, id);
}

// The rows are filtered crosswise: row 0 by the pick of row 1, and row 1 by the pick of row 0. A
// row's own pick doesn't narrow it, so another animal can still be chosen there.
void CanvasManager::UpdateScrollViewLine0() {
    ShowOnlyPartners(_listItemCharInHybrid_0, _curItemCharInHybridSelect_1.get(),
                     _relationshipData.get(), true);
}

void CanvasManager::UpdateScrollViewLine1() {
    ShowOnlyPartners(_listItemCharInHybrid_1, _curItemCharInHybridSelect_0.get(),
                     _relationshipData.get(), false);
}

void CanvasManager::BtnHyberCheckEnable() {
    if (_btnHyber)
        _btnHyber->SetInteractable(_curItemCharInHybridSelect_0 && _curItemCharInHybridSelect_1);
}

// ---- Picking ----

void CanvasManager::ItemCharacterInHybrid_Click(ItemCharacterInHybridUI* item) {
    // Taps are ignored while the hybrid is being made, since a new pick would destroy or add
    // parent models in the middle of the spin.
    if (_isHybirding || !item) return;
    auto placeModel = [](engine::Ref<engine::GameObject>& model,
                         const ItemCharacterInHybridUI& cell,
                         const engine::Ref<engine::Transform>& stand) {
        if (stand && cell.CharacterTemplate().build)
            model = engine::Instantiate(cell.CharacterTemplate(), stand.get());
    };
    if (item->Line() != 0) {
        if (_curItemCharInHybridSelect_1) {
            _curItemCharInHybridSelect_1->SetSelectItem(false);
            if (_curItemCharInHybridSelect_1->ID() == item->ID()) {
                _curItemCharInHybridSelect_1 = nullptr;
                SetGrayColorInLineHybrid_1(-1);
                DestroyModel(_model3D_1);
                // This path returns early, so it does its own filtering and button check. Row 0 is
                // shown whole again, while row 1 stays narrowed to the partners of row 0's pick,
                // if there is one.
                UpdateScrollViewLine1();
                UpdateScrollViewLine0();
                BtnHyberCheckEnable();
                return;
            }
            DestroyModel(_model3D_1);
        }
        _curItemCharInHybridSelect_1 = item;
        item->SetSelectItem(true);
        SetGrayColorInLineHybrid_1(item->ID());
        placeModel(_model3D_1, *item, _posModel3D_1);
        UpdateScrollViewLine0();
    } else {
        // Row 0 has three cases: the same animal undoes the pick, another replaces it along with
        // its model, and without a pick the animal is simply taken. All three go on to refilter
        // row 1.
        if (_curItemCharInHybridSelect_0) {
            _curItemCharInHybridSelect_0->SetSelectItem(false);
            if (_curItemCharInHybridSelect_0->ID() == item->ID()) {
                _curItemCharInHybridSelect_0 = nullptr;
                SetGrayColorInLineHybrid_0(-1);
                DestroyModel(_model3D_0);
                UpdateScrollViewLine0();
            } else {
                DestroyModel(_model3D_0);
                _curItemCharInHybridSelect_0 = item;
                item->SetSelectItem(true);
                placeModel(_model3D_0, *item, _posModel3D_0);
                SetGrayColorInLineHybrid_0(item->ID());
            }
        } else {
            _curItemCharInHybridSelect_0 = item;
            item->SetSelectItem(true);
            SetGrayColorInLineHybrid_0(item->ID());
            placeModel(_model3D_0, *item, _posModel3D_0);
        }
        UpdateScrollViewLine1();
    }
    BtnHyberCheckEnable();
}

// ---- Making the hybrid ----

void CanvasManager::BtnHybrid_Click() {
    if (!_curItemCharInHybridSelect_0 || !_curItemCharInHybridSelect_1) return;
    SetActive(_hybirdLight, true);
    TutorialManager* tutorial = TutorialManager::Instance();
    // Step 3 is set by TutorialPick after the second pick. Once completion is stored, cell taps go
    // back to normal picking.
    if (PlayerPrefManager::TutorialControlCompleted() &&
        !PlayerPrefManager::TutorialHybridCompleted() && tutorial &&
        tutorial->TutorialHybridStep() == 3) {
        tutorial->ShowTutorialBtnHybridClick(false);
        PlayerPrefManager::SetTutorialHybridCompleted(true);
        tutorial->ShowTutorialHybrid(false);
    }
    if (_btnHyber) _btnHyber->SetInteractable(false);
    const HybridRelationShip* recipe =
        FindRecipe(_relationshipData.get(), _curItemCharInHybridSelect_0->ID(),
                   _curItemCharInHybridSelect_1->ID());
    if (!recipe || !recipe->HybridCharacter) return;
    // A shared pointer of its own, captured by the callback below, keeps the entry alive until
    // stage two reads it.
    const ItemCharacterDataRef hybrid = recipe->HybridCharacter;

    if (_hybridEffect) _hybridEffect->Play();
    // Owned from this moment: leaving the scene during the animation keeps it.
    PlayerPrefManager::SetUnlockChar(hybrid->CharacterInfo.ID, true);
    SetActive(_effectHybridL, true);
    SetActive(_effectHybridR, true);

    for (const auto& stand : {_posModel3D_0, _posModel3D_1}) {
        if (!stand) continue;
        // The parents slide from x 1 and -1 to meet at 0 while shrinking from 1.5 to 0.8, the
        // scale at which the hybrid then appears.
        Tween::MoveLocalX(*stand, 0, kHybridStageSeconds);
        Tween::Scale(*stand, 0.8f, kHybridStageSeconds);
    }
    if (_pointHybrid3D) {
        engine::Ref<CanvasManager> self(this);
        // 1080 degrees is three full turns in 1.5 seconds. InSine starts slowly and ends fast, and
        // the OutSine of stage two takes over at speed and slows down, so the two spins look like
        // one. The completion callback is what starts stage two.
        Tween::RotateLocal(*_pointHybrid3D, {0, 1080, 0}, kHybridStageSeconds,
                           engine::RotateMode::Beyond360)
            .SetEase(engine::Ease::InSine)
            .OnComplete([self, hybrid] {
                if (self) self->HybridStageTwo(hybrid);
            });
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayhybridSound();
    // Picks stay ignored until ShowHybridPanel or the claim clears this flag; the close button is
    // locked for the same time, until ShowHybridPanel enables it.
    _isHybirding = true;
    if (_btnCloseHybridPanel) _btnCloseHybridPanel->SetInteractable(false);
}

void CanvasManager::HybridStageTwo(const ItemCharacterDataRef& hybrid) {
    if (_posModel3D_0) _posModel3D_0->gameObject().SetActive(false);
    if (_posModel3D_1) _posModel3D_1->gameObject().SetActive(false);
    DestroyModel(_hybrid3DCurrent);
    if (!_posCompleteHybrid) return;
    engine::Transform& stand = *_posCompleteHybrid;
    // Starts at the scale the parents ended with, which softens the swap; the tween below grows it
    // to 2.0.
    stand.SetLocalScale({0.8f, 0.8f, 0.8f});
    if (hybrid && hybrid->Object3DUI.build)
        _hybrid3DCurrent = engine::Instantiate(hybrid->Object3DUI, &stand);
    if (hybrid && _txtHybridClaimName) _txtHybridClaimName->SetText(hybrid->CharacterInfo.Name);
    Tween::Scale(stand, 2.0f, kHybridStageSeconds);
    if (!_pointHybrid3D) return;
    engine::Ref<CanvasManager> self(this);
    Tween::RotateLocal(*_pointHybrid3D, {0, 1080, 0}, kHybridStageSeconds,
                       engine::RotateMode::Beyond360)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([self] {
            if (!self) return;
            self->ShowHybridClaimPanel(true);
            if (self->_hybridEffect) self->_hybridEffect->Stop();
        });
}

// ---- Claim ----

void CanvasManager::ShowHybridClaimPanel(bool isShow) {
    // The two directions differ: true only schedules the panel, while false hides it at once,
    // lifts the pick lock and may start the zoo tutorial.
    if (isShow) {
        StartRoutine(DelayShowClaimPanel_Timer(kClaimPanelDelay));
        return;
    }
    _isHybirding = false;
    SetActive(_claimPanel, false);
    TutorialManager* tutorial = TutorialManager::Instance();
    if (PlayerPrefManager::TutorialHybridCompleted() &&
        !PlayerPrefManager::TutorialZooCompleted() && tutorial &&
        tutorial->TutorialZooStep() == 0) {
        tutorial->ShowTutorialZooShop(true);
        tutorial->ShowTutorial_BtnOpenZooShop(true);
    }
}

engine::Routine CanvasManager::DelayShowClaimPanel_Timer(float time) {
    co_await engine::WaitForSeconds(time);
    SetActive(_claimPanel, true);
}

void CanvasManager::BtnHybirdClaim_Click() {
    // Closing the workshop first also removes the hybrid model and enables the close button again;
    // the interstitial is requested last, once both panels are hidden.
    ShowHybridPanel(false);
    ShowHybridClaimPanel(false);
    if (PlayerPrefManager::LevelID() > 1) {
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(nullptr);
    }
}
