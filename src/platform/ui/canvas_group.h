// CanvasGroup: settings for a whole subtree (a panel that fades). Alpha multiplies the alpha
// of everything below; interactable false makes the controls below non-interactable;
// blocksRaycasts false lets the pointer pass through the subtree. Groups nest (their effects
// combine) unless a group ignores the groups above it. A disabled group has no effect.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

namespace engine {

class CanvasGroup : public Component {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = math::Clamp01(a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  protected:
    bool WantsUpdate() const override { return false; }

  private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
