/*
 * Finds the graphic's RectTransform by casting its object's transform, giving null for a plain
 * one.
 */
#include "platform/ui/graphic.h"

#include "platform/runtime/fast_cast.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return FastCast<RectTransform>(&transform());
}

}  // namespace engine
