// Procedural animal models, built from primitives by the animal's look: a body, a head with
// eyes, snout, nose, ears and horns, legs (and arms on two-legged animals), a tail and any
// extras. Every visible part is a SkinnedMeshRenderer (the fighters flash their materials).
// A fighting model's big parts (body, head, legs, arms, tail) are siblings with kinematic
// rigid bodies and solid colliders: switched to dynamic they fall apart as a ragdoll.
#pragma once

#include <memory>
#include <string>

#include "content/game_content.h"
#include "platform/engine.h"
#include "platform/render/animator_controller.h"

namespace scenes {

// States "Run" (default), "Attack" and "Idle", trigger "IsAttack".
std::shared_ptr<const engine::AnimatorController> FighterAnimatorController();
// The same states, "Idle" by default: previews and the claim stage.
std::shared_ptr<const engine::AnimatorController> PreviewAnimatorController();

struct ModelOptions {
    bool ragdoll = true;   // rigid bodies and colliders on the big parts
    bool preview = false;  // idles instead of running
    float scale = 1;       // on top of the look's own scale
};

// The model root (Animator + AnimalPose) under parent, facing +z, feet at y = 0.
engine::GameObject& BuildAnimalModel(const content::AnimalLook& look, const std::string& name,
                                     engine::Transform* parent, const ModelOptions& options);

// The preview template of an animal (its collection entry's Object3DUI).
engine::Prefab AnimalPreviewPrefab(const content::AnimalContent& animal);

// Gives every collection entry its preview template, once.
void EnsurePreviewTemplates(const content::GameContent& content);

}  // namespace scenes
