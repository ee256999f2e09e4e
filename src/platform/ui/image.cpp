/*
 * Resolves which side a fill starts from and fits the rectangle to the sprite.
 */
#include "platform/ui/image.h"

#include "platform/ui/rect_transform.h"

namespace engine {

FillOrigin Image::effectiveFillOrigin() const {
    switch (fillMethod_) {
        case FillMethod::Horizontal:
            return fillOrigin_ == FillOrigin::Right ? FillOrigin::Right : FillOrigin::Left;
        case FillMethod::Vertical:
            return fillOrigin_ == FillOrigin::Top ? FillOrigin::Top : FillOrigin::Bottom;
        case FillMethod::Radial360:
            break;
    }
    return fillOrigin_;
}

void Image::SetNativeSize() {
    if (RectTransform* rt = rectTransform()) {
        // Both anchors must coincide: the parent's size then adds nothing, and the size delta
        // alone is the rectangle's size.
        rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
        rt->SetSizeDelta(sprite_.size);
    }
}

}  // namespace engine
