// The notice a player gets when the save cannot be written (a read-only save file or data
// folder): the saved progress plays on, but nothing from this session will be kept. Shown once
// per run, above every scene, until the player taps OK (BtnSaveNoticeOk).
#pragma once

namespace scenes {

void ShowUnsavedProgressNotice();

}  // namespace scenes
