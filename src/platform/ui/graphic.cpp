#include "platform/ui/graphic.h"

#include "platform/runtime/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

}  // namespace engine
