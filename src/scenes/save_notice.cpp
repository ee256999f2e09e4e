/*
 * Builds a warning card on a canvas of its own, with an OK button that removes the whole canvas.
 * Nothing here remembers an earlier call, so each call adds another notice and the caller has to
 * limit it to one.
 */
#include "scenes/save_notice.h"

#include "platform/engine.h"
#include "scenes/panel_parts.h"
#include "scenes/ui_builder.h"

namespace scenes {

void ShowUnsavedProgressNotice() {
    using namespace parts::palette;
    // Above every panel of every scene, and kept across scene loads until dismissed.
    engine::GameObject& canvas = MakeCanvas("SaveNoticeCanvas", 900);
    engine::DontDestroyOnLoad(canvas);
    engine::GameObject& card =
        MakeRect("SaveNotice", canvas.transform(), {0.5f, 1}, {0, -260}, {980, 400});
    AddImage(card, engine::Sprite::RoundedRect(48, {980, 400}), kPanelDark, true);
    engine::GameObject& title = MakeRect("Title", card.transform(), {0.5f, 1}, {0, -70}, {900, 80});
    AddText(title, "Progress will not be saved", 56, kGold, engine::TextAnchor::MiddleCenter);
    engine::GameObject& body =
        MakeRect("Body", card.transform(), {0.5f, 0.5f}, {0, 10}, {900, 130});
    AddText(body,
            "The save folder cannot be written. You play on from your saved progress, but "
            "nothing from this session is kept.",
            38, {1, 1, 1, 1}, engine::TextAnchor::MiddleCenter, false);
    engine::Button& ok = MakeButton("BtnSaveNoticeOk", card.transform(), {0.5f, 0}, {0, 80},
                                    {300, 100}, kGreen, "OK", 48);
    // The handler belongs to a button inside the canvas it destroys, and the canvas may go first
    // by another route. The Ref is therefore tested before use, where a plain reference could
    // dangle.
    engine::Ref<engine::GameObject> notice(&canvas);
    ok.onClick().AddListener([notice] {
        if (notice) engine::Destroy(*notice);
    });
}

}  // namespace scenes
