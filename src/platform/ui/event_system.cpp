/*
 * Turns each frame's pointer and back-key input into presses, releases and clicks on UI objects.
 * OnInput brings the layout up to date first, then hit tests the pointer if it went down or up.
 * Press remembers the object and the control under it, and Release compares that control with the
 * one under the pointer at the end. The name look-ups and PressBack work on the CanvasSystem's
 * control list, which is in draw order, so later entries lie on top.
 */
#include "platform/ui/event_system.h"

#include "platform/runtime/fast_cast.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/back_button.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

namespace engine {
namespace {

Selectable* EnabledControl(const GameObject& go) {
    Selectable* found = nullptr;
    go.ForEachComponent<Selectable>([&](Selectable* s) {
        if (!found && s->isActiveAndEnabled()) found = s;
    });
    return found;
}

Selectable* NearestControl(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        if (Selectable* s = EnabledControl(t->gameObject())) return s;
    }
    return nullptr;
}

// Returns references instead of calling the handlers here, because one handler may disable or
// destroy another; Press and Release check each again before calling it.
template <class Handler>
std::vector<Ref<Component>> HandlersOn(const GameObject& go) {
    std::vector<Ref<Component>> out;
    for (const auto& c : go.components()) {
        if (c->isActiveAndEnabled() && FastCast<Handler>(c.get())) out.emplace_back(c.get());
    }
    return out;
}

// The press target and the control can differ: for a handler object inside a button, this stops at
// the inner object while NearestControl climbs on to the button. Both then take part in the press.
GameObject* PressTarget(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        GameObject& go = t->gameObject();
        if (EnabledControl(go) || !HandlersOn<IPointerDownHandler>(go).empty() ||
            !HandlersOn<IPointerUpHandler>(go).empty()) {
            return &go;
        }
    }
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::current() {
    return Runtime::Current().GetSystem<EventSystem>();
}

void EventSystem::OnInput() {
    Runtime& runtime = Runtime::Current();
    const InputState& input = runtime.input();
    CanvasSystem& canvases = runtime.GetSystem<CanvasSystem>();
    canvases.ForceUpdateCanvases();
    // Without a press or a release nothing here needs the hit test: IsPointerOverUI makes it
    // when first asked in the frame.
    if (!input.pointerDown() && !input.pointerUp()) {
        if (input.backPressed()) PressBack(canvases);
        return;
    }
    const Vector2 position = input.pointerPosition();
    const UiRaycastHit hit = canvases.Raycast(position);
    overUi_ = static_cast<bool>(hit);
    hitFrame_ = runtime.time().frameCount;
    // Press goes before Release, so a tap that begins and ends within one frame still clicks.
    if (input.pointerDown()) Press(hit, position);
    if (input.pointerUp()) Release(hit, position);
    if (input.backPressed()) PressBack(canvases);
}

// Tries marked, interactable controls with a hit test at their centre. If a label inside the
// button is hit, NearestControl climbs from it to the button and the click goes through. A panel
// on top leads to another control or to none, and the search moves on to lower ones.
void EventSystem::PressBack(CanvasSystem& canvases) {
    const std::vector<UiControlInfo> controls = canvases.Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {  // topmost first
        Selectable* control = it->control;
        if (!control || !it->interactable) continue;
        const BackButton* mark = it->gameObject->GetComponent<BackButton>();
        if (!mark || !mark->isActiveAndEnabled()) continue;
        const UiRaycastHit hit = canvases.Raycast(it->screenRect.center());
        if (NearestControl(hit.gameObject) != control) continue;  // covered by something else
        control->OnClicked();
        return;
    }
}

void EventSystem::Press(const UiRaycastHit& hit, Vector2 position) {
    pressPosition_ = position;
    GameObject* target = PressTarget(hit.gameObject);
    Selectable* control = NearestControl(hit.gameObject);
    pressed_ = target;
    pressedControl_ = control;
    // pressed_ needs an interactable control, but pressedControl_ is set either way: Release asks
    // about interactability again, so a control that became interactable in between can click.
    if (control && control->IsInteractable()) control->pressed_ = true;
    if (!target) return;
    const PointerEventData data{-1, position, position, hit.gameObject, target};
    for (const Ref<Component>& c : HandlersOn<IPointerDownHandler>(*target)) {
        if (c && c->isActiveAndEnabled())
            dynamic_cast<IPointerDownHandler*>(c.get())->OnPointerDown(data);
    }
}

void EventSystem::Release(const UiRaycastHit& hit, Vector2 position) {
    GameObject* target = pressed_.get();
    Selectable* control = pressedControl_.get();
    // Cleared before the handlers run, so they do not find the ended press still recorded.
    pressed_.reset();
    pressedControl_.reset();
    if (control) control->pressed_ = false;
    if (target) {
        const PointerEventData data{-1, position, pressPosition_, hit.gameObject, target};
        for (const Ref<Component>& c : HandlersOn<IPointerUpHandler>(*target)) {
            if (c && c->isActiveAndEnabled()) {
                dynamic_cast<IPointerUpHandler*>(c.get())->OnPointerUp(data);
            }
        }
    }
    // An up handler may have hidden or destroyed things: look again.
    Ref<Selectable> pressedRef(control);
    if (!pressedRef || !pressedRef->isActiveAndEnabled() || !pressedRef->IsInteractable()) return;
    // Both ends are compared by control, so a press on a button's label and a release on its icon
    // still click it.
    if (NearestControl(hit.gameObject) == pressedRef.get()) pressedRef->OnClicked();
}

bool EventSystem::IsPointerOverUI() {
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime) return false;
    EventSystem& self = runtime->GetSystem<EventSystem>();
    if (self.hitFrame_ != runtime->time().frameCount) {
        // Asked before this frame's input was read (or outside frames): test now.
        self.overUi_ = static_cast<bool>(
            runtime->GetSystem<CanvasSystem>().Raycast(runtime->input().pointerPosition()));
        self.hitFrame_ = runtime->time().frameCount;
    }
    return self.overUi_;
}

std::optional<UiControlInfo> EventSystem::FindControl(std::string_view name) {
    std::optional<UiControlInfo> best;
    for (const UiControlInfo& c : CanvasSystem::current().Controls(name)) {
        // An interactable entry replaces whatever was kept; a non-interactable one replaces only
        // another such. With an interactable A below a non-interactable B of the same name, A
        // stays.
        if (!best || c.interactable || !best->interactable) best = c;  // later ones are on top
    }
    return best;
}

std::optional<Rect> EventSystem::FindControlRect(std::string_view name) {
    const auto control = FindControl(name);
    if (!control) return std::nullopt;
    return control->screenRect;
}

std::vector<std::string> EventSystem::InteractableControlNames() {
    std::vector<std::string> names;
    for (const UiControlInfo& c : CanvasSystem::current().Controls()) {
        if (c.control && c.interactable) names.push_back(c.gameObject->name());
    }
    return names;
}

}  // namespace engine
