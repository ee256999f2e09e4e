/*
 * Moves one body in local space from a hidden start to the origin, opens the booster panel on
 * arrival, and on closing moves it away and deactivates it until StartOpenGift activates it again.
 */
#include "combat/giftbox_animal_controller.h"

#include "platform/tween/tween.h"
#include "ui/canvas_manager.h"

using engine::Tween;

void GiftboxAnimalController::Start() {
    if (_bodyTranfom) _bodyTranfom->gameObject().SetActive(false);
}

void GiftboxAnimalController::StartOpenGift() {
    if (!_bodyTranfom) return;
    engine::Transform& body = *_bodyTranfom;
    body.gameObject().SetActive(true);
    body.SetLocalPosition({-10, 2, -5});
    // The callback fires after the 1.5 s delay plus the run time, so it holds a Ref it can test.
    engine::Ref<engine::Transform> ref(body);
    Tween::MoveLocal(body, {0, 0, 0}, _timeRunAni).SetDelay(1.5f).OnComplete([ref] {
        if (ref) ref->SetLocalPosition({0, 0, 0});
        if (CanvasManager* canvas = CanvasManager::Instance()) canvas->ShowBoosterPanel(true);
    });
}

void GiftboxAnimalController::EndCloseGift() {
    if (!_bodyTranfom) return;
    engine::Transform& body = *_bodyTranfom;
    body.SetLocalPosition({0, 0, 0});
    engine::Ref<engine::Transform> ref(body);
    Tween::MoveLocal(body, {-10, 2, 15}, _timeRunAni).SetDelay(1).OnComplete([ref] {
        if (!ref) return;
        ref->SetLocalPosition({-10, 2, 5});
        ref->gameObject().SetActive(false);
    });
}
