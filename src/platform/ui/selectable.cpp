/*
 * Works out whether a control can be used and which colour it shows. Nothing is cached:
 * currentTint() has IsInteractable() walk the parents again.
 */
#include "platform/ui/selectable.h"

#include "platform/runtime/fast_cast.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        bool ignoreParents = false;
        for (const auto& c : t->gameObject().components()) {
            const auto* g = FastCast<const CanvasGroup>(c.get());
            if (!g || !g->enabled()) continue;
            if (!g->interactable()) return false;
            ignoreParents = ignoreParents || g->ignoreParentGroups();
        }
        // Tested after all of the object's components, so a second, non-interactable group beside
        // the ignoring one still blocks.
        if (ignoreParents) break;
    }
    return true;
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

Color Selectable::currentTint() const {
    if (transition_ != SelectableTransition::ColorTint) return Color::White();
    // Disabled goes before pressed: a held control that stops being interactable shows the
    // disabled colour.
    if (!IsInteractable()) return colors_.disabledColor;
    if (pressed_) return colors_.pressedColor;
    return colors_.normalColor;
}

}  // namespace engine
