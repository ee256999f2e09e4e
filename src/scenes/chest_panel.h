// The idle chest's reward panel with its ChestIdlePanelController, built on a canvas of the
// zoo or of a level scene; the scene's chest button opens it and shows the minute's progress
// and the marker for a chest that holds coins.
#pragma once

#include "platform/engine.h"

class ChestIdlePanelController;

namespace scenes {

ChestIdlePanelController& BuildChestIdlePanel(engine::Transform& canvas,
                                              engine::GameObject& chestButton, bool isLandScene);

}  // namespace scenes
