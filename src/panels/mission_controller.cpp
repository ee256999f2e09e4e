/*
 * Shows the saved mission counters on the panel and pays out claims. Enabling, starting and
 * claiming all end in the same refresh, which rereads the counters from the save data and keeps no
 * copy. A claim therefore has to write its counters before it refreshes.
 */
#include "panels/mission_controller.h"

#include <algorithm>
#include <string>

#include "core/player_pref_manager.h"
#include "core/saturating.h"
#include "ui/canvas_manager.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

void MissionController::OnEnable() {
    // Looked up before the refresh, which sets whether this button can be pressed.
    _btnChest6Mission = _chest6Mission ? _chest6Mission->GetComponent<engine::Button>() : nullptr;
    RessetMissionListData();
}

void MissionController::RessetMissionListData() {
    const int32_t m[3] = {PlayerPrefManager::GetMissitionProccess(1),
                          PlayerPrefManager::GetMissitionProccess(2),
                          PlayerPrefManager::GetMissitionProccess(3)};
    // These limits restate MissionTarget: above 9, 4 and 0 means 10, 5 and 1. The divisors below
    // repeat them too, so all three places have to change together.
    const bool completed[3] = {m[0] > 9, m[1] > 4, m[2] > 0};
    const float fill[3] = {static_cast<float>(m[0]) / 10.0f, static_cast<float>(m[1]) / 5.0f,
                           static_cast<float>(m[2])};
    for (size_t i = 0; i < 3; ++i) {
        if (i < _listMissionCompletedGO.size()) SetActive(_listMissionCompletedGO[i], completed[i]);
        if (i < _listMissionProcessbar.size() && _listMissionProcessbar[i])
            _listMissionProcessbar[i]->SetFillAmount(fill[i]);
        if (i < _listMissionProcessText.size() && _listMissionProcessText[i]) {
            const int32_t target = MissionTarget(static_cast<int32_t>(i) + 1);
            // The clamp affects the text only: a count of 13 for mission 1 reads "10/10".
            _listMissionProcessText[i]->SetText(std::to_string(std::clamp(m[i], 0, target)) + "/" +
                                                std::to_string(target));
        }
    }

    // Counter 0 holds claims, not a mission's progress; the sixth claim opens the chest.
    const int32_t d = PlayerPrefManager::GetMissitionProccess(0);
    const bool chest = d > 5;
    if (_btnChest6Mission) _btnChest6Mission->SetInteractable(chest);
    if (_chest6Mission) {
        _chest6Mission->SetColor(chest ? engine::Color{1, 1, 1, 1}
                                       : engine::Color{0.5f, 0.5f, 0.5f, 1});
        if (auto* animator = _chest6Mission->GetComponent<engine::Animator>())
            animator->Play(chest ? "MissionChessAni" : "MissionChessIdle");
    }
    // With d = 2 the marks at 0 and 1 are lit and the rest are off.
    for (size_t i = 0; i < _list6MissionCompleted.size(); ++i)
        SetActive(_list6MissionCompleted[i], static_cast<int32_t>(i) < d);
}

void MissionController::ClaimMission_Click(int32_t id) {
    // Stays null if the scene has no object for this claim, and goes to the coin effect that way.
    engine::Transform* source = nullptr;
    if (id >= 1 && id <= 3) {
        // The count restarts from 0 and any surplus is dropped: 13 becomes 0, not 3.
        PlayerPrefManager::SetMisitionProcess(id, 0);
        PlayerPrefManager::SetMisitionProcess(
            0, Kovex::Base::SaturatingAdd(PlayerPrefManager::GetMissitionProccess(0), 1));
        // Mission 2, for example, pays 15 * 2 = 30 coins.
        PlayerPrefManager::SetPlayerCoin(
            Kovex::Base::SaturatingAdd(PlayerPrefManager::PlayerCoin(), MissionReward(id)));
        if (static_cast<size_t>(id - 1) < _listMissionCompletedGO.size() &&
            _listMissionCompletedGO[id - 1])
            source = &_listMissionCompletedGO[id - 1]->transform();
    } else if (id == 0) {
        PlayerPrefManager::SetMisitionProcess(0, 0);
        PlayerPrefManager::SetPlayerCoin(
            Kovex::Base::SaturatingAdd(PlayerPrefManager::PlayerCoin(), MissionReward(0)));
        if (_chest6Mission) source = &_chest6Mission->transform();
    } else {
        // An unknown id leaves here, before anything is saved, paid or redrawn.
        return;
    }
    RessetMissionListData();
    if (CanvasManager* canvas = CanvasManager::Instance())
        canvas->ShowEffectCoinAnimationReward(source, false);
}
