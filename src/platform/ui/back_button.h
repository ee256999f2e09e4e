// BackButton: marks a Button (on the same object) as the one the back key presses. On a back
// press the EventSystem clicks the topmost marked button that a tap at its centre would
// reach, so the key does what tapping the visible close control would, and nothing when a
// panel without one covers the screen.
#pragma once

#include "platform/runtime/component.h"

namespace engine {

class BackButton : public Component {};

}  // namespace engine
